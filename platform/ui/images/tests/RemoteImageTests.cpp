/*
 * Tests setImageWithUrl and cancelImageLoad against a local picture server that answers three
 * fixed paths and can hold a reply until it is released. Each test gets a fresh loader and a 30 by
 * 30 view. show and showIn start a load and return an Outcomes object that the completion fills,
 * so a test runs the run loop until a result has arrived. Held replies let a test change the order
 * of arrivals: it can supersede a load, cancel it, drop the view or resize it before its picture
 * comes. The later tests compare a view's drawing with a twin's, to check that a loader-made
 * scaled copy draws exactly like the renderer's own.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/gfx/tests/PixelDifference.h"
#include "platform/net/tests/PictureServer.h"
#include "platform/net/tests/TestPictures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/images/RemoteImage.h"
#include "platform/ui/render/Screenshot.h"
#include "simulator/JpegPicture.h"

#include <gtest/gtest.h>

namespace {

using net::testing::firstPixelRgb;
using net::testing::solidPng;

constexpr const char* kRed = "/IFile/GetImage?path=red.png";
constexpr const char* kBlue = "/IFile/GetImage?path=blue.png";
constexpr const char* kPhoto = "/IFile/GetImage?path=photo.jpg";

// A view that fills its bounds with its picture, as the album's cells do.
std::shared_ptr<ui::ImageView> photoView(double width, double height) {
    auto shown = std::make_shared<ui::ImageView>(ui::Rect{0, 0, width, height});
    shown->setContentMode(ui::ContentMode::ScaleAspectFill);
    shown->setClipsToBounds(true);
    return shown;
}

// The view drawn at the screen's scale, and beside it a view of the same size and content mode
// given the same picture directly, whose copy the renderer makes itself.
struct Drawn {
    gfx::ImagePtr view;
    gfx::ImagePtr twin;
};
// The twin gets no loaded copy, so its screenshot is what the renderer makes from the full
// picture; a difference of zero means the view's drawing from the copy matches it pixel for pixel.
Drawn drawnWithTwin(ui::ImageView& view) {
    auto twin = std::make_shared<ui::ImageView>(view.frame());
    twin->setContentMode(view.contentMode());
    twin->setClipsToBounds(true);
    twin->setImage(view.image());
    return {ui::render::Screenshot::image(view), ui::render::Screenshot::image(*twin)};
}

struct Outcomes {
    std::vector<net::ImageLoadResult> received;
};

class RemoteImageTest : public core::testing::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        server.answer(kRed, {200, {}, solidPng(3, 3, 0xff0000)});
        server.answer(kBlue, {200, {}, solidPng(3, 3, 0x0000ff)});
        server.answer(kPhoto, {200, {}, simulator::jpegPicture(640, 480, 7)});
        loader = std::make_unique<net::ImageLoader>();
        view = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 30, 30});
    }
    void TearDown() override {
        loader.reset();
        TemporaryHome::TearDown();
    }

    std::shared_ptr<Outcomes> show(const std::string& target, ui::ImagePtr shownFirst = nullptr) {
        return showIn(view, target, std::move(shownFirst));
    }
    std::shared_ptr<Outcomes> showIn(const std::shared_ptr<ui::ImageView>& shown, const std::string& target,
                                     ui::ImagePtr shownFirst = nullptr) {
        // Shared, so the completion can still record into it after this call returns, however long
        // the load takes.
        auto outcomes = std::make_shared<Outcomes>();
        ui::setImageWithUrl(
            shown, server.url(target), std::move(shownFirst),
            [outcomes](const net::ImageLoadResult& result) { outcomes->received.push_back(result); },
            *loader);
        return outcomes;
    }
    bool waitFor(const std::function<bool()>& condition) {
        return core::RunLoop::current().runUntil(condition);
    }
    // Waits until the loader has the picture, by a request of the test's own.
    void waitUntilLoaded(const std::string& target) {
        // The test's own request for the same URL completes once the loader holds the picture.
        // That tells the test a released reply has been taken in, even when the load under test
        // reports nothing.
        auto done = std::make_shared<bool>(false);
        loader->loadImage(server.url(target), [done](const net::ImageLoadResult&) { *done = true; });
        ASSERT_TRUE(waitFor([&] { return *done; }));
    }
    // With no picture it returns a value equal to neither the red nor the blue used here, so an
    // empty view never passes as either colour.
    std::uint32_t shownRgb() const { return view->image() ? firstPixelRgb(*view->image()) : 0xdeadu; }

    core::ManualClockScope clock;
    net::testing::PictureServer server;
    std::unique_ptr<net::ImageLoader> loader;
    std::shared_ptr<ui::ImageView> view;
    const ui::ImagePtr placeholder = gfx::Image::filled({3, 3}, 1.0, gfx::Color::white());
};

TEST_F(RemoteImageTest, ThePlaceholderShowsAtOnceAndThePictureWhenItArrives) {
    auto outcomes = show(kRed, placeholder);
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_TRUE(outcomes->received.empty()) << "the completion never runs inside the call";
    ASSERT_TRUE(waitFor([&] { return !outcomes->received.empty(); }));
    EXPECT_TRUE(outcomes->received.front().succeeded());
    EXPECT_EQ(shownRgb(), 0xff0000u);

    // A second view of the same URL shows the picture at once, from memory.
    view = std::make_shared<ui::ImageView>();
    show(kRed, placeholder);
    EXPECT_EQ(shownRgb(), 0xff0000u);
    // Only one request reached the server: the second view got its picture from the loader's
    // memory and did not fetch again.
    EXPECT_EQ(server.requestCount(kRed), 1u);
}

TEST_F(RemoteImageTest, WhenNoPictureComesThePlaceholderOrNothingStays) {
    auto outcomes = show("/IFile/GetImage?path=missing.png", placeholder);
    ASSERT_TRUE(waitFor([&] { return !outcomes->received.empty(); }));
    EXPECT_FALSE(outcomes->received.front().succeeded());
    EXPECT_EQ(view->image(), placeholder);

    outcomes = show("/IFile/GetImage?path=missing.png"); // without a placeholder the view is emptied
    EXPECT_EQ(view->image(), nullptr);
    ASSERT_TRUE(waitFor([&] { return !outcomes->received.empty(); }));
    EXPECT_EQ(view->image(), nullptr);
}

TEST_F(RemoteImageTest, APictureForAnEarlierUrlThatArrivesLateNeverShows) {
    // Red's reply is held, so blue, asked for later, arrives first; red then arrives last and must
    // not replace it.
    server.hold(kRed);
    auto early = show(kRed, placeholder);
    auto later = show(kBlue, placeholder);
    ASSERT_TRUE(waitFor([&] { return !later->received.empty(); }));
    EXPECT_EQ(shownRgb(), 0x0000ffu);

    server.release(kRed);
    waitUntilLoaded(kRed);
    // Runs the main-thread work still queued, so any late completion for red has already had its
    // chance before the checks.
    core::RunLoop::current().runPending();
    EXPECT_EQ(shownRgb(), 0x0000ffu);
    EXPECT_TRUE(early->received.empty()) << "a superseded load reports nothing";
}

TEST_F(RemoteImageTest, APictureSetDirectlyAfterACancelledLoadStays) {
    server.hold(kRed);
    auto cancelled = show(kRed, placeholder);
    // Cancelling detaches the pending load from the view, so the picture set by hand below must
    // survive red's arrival.
    ui::cancelImageLoad(*view);
    const ui::ImagePtr own = gfx::Image::filled({3, 3}, 1.0, gfx::Color{0, 1, 0, 1});
    view->setImage(own);
    server.release(kRed);
    waitUntilLoaded(kRed);
    core::RunLoop::current().runPending();
    EXPECT_EQ(view->image(), own);
    EXPECT_TRUE(cancelled->received.empty());
}

TEST_F(RemoteImageTest, AViewThatIsGoneBeforeItsPictureArrivesIsLeftAlone) {
    server.hold(kRed);
    auto outcomes = show(kRed);
    std::weak_ptr<ui::ImageView> gone = view;
    // The test's pointer was the view's only owner, so dropping it destroys the view; the load
    // still reports success to its completion.
    view.reset();
    EXPECT_TRUE(gone.expired()) << "a pending load does not keep its view";
    server.release(kRed);
    ASSERT_TRUE(waitFor([&] { return !outcomes->received.empty(); }));
    EXPECT_TRUE(outcomes->received.front().succeeded());
}

TEST_F(RemoteImageTest, AViewWithASizeGetsItsPictureScaledToItsPixelsAndItsFirstFrameDrawsThatCopy) {
    view = photoView(100, 100);
    auto outcomes = show(kPhoto);
    ASSERT_TRUE(waitFor([&] { return !outcomes->received.empty(); }));
    // Filling 100 points at the screen's scale 2, the 640 by 480 photo is drawn 266.7 by 200 pixels.
    const gfx::ImagePtr copy = outcomes->received.front().scaledCopy;
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->pixelSize(), (gfx::PixelSize{267, 200}));
    // The view keeps the loader's copy under its pixel size, so drawing finds it there and does
    // not scale the picture again.
    EXPECT_EQ(view->scaledCopy(view->image(), {267, 200}), copy);

    const Drawn drawn = drawnWithTwin(*view);
    EXPECT_EQ(view->scaledCopy(view->image(), {267, 200}), copy) << "the frame drew the loader's copy";
    EXPECT_EQ(gfx::testing::largestDifference(*drawn.view, *drawn.twin), 0) << "as the renderer draws it";

    // Another view of that size, later, shows the picture from memory at once and then gets a copy.
    auto later = photoView(100, 100);
    auto fromMemory = showIn(later, kPhoto);
    EXPECT_EQ(later->image(), view->image());
    ASSERT_TRUE(waitFor([&] { return !fromMemory->received.empty(); }));
    // Shown from memory, the picture had no copy for this view yet; the completion then brings one
    // of the view's 267 by 200 pixels.
    EXPECT_NE(later->scaledCopy(later->image(), {267, 200}), nullptr);

    // Given the URL again, as a redrawn grid does, the view keeps the copy it holds.
    auto again = show(kPhoto);
    ASSERT_TRUE(waitFor([&] { return !again->received.empty(); }));
    EXPECT_EQ(again->received.front().scaledCopy, nullptr) << "nothing left to scale";
    EXPECT_EQ(view->scaledCopy(view->image(), {267, 200}), copy);
    // Three loads of the photo made one fetch: every load after the first came from the loader's
    // memory.
    EXPECT_EQ(server.requestCount(kPhoto), 1u);
}

TEST_F(RemoteImageTest, ViewsOfDifferentSizesWaitingForOneUrlEachGetACopyOfTheirOwnSize) {
    server.hold(kPhoto);
    view = photoView(100, 100);
    auto strip = photoView(50, 30); // filled by 50 by 37.5 points of the photo
    auto large = show(kPhoto);
    auto small = showIn(strip, kPhoto);
    // Both loads are waiting on the held reply before it is let go.
    ASSERT_TRUE(waitFor([&] { return server.requestCount(kPhoto) == 1; }));
    server.release(kPhoto);
    ASSERT_TRUE(waitFor([&] { return !large->received.empty() && !small->received.empty(); }));
    EXPECT_EQ(strip->image(), view->image());
    EXPECT_NE(view->scaledCopy(view->image(), {267, 200}), nullptr);
    // At scale 2, 50 by 37.5 points are 100 by 75 pixels, so each view gets a copy of its own size
    // from the one picture.
    EXPECT_NE(strip->scaledCopy(strip->image(), {100, 75}), nullptr);
    EXPECT_EQ(
        gfx::testing::largestDifference(*ui::render::Screenshot::image(*strip), *drawnWithTwin(*strip).twin),
        0);
}

TEST_F(RemoteImageTest, AViewResizedBeforeItsPictureArrivesDrawsItAtItsNewSize) {
    server.hold(kPhoto);
    view = photoView(100, 100);
    auto outcomes = show(kPhoto);
    // The view is resized while the reply is held. 60 by 45 has the photo's 4:3 shape, so at scale
    // 2 the view now wants 120 by 90 pixels, not 267 by 200.
    view->setFrame({0, 0, 60, 45});
    ASSERT_TRUE(waitFor([&] { return server.requestCount(kPhoto) == 1; }));
    server.release(kPhoto);
    ASSERT_TRUE(waitFor([&] { return !outcomes->received.empty(); }));
    ASSERT_TRUE(outcomes->received.front().scaledCopy) << "asked at its former size";

    const Drawn drawn = drawnWithTwin(*view);
    EXPECT_EQ(view->scaledCopy(view->image(), {267, 200}), nullptr) << "the copy of its former size is gone";
    EXPECT_NE(view->scaledCopy(view->image(), {120, 90}), nullptr) << "the frame scaled it to its new size";
    EXPECT_EQ(gfx::testing::largestDifference(*drawn.view, *drawn.twin), 0);
}

TEST_F(RemoteImageTest, AViewWithoutASizeYetAsksForNoCopy) {
    // Made with no frame, the view has no pixel size to scale for, so the completion brings the
    // picture alone.
    view = std::make_shared<ui::ImageView>();
    view->setContentMode(ui::ContentMode::ScaleAspectFill);
    auto outcomes = show(kPhoto);
    ASSERT_TRUE(waitFor([&] { return !outcomes->received.empty(); }));
    EXPECT_TRUE(outcomes->received.front().succeeded());
    EXPECT_EQ(outcomes->received.front().scaledCopy, nullptr);
    EXPECT_NE(view->image(), nullptr);
}

} // namespace
