// The renderer skips subviews that cannot reach the clip. What it skips must never be something
// that shows: the same small tree drawn into a picture of its own size (where the views around it
// lie outside the clip and are skipped) and into a picture three times as large with the tree in
// the middle (where nothing is outside and nothing is skipped) must agree pixel for pixel.
#include "RenderFixture.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MediaTime.h"
#include "platform/ui/render/ViewRenderer.h"

#include <cairo.h>
#include <cstdlib>
#include <numbers>

namespace ui::render::testing {
namespace {

const Color kRed = Color::fromRGB255(220, 30, 40);
const Color kBlue = Color::fromRGB255(20, 60, 230);
const Color kGreen = Color::fromRGB255(30, 170, 60);
constexpr double kSide = 40;
constexpr double kScale = 2;

std::shared_ptr<View> block(const Rect& frame, Color color) {
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(color);
    return view;
}

// A view that counts how often the renderer asks it to draw itself.
class CountingView : public View {
public:
    using View::View;
    void draw(gfx::GraphicsContext&) const override { ++draws; }
    mutable int draws = 0;
};

// The tree drawn with its top left at `margin` points into a picture `margin` points larger on each
// side, at scale 2, on white.
gfx::ImagePtr drawn(View& root, double margin) {
    const int pixels = static_cast<int>((kSide + 2 * margin) * kScale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, kScale, kScale);
    cairo_translate(cr, margin, margin);
    ViewRenderer(currentMediaTime()).drawRoot(cr, root);
    cairo_destroy(cr);
    return gfx::Image::adoptSurface(surface, kScale);
}

// Pixels of the small picture that differ from the same place of the large one.
int differingPixels(const gfx::Image& small, const gfx::Image& large, double margin) {
    const int offset = static_cast<int>(margin * kScale);
    int count = 0;
    for (int y = 0; y < small.pixelHeight(); ++y) {
        for (int x = 0; x < small.pixelWidth(); ++x) {
            const std::uint32_t a = small.pixelARGB(x, y);
            const std::uint32_t b = large.pixelARGB(x + offset, y + offset);
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)) >
                    1) {
                    ++count;
                    break;
                }
            }
        }
    }
    return count;
}

class CullingTest : public RenderFixture {
protected:
    CullingTest() { root_->setBackgroundColor(Color::white()); }

    // Asserts that skipping changed no pixel, and that the tree shows something of each view.
    void expectSameWithAndWithoutSkipping() {
        root_->layoutIfNeeded();
        const auto clipped = drawn(*root_, 0);
        const auto whole = drawn(*root_, kSide);
        EXPECT_EQ(differingPixels(*clipped, *whole, kSide), 0);
    }

    std::shared_ptr<View> root_ = std::make_shared<View>(Rect{0, 0, kSide, kSide});
};

TEST_F(CullingTest, ViewsReachingIntoTheClipAreDrawnAsWithoutSkipping) {
    struct Case {
        const char* name;
        std::function<void(View&)> build;
    };
    const std::vector<Case> cases{
        {"partly inside",
         [](View& root) {
             root.addSubview(block({-10, 5, 20, 10}, kRed));
         }},
        {"a shadow reaching in from outside",
         [](View& root) {
             auto shadowed = block({-30, 20, 25, 10}, kBlue);
             shadowed->layer().setShadowOpacity(1);
             shadowed->layer().setShadowOffset({9, 0});
             shadowed->layer().setShadowRadius(4);
             root.addSubview(shadowed);
         }},
        {"turned into the clip",
         [](View& root) {
             auto turned = block({-32, 28, 40, 4}, kGreen);
             turned->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 4));
             root.addSubview(turned);
         }},
        {"scaled into the clip",
         [](View& root) {
             auto scaled = block({45, 15, 10, 10}, kRed);
             scaled->setTransform(gfx::AffineTransform::scale(3, 3));
             root.addSubview(scaled);
         }},
        {"a subview reaching in from a parent outside that does not clip",
         [](View& root) {
             auto parent = std::make_shared<View>(Rect{-50, -50, 0, 0});
             parent->addSubview(block({45, 55, 10, 10}, kBlue));
             root.addSubview(parent);
         }},
        {"a label whose text runs down into the clip",
         [](View& root) {
             auto label = std::make_shared<Label>(Rect{0, -30, 40, 10});
             label->setNumberOfLines(4);
             label->setText("one two three four five six");
             root.addSubview(label);
         }},
        {"half transparent, partly inside",
         [](View& root) {
             auto faded = block({30, 30, 20, 20}, kGreen);
             faded->setAlpha(0.5);
             faded->addSubview(block({-5, -5, 10, 10}, kRed));
             root.addSubview(faded);
         }},
        {"a picture partly inside",
         [](View& root) {
             auto picture = std::make_shared<ImageView>(Rect{-8, -8, 16, 16});
             picture->setImage(gfx::Image::filled({16, 16}, 2, kBlue));
             root.addSubview(picture);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& subview : std::vector(root_->subviews()))
            subview->removeFromSuperview();
        c.build(*root_);
        // Something of the case shows in the tree's own picture, so the comparison tests something.
        root_->layoutIfNeeded();
        EXPECT_GT(pixelsUnlike(*drawn(*root_, 0), {0, 0, kSide, kSide}, Color::white()), 0);
        expectSameWithAndWithoutSkipping();
    }
}

TEST_F(CullingTest, ViewsThatCannotReachTheClipAreNotAskedToDraw) {
    auto inside = std::make_shared<CountingView>(Rect{30, 30, 20, 20});
    auto outside = std::make_shared<CountingView>(Rect{60, 0, 20, 20});
    auto clipped = std::make_shared<View>(Rect{0, 0, 10, 10});
    clipped->setClipsToBounds(true);
    auto beyondItsClip = std::make_shared<CountingView>(Rect{20, 0, 10, 10});
    clipped->addSubview(beyondItsClip);
    auto openParent = std::make_shared<View>(Rect{100, 100, 0, 0});
    auto reachingBack = std::make_shared<CountingView>(Rect{-90, -90, 10, 10});
    openParent->addSubview(reachingBack);
    for (const auto& view : std::vector<View::Ptr>{inside, outside, clipped, openParent})
        root_->addSubview(view);
    drawn(*root_, 0);
    EXPECT_EQ(inside->draws, 1);
    EXPECT_EQ(outside->draws, 0);
    EXPECT_EQ(beyondItsClip->draws, 0) << "outside its clipping parent";
    EXPECT_EQ(reachingBack->draws, 1) << "inside, under a parent outside that does not clip";
    drawn(*root_, kSide);
    EXPECT_EQ(outside->draws, 1) << "inside the larger picture";
    EXPECT_EQ(beyondItsClip->draws, 0);
}

} // namespace
} // namespace ui::render::testing
