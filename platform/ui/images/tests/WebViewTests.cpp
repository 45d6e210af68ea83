/*
 * Tests WebView against a local server, on a 320 by 400 page whose delegate counts finished and
 * failed loads. load starts a request and runs the run loop until the page stops loading, so every
 * check sees a finished load.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/RunLoop.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/net/tests/PictureServer.h"
#include "platform/ui/images/WebView.h"
#include "simulator/JpegPicture.h"

#include <gtest/gtest.h>

namespace {

class Loads : public ui::WebViewDelegate {
public:
    void webViewDidFinishLoad(ui::WebView&) override { ++finished; }
    void webViewDidFailLoadWithError(ui::WebView&, const std::string&) override { ++failed; }
    int finished = 0;
    int failed = 0;
};

class WebViewTest : public core::testing::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        loader = std::make_unique<net::ImageLoader>();
        page = std::make_shared<ui::WebView>(ui::Rect{0, 0, 320, 400});
        page->setWebDelegate(loads);
    }
    void TearDown() override {
        loader.reset();
        TemporaryHome::TearDown();
    }
    void load(const std::string& target) {
        page->loadRequest(server.url(target), *loader);
        ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return !page->isLoading(); }));
    }
    core::ManualClockScope clock;
    net::testing::PictureServer server;
    std::unique_ptr<net::ImageLoader> loader;
    std::shared_ptr<ui::WebView> page;
    std::shared_ptr<Loads> loads = std::make_shared<Loads>();
};

TEST_F(WebViewTest, AJpegPageIsFittedToTheWidthAndScrollsDown) {
    server.answer("/help.jpg", {200, {{"Content-Type", "image/jpeg"}}, simulator::jpegPicture(640, 1800, 5)});
    load("/help.jpg");
    EXPECT_EQ(page->requestedUrl(), server.url("/help.jpg"));
    ASSERT_NE(page->image(), nullptr);
    EXPECT_FALSE(page->showsCannotShowText());
    EXPECT_DOUBLE_EQ(page->contentSize().width, 320);
    // The 640 by 1800 picture fitted to 320 points wide is 320 × 1800 / 640 = 900 high, so the
    // page scrolls past its 400.
    EXPECT_DOUBLE_EQ(page->contentSize().height, 900);
    EXPECT_EQ(loads->finished, 1);
}

TEST_F(WebViewTest, OtherBodiesAndFailuresSayThePageCannotBeShown) {
    server.answer("/page.html", {200, {{"Content-Type", "text/html"}}, "<html><script>alert(1)</script></html>"});
    // The first 40 bytes of a JPEG make a picture body that fails to decode.
    std::string corrupt = simulator::jpegPicture(64, 64, 1).substr(0, 40);
    server.answer("/corrupt.jpg", {200, {}, corrupt});
    for (const char* target : {"/page.html", "/corrupt.jpg", "/missing.jpg"}) {
        SCOPED_TRACE(target);
        load(target);
        EXPECT_EQ(page->image(), nullptr);
        EXPECT_TRUE(page->showsCannotShowText());
        // With no picture the content is the page's own 400-point height, so nothing scrolls.
        EXPECT_DOUBLE_EQ(page->contentSize().height, 400);
    }
    // One failure for each body: markup, a broken picture, and a path the server was given no
    // answer for.
    EXPECT_EQ(loads->failed, 3);
}

TEST_F(WebViewTest, ALaterLoadSupersedesOneUnderWay) {
    server.answer("/a.jpg", {200, {}, simulator::jpegPicture(100, 100, 1)});
    server.answer("/b.jpg", {200, {}, simulator::jpegPicture(100, 50, 2)});
    server.hold("/a.jpg");
    page->loadRequest(server.url("/a.jpg"), *loader);
    load("/b.jpg");
    server.release("/a.jpg");
    // The superseded picture arrives; every thread then finishes what it has, its completion too.
    ASSERT_TRUE(core::RunLoop::current().runUntil(
        [&] { return loader->cachedImage(server.url("/a.jpg")) != nullptr; }));
    clock.advance(core::Duration::zero());
    EXPECT_EQ(page->requestedUrl(), server.url("/b.jpg"));
    // b.jpg, 100 by 50, fitted to 320 wide is 160 high; the square a.jpg would have made it 320,
    // so the late picture was not shown.
    EXPECT_DOUBLE_EQ(page->contentSize().height, 160);
    // finish drops the superseded completion before it reaches the delegate, so only b's finish is
    // counted.
    EXPECT_EQ(loads->finished, 1);
}

} // namespace
