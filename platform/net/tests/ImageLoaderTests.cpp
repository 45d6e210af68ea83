/*
 * Tests ImageLoader against a PictureServer inside a temporary home, with a virtual clock. A load
 * is answered from memory, from the disk cache under Paths::caches()/images, or from the network,
 * and each result names which. The tests check that fetched pictures are kept in both caches, and
 * that one URL shares one download among requests on any thread. They also check that cancelled
 * requests hear nothing, that failures and bounds are reported and never kept, that a damaged disk
 * entry is replaced, and that requests giving a drawing place get a scaled copy. The server's hold
 * and release keep a reply back until every request has joined.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/core/Thread.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/gfx/ScaledCopy.h"
#include "platform/gfx/tests/PixelDifference.h"
#include "platform/net/ImageLoader.h"
#include "platform/net/tests/PictureServer.h"
#include "platform/net/tests/ServerThread.h"
#include "platform/net/tests/TestPictures.h"
#include "simulator/JpegPicture.h"

#include <gtest/gtest.h>

namespace {

using net::ImageLoadResult;
using net::ImageSource;
using net::testing::firstPixelRgb;
using net::testing::solidPng;

// The fixture's server answers red with a 4 x 3 PNG and blue with a 2 x 2 one; only the scaling
// test serves the photo.
constexpr const char* kRed = "/IFile/GetImage?path=red.png";
constexpr const char* kBlue = "/IFile/GetImage?path=blue.png";
constexpr const char* kPhoto = "/IFile/GetImage?path=photo.jpg";

// Where an asker draws a picture: its size in points divided by the factor, at scale 2.
net::DrawingPlace shrunkBy(double factor) {
    // For example, a 640 x 480 point picture shrunk by 4 is drawn at 160 x 120 points, which at
    // scale 2 is 320 x 240 pixels.
    return {[factor](gfx::Size picture) {
                return gfx::Size{picture.width / factor, picture.height / factor};
            },
            2.0};
}

// The results a completion was given, kept apart from the test's stack so that a late one is harmless.
struct Results {
    std::vector<ImageLoadResult> received;
    // Each entry records the thread its completion ran on, index for index with received.
    std::vector<std::thread::id> threads;
};

class ImageLoaderTest : public core::testing::TemporaryHome {
protected:
    // The home is replaced first, so the caches folder starts empty; the answers are registered
    // before the loader exists.
    void SetUp() override {
        TemporaryHome::SetUp();
        server.answer(kRed, {200, {{"Content-Type", "image/png"}}, solidPng(4, 3, 0xff0000)});
        server.answer(kBlue, {200, {}, solidPng(2, 2, 0x0000ff)});
        loader = std::make_unique<net::ImageLoader>();
    }
    void TearDown() override {
        // The loader is destroyed before the temporary home is torn down, since it keeps its files
        // in folders under that home.
        loader.reset();
        TemporaryHome::TearDown();
    }

    std::shared_ptr<net::ImageRequest> ask(net::ImageLoader& from, const std::string& url,
                                           const std::shared_ptr<Results>& results,
                                           net::DrawingPlace place = {}) {
        // The completion captures results by shared_ptr and records each result with its thread;
        // the request is returned so that a test can cancel it.
        return from.loadImage(
            url,
            [results](const ImageLoadResult& result) {
                results->received.push_back(result);
                results->threads.push_back(std::this_thread::get_id());
            },
            std::move(place));
    }
    // Loads the URL and waits for its one result.
    ImageLoadResult load(net::ImageLoader& from, const std::string& url, net::DrawingPlace place = {}) {
        auto results = std::make_shared<Results>();
        ask(from, url, results, std::move(place));
        // A wait that gives up is reported with the URL and yields a default ImageLoadResult,
        // rather than reading from an empty list.
        EXPECT_TRUE(core::RunLoop::current().runUntil([&] { return !results->received.empty(); })) << url;
        return results->received.empty() ? ImageLoadResult{} : results->received.front();
    }
    ImageLoadResult load(const std::string& url) { return load(*loader, url); }

    core::ManualClockScope clock;
    net::testing::PictureServer server;
    std::unique_ptr<net::ImageLoader> loader;
};

TEST_F(ImageLoaderTest, AFetchedPictureIsKeptInMemoryAndOnDiskUnderAHashedName) {
    const std::string url = server.url(kRed);
    const ImageLoadResult fetched = load(url);
    ASSERT_TRUE(fetched.succeeded()) << fetched.failure;
    EXPECT_EQ(fetched.source, ImageSource::Network);
    EXPECT_EQ(fetched.image->pixelWidth(), 4);
    EXPECT_EQ(firstPixelRgb(*fetched.image), 0xff0000u);

    const std::filesystem::path folder = core::Paths::caches() / "images";
    EXPECT_EQ(loader->diskCache().folder(), folder);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The file name is the MD5 hex of the full URL plus ".png", and it is the only file in the
    // folder.
    EXPECT_EQ(names, std::vector<std::string>{core::md5Hex(url) + ".png"});

    // The second load comes from memory as the same image object, and the server has still been
    // asked only once.
    const ImageLoadResult again = load(url);
    EXPECT_EQ(again.source, ImageSource::Memory);
    EXPECT_EQ(again.image, fetched.image);
    EXPECT_EQ(loader->cachedImage(url), fetched.image);
    EXPECT_EQ(server.requestCount(kRed), 1u);
}

TEST_F(ImageLoaderTest, AFreshLoaderFindsThePictureOnDisk) {
    const std::string url = server.url(kRed);
    ASSERT_TRUE(load(url).succeeded());
    loader.reset();

    // A new loader starts with an empty memory cache but uses the same disk folder. It reads the
    // file rather than the network, and then keeps the picture in memory.
    net::ImageLoader fresh;
    EXPECT_EQ(fresh.cachedImage(url), nullptr);
    const ImageLoadResult kept = load(fresh, url);
    ASSERT_TRUE(kept.succeeded()) << kept.failure;
    EXPECT_EQ(kept.source, ImageSource::Disk);
    EXPECT_EQ(firstPixelRgb(*kept.image), 0xff0000u);
    EXPECT_EQ(load(fresh, url).source, ImageSource::Memory);
    EXPECT_EQ(server.requestCount(kRed), 1u);
}

TEST_F(ImageLoaderTest, AMemoryTooSmallForThePictureSendsEveryLaterRequestToTheDisk) {
    net::ImageLoader::Options options;
    // One byte below a 4 x 3 picture at 4 bytes a pixel (48), so the red picture never fits in
    // memory and each later load goes to disk.
    options.memoryCapacityBytes = 4 * 3 * 4 - 1;
    net::ImageLoader small(options);
    const std::string url = server.url(kRed);
    EXPECT_EQ(load(small, url).source, ImageSource::Network);
    EXPECT_EQ(load(small, url).source, ImageSource::Disk);
    EXPECT_EQ(small.memoryCache().count(), 0u);
}

TEST_F(ImageLoaderTest, RequestsForOneUrlShareOneDownloadAndEachRunsOnTheAskingThread) {
    // The server holds its reply back, so all four requests join before the download completes.
    server.hold(kRed);
    const std::string url = server.url(kRed);
    auto results = std::make_shared<Results>();
    for (int i = 0; i < 3; ++i)
        ask(*loader, url, results);
    auto elsewhere = std::make_shared<Results>();
    std::thread::id worker;
    // The worker asks from its own loop, and its completion stops that loop, which lets an
    // UntilStopped thread finish.
    core::Thread thread(
        "asker",
        [&] {
            worker = std::this_thread::get_id();
            loader->loadImage(url, [elsewhere](const ImageLoadResult& result) {
                elsewhere->received.push_back(result);
                elsewhere->threads.push_back(std::this_thread::get_id());
                core::RunLoop::current().stop();
            });
        },
        core::Thread::Lifetime::UntilStopped);
    // Once the single server request is seen, no completion has run yet, because the reply is
    // still held.
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return server.requestCount(kRed) == 1; }));
    EXPECT_TRUE(results->received.empty());
    server.release(kRed);

    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return results->received.size() == 3; }));
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return thread.isFinished(); }));
    for (const ImageLoadResult& result : results->received)
        EXPECT_EQ(result.image, results->received.front().image);
    // The three completions asked from the main thread run on it and the worker's runs on the
    // worker, all with the same image.
    EXPECT_EQ(results->threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
    ASSERT_EQ(elsewhere->received.size(), 1u);
    EXPECT_EQ(elsewhere->received.front().image, results->received.front().image);
    EXPECT_EQ(elsewhere->threads.front(), worker);
    EXPECT_EQ(server.requestCount(kRed), 1u);
}

TEST_F(ImageLoaderTest, ACancelledRequestHearsNothingWhileTheOthersGetThePicture) {
    server.hold(kBlue);
    const std::string url = server.url(kBlue);
    auto cancelled = std::make_shared<Results>();
    auto kept = std::make_shared<Results>();
    auto request = ask(*loader, url, cancelled);
    ask(*loader, url, kept);
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return server.requestCount(kBlue) == 1; }));
    // Cancelled once the download is under way, so the cancel affects only this request.
    request->cancel();
    server.release(kBlue);
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return !kept->received.empty(); }));
    // runPending gives any late completion for the cancelled request a chance to run before the
    // check.
    core::RunLoop::current().runPending();
    EXPECT_TRUE(kept->received.front().succeeded());
    EXPECT_TRUE(cancelled->received.empty());
}

struct FailureCase {
    const char* name;
    std::function<void(net::testing::PictureServer&)> serve; // what /bad answers
};

TEST_F(ImageLoaderTest, AFailureIsReportedAndNeverKept) {
    // A green 2 x 2 PNG that some cases serve with a failing status or cut in half.
    const std::string png = solidPng(2, 2, 0x00ff00);
    const FailureCase cases[] = {
        {"not found", [](auto&) {}},
        {"server error with a picture",
         [&](auto& s) {
             // A 500 fails even though its body is a valid PNG.
             s.answer("/bad", {500, {}, png});
         }},
        {"redirect",
         [](auto& s) {
             s.answer("/bad", {302, {{"Location", "/IFile/GetImage?path=red.png"}}, {}});
         }},
        {"a body that is not a PNG",
         [](auto& s) {
             s.answer("/bad", {200, {}, "GIF89a\x01\x00\x01\x00"});
         }},
        {"an empty body",
         [](auto& s) {
             s.answer("/bad", {200, {}, {}});
         }},
        {"a PNG cut short",
         [&](auto& s) {
             s.answer("/bad", {200, {}, png.substr(0, png.size() / 2)});
         }},
        {"a connection closed mid-head",
         [](auto& s) { s.answerRaw("/bad", "HTTP/1.1 200 OK\r\nContent-Le"); }},
    };
    // Each case gets its own server, on which "not found" registers nothing for /bad, while the
    // fixture's loader is shared.
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        net::testing::PictureServer bad;
        failure.serve(bad);
        const std::string url = bad.url("/bad");
        const ImageLoadResult first = load(url);
        EXPECT_FALSE(first.succeeded());
        EXPECT_EQ(first.source, ImageSource::None);
        EXPECT_FALSE(first.failure.empty());
        // Neither the disk path nor memory holds anything, and the second load asks the server
        // again, making two requests.
        EXPECT_FALSE(std::filesystem::exists(loader->diskCache().pathFor(url)));
        EXPECT_EQ(loader->cachedImage(url), nullptr);
        EXPECT_FALSE(load(url).succeeded());
        EXPECT_EQ(bad.requestCount("/bad"), 2u) << "a failure is asked for again";
    }
}

TEST_F(ImageLoaderTest, AnUnreachableOrUnusableUrlFails) {
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(net::testing::unusedPort()) + kRed,
        "",
        "not a url",
        "file:///etc/passwd",
    };
    // Each fails with a message: a port with no listener, an empty string, a string that is no
    // URL, and a file URL.
    for (const std::string& url : urls) {
        const ImageLoadResult result = load(url);
        EXPECT_FALSE(result.succeeded()) << url;
        EXPECT_FALSE(result.failure.empty()) << url;
    }
}

TEST_F(ImageLoaderTest, ABodyOrPictureOverTheBoundsIsRefused) {
    const std::string noise = net::testing::noisePng(64); // about 12 KiB
    ASSERT_GT(noise.size(), 8000u);
    // Served once with a Content-Length and once as a body that ends when the connection closes,
    // so the byte bound is tested both ways.
    server.answer("/declared", {200, {}, noise});
    server.answerRaw("/undeclared", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + noise);

    net::ImageLoader::Options tight;
    // 8000 is below the noise PNG's size, so both loads fail with a message naming the bound.
    tight.maxBodyBytes = 8000;
    net::ImageLoader bounded(tight);
    for (const char* target : {"/declared", "/undeclared"}) {
        const ImageLoadResult result = load(bounded, server.url(target));
        EXPECT_FALSE(result.succeeded()) << target;
        EXPECT_NE(result.failure.find("larger than 8000"), std::string::npos) << result.failure;
    }

    net::ImageLoader::Options narrow;
    // One pixel under the side that noisePng was asked for, so the load fails.
    narrow.maxPixelsPerSide = 63;
    net::ImageLoader sized(narrow);
    EXPECT_FALSE(load(sized, server.url("/declared")).succeeded());

    // Within the bounds the same picture loads, declared or not.
    EXPECT_TRUE(load(server.url("/declared")).succeeded());
    EXPECT_TRUE(load(server.url("/undeclared")).succeeded());
}

TEST_F(ImageLoaderTest, ADamagedDiskEntryIsFetchedAgainAndReplaced) {
    const std::string url = server.url(kRed);
    // Garbage is written where the disk cache keeps this URL's file before any load.
    ASSERT_TRUE(core::writeFileAtomically(loader->diskCache().pathFor(url), "not a picture"));
    const ImageLoadResult result = load(url);
    ASSERT_TRUE(result.succeeded()) << result.failure;
    EXPECT_EQ(result.source, ImageSource::Network);
    // The load treats the entry as unusable, goes to the network, and overwrites the file with the
    // served bytes.
    EXPECT_EQ(core::readFile(loader->diskCache().pathFor(url)), solidPng(4, 3, 0xff0000));
}

TEST_F(ImageLoaderTest, EachRequestThatSaysWhereItDrawsThePictureGetsItScaledThereAsTheRendererScalesIt) {
    // A 640 x 480 JPEG, held back until all five askers have joined the single download.
    server.answer(kPhoto, {200, {}, simulator::jpegPicture(640, 480, 7)});
    server.hold(kPhoto);
    const std::string url = server.url(kPhoto);
    struct Asker {
        const char* name;
        net::DrawingPlace place;
        std::optional<gfx::PixelSize> copy;
    };
    // Shrinking by 4 gives 160 x 120 points, which is 320 x 240 pixels at scale 2, and shrinking
    // by 8 gives 160 x 120 pixels. Shrinking by 2 gives 640 x 480 pixels, the picture's own, so no
    // copy is made, and no place means no copy either.
    const std::vector<Asker> askers{
        {"a quarter as large", shrunkBy(4), gfx::PixelSize{320, 240}},
        {"an eighth as large", shrunkBy(8), gfx::PixelSize{160, 120}},
        {"a quarter as large again", shrunkBy(4), gfx::PixelSize{320, 240}},
        {"at its own pixels", shrunkBy(2), std::nullopt},
        {"nowhere said", {}, std::nullopt},
    };
    auto results = std::make_shared<Results>();
    for (const Asker& asker : askers)
        ask(*loader, url, results, asker.place);
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return server.requestCount(kPhoto) == 1; }));
    server.release(kPhoto);
    ASSERT_TRUE(core::RunLoop::current().runUntil([&] { return results->received.size() == askers.size(); }));

    const gfx::ImagePtr picture = results->received.front().image;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->pixelSize(), (gfx::PixelSize{640, 480}));
    EXPECT_EQ(loader->cachedImage(url), picture) << "memory keeps the picture itself";
    for (std::size_t i = 0; i < askers.size(); ++i) {
        SCOPED_TRACE(askers[i].name);
        const ImageLoadResult& result = results->received[i];
        EXPECT_EQ(result.image, picture);
        // Askers with no expected copy get the picture alone, with scaledCopy null.
        if (!askers[i].copy) {
            EXPECT_EQ(result.scaledCopy, nullptr);
            continue;
        }
        ASSERT_TRUE(result.scaledCopy);
        EXPECT_EQ(result.scaledCopy->pixelSize(), *askers[i].copy);
        EXPECT_EQ(result.scaledCopy->scale(), 2);
        // The copy must match, pixel for pixel, what gfx::scaledCopy makes from the picture for
        // the same pixel size and placed size.
        const gfx::Size placed = askers[i].place.placedSize(picture->size());
        EXPECT_EQ(gfx::testing::largestDifference(*result.scaledCopy,
                                                  *gfx::scaledCopy(*picture, *askers[i].copy, placed)),
                  0)
            << "the copy the renderer makes";
    }
    EXPECT_EQ(results->received[2].scaledCopy, results->received[0].scaledCopy)
        << "requests that draw it alike share one copy";

    // A memory hit is scaled for its place as well, to 160 x 120 pixels for an eighth.
    const ImageLoadResult fromMemory = load(*loader, url, shrunkBy(8));
    EXPECT_EQ(fromMemory.source, ImageSource::Memory);
    ASSERT_TRUE(fromMemory.scaledCopy) << "a picture in memory is scaled too";
    EXPECT_EQ(fromMemory.scaledCopy->pixelSize(), (gfx::PixelSize{160, 120}));
    // Shrinking by 0.5 draws the 4 x 3 red picture at 8 x 6 points, 16 x 12 pixels, larger than
    // its own, and no copy is made.
    const ImageLoadResult icon = load(*loader, server.url(kRed), shrunkBy(0.5));
    EXPECT_TRUE(icon.succeeded());
    EXPECT_EQ(icon.scaledCopy, nullptr) << "an icon is scaled as it is drawn";
    // Every photo load in the test, including the one from memory, made a single request.
    EXPECT_EQ(server.requestCount(kPhoto), 1u);
}

} // namespace
