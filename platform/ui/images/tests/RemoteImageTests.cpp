#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/net/tests/PictureServer.h"
#include "platform/net/tests/TestPictures.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/images/RemoteImage.h"

#include <gtest/gtest.h>

namespace {

using net::testing::firstPixelRgb;
using net::testing::solidPng;

constexpr const char* kRed = "/IFile/GetImage?path=red.png";
constexpr const char* kBlue = "/IFile/GetImage?path=blue.png";

struct Outcomes {
    std::vector<net::ImageLoadResult> received;
};

class RemoteImageTest : public core::testing::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        server.answer(kRed, {200, {}, solidPng(3, 3, 0xff0000)});
        server.answer(kBlue, {200, {}, solidPng(3, 3, 0x0000ff)});
        loader = std::make_unique<net::ImageLoader>();
        view = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 30, 30});
    }
    void TearDown() override {
        loader.reset();
        TemporaryHome::TearDown();
    }

    std::shared_ptr<Outcomes> show(const std::string& target, ui::ImagePtr shownFirst = nullptr) {
        auto outcomes = std::make_shared<Outcomes>();
        ui::setImageWithUrl(
            view, server.url(target), std::move(shownFirst),
            [outcomes](const net::ImageLoadResult& result) { outcomes->received.push_back(result); },
            *loader);
        return outcomes;
    }
    bool waitFor(const std::function<bool()>& condition) {
        return core::RunLoop::current().runUntil(condition);
    }
    // Waits until the loader has the picture, by a request of the test's own.
    void waitUntilLoaded(const std::string& target) {
        auto done = std::make_shared<bool>(false);
        loader->loadImage(server.url(target), [done](const net::ImageLoadResult&) { *done = true; });
        ASSERT_TRUE(waitFor([&] { return *done; }));
    }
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
    server.hold(kRed);
    auto early = show(kRed, placeholder);
    auto later = show(kBlue, placeholder);
    ASSERT_TRUE(waitFor([&] { return !later->received.empty(); }));
    EXPECT_EQ(shownRgb(), 0x0000ffu);

    server.release(kRed);
    waitUntilLoaded(kRed);
    core::RunLoop::current().runPending();
    EXPECT_EQ(shownRgb(), 0x0000ffu);
    EXPECT_TRUE(early->received.empty()) << "a superseded load reports nothing";
}

TEST_F(RemoteImageTest, APictureSetDirectlyAfterACancelledLoadStays) {
    server.hold(kRed);
    auto cancelled = show(kRed, placeholder);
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
    view.reset();
    EXPECT_TRUE(gone.expired()) << "a pending load does not keep its view";
    server.release(kRed);
    ASSERT_TRUE(waitFor([&] { return !outcomes->received.empty(); }));
    EXPECT_TRUE(outcomes->received.front().succeeded());
}

} // namespace
