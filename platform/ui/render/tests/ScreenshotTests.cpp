/*
 * Draws views into the fixture's window and reads colours back from its screenshots to assert what
 * gets painted. The tests cover button states, label text kept within its frame, hidden and
 * transparent views, corner masking, alpha, borders and transforms, animations at chosen moments,
 * content modes, the scaled copy an image view keeps, scroll offsets, and PNG output. Most tests
 * change views and then take a snapshot. Some pass ScreenshotOptions to draw at another media time
 * or scale.
 */
#include "RenderFixture.h"
#include "platform/core/Paths.h"
#include "platform/gfx/BitmapContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MediaTime.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"

#include <filesystem>

namespace ui::render::testing {
namespace {

// Red and blue are far enough apart that near, at its 0.03 default, tells them from each other and
// from white.
const Color kRed = Color::fromRGB255(220, 30, 40);
const Color kBlue = Color::fromRGB255(20, 60, 230);
const Color kWhite = Color::white();

std::shared_ptr<View> block(const Rect& frame, Color color) {
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(color);
    return view;
}

class ScreenshotTest : public RenderFixture {};

TEST_F(ScreenshotTest, ButtonShowsItsBackgroundAndTheBackgroundImageOfItsState) {
    auto plain = add(std::make_shared<Button>(Rect{20, 40, 120, 44}));
    plain->setBackgroundColor(kRed);
    auto stated = add(std::make_shared<Button>(Rect{20, 120, 120, 44}));
    stated->setBackgroundImage(gfx::Image::filled({10, 10}, 2, kRed));
    // The highlighted state's background image is blue and the normal one red.
    stated->setBackgroundImage(gfx::Image::filled({10, 10}, 2, kBlue), ControlStateHighlighted);
    auto picture = snapshot();
    EXPECT_TRUE(near(colorAt(*picture, plain->frame().center()), kRed));
    EXPECT_TRUE(near(colorAt(*picture, stated->frame().center()), kRed));
    // Highlighting switches the drawn background to the blue image.
    stated->setHighlighted(true);
    picture = snapshot();
    EXPECT_TRUE(near(colorAt(*picture, stated->frame().center()), kBlue));
}

TEST_F(ScreenshotTest, LabelTextIsDrawnInsideItsFrameOnly) {
    auto label = add(std::make_shared<Label>(Rect{40, 100, 200, 30}));
    label->setText("Hello 你好 妳們好");
    auto empty = add(std::make_shared<Label>(Rect{40, 200, 200, 30}));
    const auto picture = keep("label-in-frame");
    EXPECT_GT(pixelsUnlike(*picture, label->frame(), kWhite), 100);
    // Strips just above (80 to 100), below (130 to 150) and right of the frame (240 to 320) must
    // stay white, so no text ink leaks outside.
    EXPECT_EQ(pixelsUnlike(*picture, {40, 80, 200, 20}, kWhite), 0);
    EXPECT_EQ(pixelsUnlike(*picture, {40, 130, 200, 20}, kWhite), 0);
    EXPECT_EQ(pixelsUnlike(*picture, {240, 100, 80, 30}, kWhite), 0);
    // A label with no text draws nothing.
    EXPECT_EQ(pixelsUnlike(*picture, empty->frame(), kWhite), 0);
}

TEST_F(ScreenshotTest, HiddenAndTransparentViewsAreNotDrawnWithTheirSubviews) {
    auto hidden = add(block({20, 20, 100, 100}, kRed));
    hidden->setHidden(true);
    auto transparent = add(block({150, 20, 100, 100}, kRed));
    // Alpha 0 hides the view and its blue subview too, though neither is marked hidden.
    transparent->setAlpha(0);
    auto inner = block({10, 10, 50, 50}, kBlue);
    transparent->addSubview(inner);
    const auto picture = snapshot();
    EXPECT_EQ(pixelsUnlike(*picture, hidden->frame(), kWhite), 0);
    EXPECT_EQ(pixelsUnlike(*picture, transparent->frame(), kWhite), 0);
    hidden->setHidden(false);
    EXPECT_TRUE(near(colorAt(*snapshot(), hidden->frame().center()), kRed));
}

TEST_F(ScreenshotTest, RoundedCornersAreTransparentAndClipSubviewsWhenMasking) {
    auto card = block({0, 0, 100, 100}, kBlue);
    card->layer().setCornerRadius(20);
    auto corner = block({0, 0, 30, 30}, kRed);
    card->addSubview(corner);
    card->setClipsToBounds(true);
    // Drawn alone, the card's image is its own 100 points at scale 2, hence 200 pixels wide.
    auto picture = Screenshot::image(*card);
    EXPECT_EQ(picture->pixelWidth(), 200);
    // With the 20-point radius masking, the corner pixels are transparent and the red subview is
    // clipped out of them, while (20, 20) lies inside the curve and stays red.
    EXPECT_EQ(colorAt(*picture, {1, 1}).alpha, 0);
    EXPECT_EQ(colorAt(*picture, {99, 99}).alpha, 0);
    EXPECT_TRUE(near(colorAt(*picture, {50, 50}), kBlue));
    EXPECT_TRUE(near(colorAt(*picture, {50, 1}), kBlue));
    EXPECT_TRUE(near(colorAt(*picture, {20, 20}), kRed));
    card->setClipsToBounds(false);
    picture = Screenshot::image(*card);
    // Unclipped, the red subview paints over the rounded corner, but the card's own top-right
    // corner stays transparent.
    EXPECT_TRUE(near(colorAt(*picture, {1, 1}), kRed));
    EXPECT_EQ(colorAt(*picture, {99, 1}).alpha, 0);
}

TEST_F(ScreenshotTest, AlphaBorderAndTransformShowAsTheLayerSays) {
    auto faded = add(block({20, 20, 80, 80}, Color::black()));
    faded->setAlpha(0.5);
    auto framed = add(block({120, 20, 80, 80}, kWhite));
    framed->layer().setBorderWidth(4);
    framed->layer().setBorderColor(kBlue);
    auto scaled = add(block({240, 40, 40, 40}, kRed));
    // Scaled by 2, the 40-point square draws 80 points across, reaching (225, 25) above and left
    // of its 240 to 280, 40 to 80 frame.
    scaled->setTransform(AffineTransform::scale(2, 2));
    const auto picture = snapshot();
    // Black at half alpha over white gives mid grey.
    EXPECT_TRUE(near(colorAt(*picture, faded->frame().center()), {0.5, 0.5, 0.5, 1}, 0.02));
    // x 121 falls in the 4-point border, 120 to 124, and x 160 in the white inside.
    EXPECT_TRUE(near(colorAt(*picture, {121, 60}), kBlue));
    EXPECT_TRUE(near(colorAt(*picture, {160, 60}), kWhite));
    EXPECT_TRUE(near(colorAt(*picture, {225, 25}), kRed)); // outside the untransformed frame
}

TEST_F(ScreenshotTest, LayerAnimationsShowTheirValueAtTheMediaTime) {
    auto growing = add(block({100, 100, 60, 60}, kRed));
    BasicAnimation grow;
    grow.keyPath = "transform.scale";
    grow.fromValue = 0;
    grow.toValue = 1;
    grow.duration = 1;
    grow.timingFunction = TimingFunction::Linear;
    // Kept after completion, so the final moment still holds full scale.
    grow.removedOnCompletion = false;
    growing->layer().addAnimation(grow, "grow");
    // Each picture is drawn at a media time taken from the animation's begin time, so no real time
    // has to pass.
    const double start = growing->layer().animationForKey("grow")->beginTime;
    ScreenshotOptions options;
    options.mediaTime = start;
    // At scale 0 nothing shows.
    EXPECT_EQ(pixelsUnlike(*Screenshot::image(*harness_.window(), options), growing->frame(), kWhite), 0);
    options.mediaTime = start + 0.5;
    auto half = Screenshot::image(*harness_.window(), options);
    EXPECT_TRUE(near(colorAt(*half, growing->frame().center()), kRed));
    // At scale 0.5 the 60-point square shrinks to 30 around its centre (130, 130), spanning 115 to
    // 145, so (102, 102) stays white until full size.
    EXPECT_TRUE(near(colorAt(*half, {102, 102}), kWhite));
    options.mediaTime = start + 1;
    EXPECT_TRUE(near(colorAt(*Screenshot::image(*harness_.window(), options), {102, 102}), kRed));
}

TEST_F(ScreenshotTest, AnimatedImageShowsTheFrameOfTheMoment) {
    auto view = add(std::make_shared<ImageView>(Rect{50, 50, 40, 40}));
    view->setAnimationImages({gfx::Image::filled({4, 4}, 2, kRed), gfx::Image::filled({4, 4}, 2, kBlue)});
    view->setAnimationDuration(1.0);
    view->startAnimating();
    // Two frames over 1 second show for 0.5 each, so after advancing 0.6 the blue second frame is
    // up.
    EXPECT_TRUE(near(colorAt(*snapshot(), view->frame().center()), kRed));
    harness_.advance(0.6);
    EXPECT_TRUE(near(colorAt(*snapshot(), view->frame().center()), kBlue));
}

TEST_F(ScreenshotTest, ImagesFollowTheirContentMode) {
    auto fit = add(std::make_shared<ImageView>(Rect{0, 100, 200, 100}));
    fit->setImage(gfx::Image::filled({10, 10}, 2, kRed));
    // Fit draws the square image 100 by 100, centred in the 200 by 100 frame at x 50 to 150,
    // leaving (20, 150) white.
    fit->setContentMode(ContentMode::ScaleAspectFit);
    auto fill = add(std::make_shared<ImageView>(Rect{0, 300, 200, 100}));
    fill->setImage(gfx::Image::filled({10, 10}, 2, kBlue));
    // Fill scales it to 200 by 200, centred at y 250 to 450; clipping keeps 300 to 400, so (100,
    // 405) just below stays white.
    fill->setContentMode(ContentMode::ScaleAspectFill);
    fill->setClipsToBounds(true);
    auto named = add(std::make_shared<ImageView>(Rect{220, 100, 80, 80}));
    // The named image is only checked for drawing something.
    named->setImage(gfx::Image::named("home_locate.png"));
    const auto picture = snapshot();
    EXPECT_TRUE(near(colorAt(*picture, {100, 150}), kRed));
    EXPECT_TRUE(near(colorAt(*picture, {20, 150}), kWhite));
    EXPECT_TRUE(near(colorAt(*picture, {2, 302}), kBlue));
    EXPECT_TRUE(near(colorAt(*picture, {100, 405}), kWhite));
    EXPECT_GT(pixelsUnlike(*picture, named->frame(), kWhite), 0);
}

// 400 by 300 pixels: the left half red, the right half blue.
gfx::ImagePtr halves(Color left, Color right) {
    gfx::BitmapContext context({400, 300});
    context.setFillColor(left);
    context.fillRect({0, 0, 200, 300});
    context.setFillColor(right);
    context.fillRect({200, 0, 200, 300});
    return context.makeImage();
}

TEST_F(ScreenshotTest, APictureShownAtOtherPixelsIsScaledOnceAndKeptUntilItChanges) {
    const gfx::ImagePtr photo = halves(kRed, kBlue);
    auto shown = add(std::make_shared<ImageView>(Rect{20, 40, 100, 100}));
    shown->setImage(photo);
    shown->setContentMode(ContentMode::ScaleAspectFill);
    shown->setClipsToBounds(true);
    auto icon = add(std::make_shared<ImageView>(Rect{200, 40, 32, 32}));
    icon->setImage(gfx::Image::filled({16, 16}, 1, kRed));

    auto picture = snapshot();
    // Filling 100 points at scale 2: the picture is drawn 266.7 by 200 pixels, from a copy that size.
    const gfx::ImagePtr copy = shown->scaledCopy(photo, {267, 200});
    ASSERT_TRUE(copy);
    // Aspect fill crops to the middle, where the halves meet at the view's centre x 70, so 60 is
    // red and 80 blue.
    EXPECT_TRUE(near(colorAt(*picture, {60, 90}), kRed));
    EXPECT_TRUE(near(colorAt(*picture, {80, 90}), kBlue));
    EXPECT_TRUE(near(colorAt(*picture, {21, 41}), kRed)) << "the copy's edges where the picture's were";
    EXPECT_TRUE(near(colorAt(*picture, {119, 139}), kBlue));
    // 16 pixels at scale 1 shown at 32 points, 64 pixels, keeps no copy.
    EXPECT_EQ(icon->scaledCopy(icon->image(), {64, 64}), nullptr) << "small pictures are scaled as drawn";

    snapshot();
    // Drawing again reuses the cached copy, compared by pointer.
    EXPECT_EQ(shown->scaledCopy(photo, {267, 200}), copy) << "the next frame draws the same copy";
    ScreenshotOptions single;
    // At scale 1 the same fill needs 133 by 100 pixels, which makes a second copy.
    single.scale = 1;
    picture = Screenshot::image(*harness_.window(), single);
    EXPECT_TRUE(near(colorAt(*picture, {60, 90}), kRed));
    EXPECT_NE(shown->scaledCopy(photo, {133, 100}), nullptr) << "another pixel size, another copy";
    shown->setImage(photo);
    EXPECT_NE(shown->scaledCopy(photo, {133, 100}), nullptr) << "kept when the same picture is set again";

    const gfx::ImagePtr other = halves(kBlue, kRed);
    shown->setImage(other);
    // Setting another picture drops the copies made for the old one.
    EXPECT_EQ(shown->scaledCopy(photo, {133, 100}), nullptr) << "dropped with the picture";
    picture = snapshot();
    EXPECT_TRUE(near(colorAt(*picture, {60, 90}), kBlue));
    // The new picture's copy is made at the next snapshot at scale 2.
    EXPECT_NE(shown->scaledCopy(other, {267, 200}), nullptr);
}

TEST_F(ScreenshotTest, ScrolledContentMovesWithTheContentOffsetAndShowsWithinTheBoundsOnly) {
    auto scroller = add(std::make_shared<ScrollView>(Rect{0, 100, 320, 200}));
    // The block at content y 180 to 350 first shows at window y 280 to 450, of which only 280 to
    // 300 lies inside the scroll view.
    scroller->setContentSize({320, 1000});
    auto far = block({0, 180, 320, 170}, kRed);
    scroller->addSubview(far);
    auto picture = snapshot();
    EXPECT_TRUE(near(colorAt(*picture, {160, 110}), kWhite));
    EXPECT_TRUE(near(colorAt(*picture, {160, 290}), kRed));
    EXPECT_EQ(pixelsUnlike(*picture, {0, 300, 320, 60}, kWhite), 0) << "drawn below the scroll view";
    // Offset 300 moves the block to window y -20 to 150: red at 110, with the part above 100
    // clipped.
    scroller->setContentOffset({0, 300});
    picture = snapshot();
    EXPECT_TRUE(near(colorAt(*picture, {160, 110}), kRed));
    EXPECT_EQ(pixelsUnlike(*picture, {0, 0, 320, 100}, kWhite), 0) << "drawn above the scroll view";
    scroller->setClipsToBounds(false);
    // Unclipped, the block's part above the scroll view shows at y 90.
    EXPECT_TRUE(near(colorAt(*snapshot(), {160, 90}), kRed));
}

TEST_F(ScreenshotTest, PicturesGoToFilesAndBytesAtTheScreenScale) {
    add(block({0, 0, 320, 100}, kRed));
    const std::filesystem::path path = core::Paths::tmp() / "shots" / "screen.png";
    ASSERT_TRUE(Screenshot::writePNG(*harness_.window(), path));
    const auto bytes = core::readFile(path);
    ASSERT_TRUE(bytes);
    const auto decoded = gfx::Image::fromPNGData(*bytes, 2);
    ASSERT_NE(decoded, nullptr);
    // 320 by 568 points at scale 2.
    EXPECT_EQ(decoded->pixelWidth(), 640);
    EXPECT_EQ(decoded->pixelHeight(), 1136);
    EXPECT_TRUE(near(colorAt(*decoded, {10, 10}), kRed));
    // pngData yields the same bytes as the written file.
    EXPECT_EQ(Screenshot::pngData(*harness_.window()), *bytes);
}

} // namespace
} // namespace ui::render::testing
