/*
 * Tests the picture folder and the simulated file server. PictureFolderTest builds a temporary
 * folder with two pictures under Head and a file beside the folder. It checks which server paths
 * isServablePath accepts, and that read returns bytes only for those paths, only for regular files
 * within the size limit. FileServerTest starts a SimulatedService with a files port of its own and
 * fetches over HTTP through Body, which collects the status and the bytes. Its tests cover the
 * demo pictures, added pictures, refused and missing paths, and the language choice and folder of
 * help pictures.
 */
#include "platform/core/ManualClock.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/net/HttpConnection.h"
#include "service/IFile.h"
#include "simulator/PictureFolder.h"
#include "simulator/SimulatedService.h"

#include <gtest/gtest.h>

namespace {

using simulator::PictureFolder;

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

class PictureFolderTest : public core::testing::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        folder = home() / "pictures";
        std::filesystem::create_directories(folder / "Head");
        ASSERT_TRUE(core::writeFileAtomically(folder / "Head" / "1.png", "one"));
        ASSERT_TRUE(core::writeFileAtomically(folder / "Head" / "a-b_c.2.png", "two"));
        // secret.txt lies outside the folder and is the target of the escaping paths below.
        ASSERT_TRUE(core::writeFileAtomically(home() / "secret.txt", "secret"));
    }
    std::filesystem::path folder;
};

// The accepted cases are plain segments of letters, digits, '-', '_' and '.', with or without a
// leading slash. Empty paths, trailing or doubled slashes, '.' and '..' segments, hidden names,
// backslashes, spaces and non-ASCII names are refused.
TEST_F(PictureFolderTest, OnlyPlainPartsInsideTheFolderAreServed) {
    const struct {
        const char* serverPath;
        bool servable;
    } cases[] = {
        {"/Head/1.png", true},
        {"Head/1.png", true},
        {"/Head/a-b_c.2.png", true},
        {"", false},
        {"/", false},
        {"../secret.txt", false},
        {"/Head/../../secret.txt", false},
        {"/Head/./1.png", false},
        {"/Head//1.png", false},
        {"/Head/", false},
        {"//etc/passwd", false},
        {"/Head/.hidden", false},
        {"/Head\\..\\..\\secret.txt", false},
        {"/Head/my photo.png", false},
        {"/头像/1.png", false},
    };
    PictureFolder pictures(folder);
    for (const auto& path : cases) {
        EXPECT_EQ(PictureFolder::isServablePath(path.serverPath), path.servable) << path.serverPath;
        // read must agree with isServablePath in every case. Both accepted files exist, so each
        // accepted path reads.
        EXPECT_EQ(pictures.read(path.serverPath).has_value(), path.servable) << path.serverPath;
    }
    EXPECT_EQ(pictures.read("/Head/1.png"), "one");
    // The view is 12 bytes long, so its trailing NUL is inside the path, and the path is refused.
    EXPECT_FALSE(PictureFolder::isServablePath(std::string_view("/Head/1.png\0", 12)));
    // A slash and kMaxPathLength letters is one character over the limit.
    EXPECT_FALSE(PictureFolder::isServablePath("/" + std::string(PictureFolder::kMaxPathLength, 'a')));
}

TEST_F(PictureFolderTest, ALinkOrAFolderOrAnOversizedFileIsNotServed) {
    // A link inside the folder pointing outside it, a folder with a picture's name, a file one
    // byte over kMaxPictureBytes and a missing file all read as nothing.
    std::filesystem::create_symlink(home() / "secret.txt", folder / "Head" / "link.png");
    std::filesystem::create_directories(folder / "Head" / "folder.png");
    ASSERT_TRUE(core::writeFileAtomically(folder / "Head" / "big.png",
                                          std::string(PictureFolder::kMaxPictureBytes + 1, 'x')));
    PictureFolder pictures(folder);
    for (const char* path : {"/Head/link.png", "/Head/folder.png", "/Head/big.png", "/Head/none.png"})
        EXPECT_FALSE(pictures.read(path)) << path;
}

// A GET of the whole body, as the image loader sends it.
class Body final : public net::HttpConnectionDelegate {
public:
    void connectionDidReceiveResponse(net::HttpConnection&, const net::HttpResponse& head) override {
        // Only the status of the response head is kept. It stays 0 if no head arrives.
        status = head.status;
    }
    void connectionDidReceiveData(net::HttpConnection&, std::string_view data) override {
        // Data may arrive in several calls, so each chunk is appended.
        bytes.append(data);
    }
    // Both failure and finishing set ended, so a run loop waiting on it stops either way.
    void connectionDidFailWithError(net::HttpConnection&, const net::HttpError&) override { ended = true; }
    void connectionDidFinishLoading(net::HttpConnection&) override { ended = true; }
    int status = 0;
    std::string bytes;
    bool ended = false;
};

class FileServerTest : public core::testing::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        // The service must start before useAsServiceEndpoint is called. A failed start reports its
        // problem.
        ASSERT_TRUE(service.start()) << service.problem();
        service.useAsServiceEndpoint();
    }
    void TearDown() override {
        service.stop();
        TemporaryHome::TearDown();
    }
    // imageUrl builds, from a server path, the URL the application's image loader would fetch.
    std::shared_ptr<Body> get(const std::string& serverPath) { return getUrl(IFile::imageUrl(serverPath)); }
    std::shared_ptr<Body> getUrl(const std::string& url) {
        auto body = std::make_shared<Body>();
        EXPECT_TRUE(net::HttpConnection::connectionWithRequest({"GET", url, {}, {}}, body));
        // runUntil answers whether ended was reached, and a false result fails the test here.
        EXPECT_TRUE(core::RunLoop::current().runUntil([&] { return body->ended; }));
        return body;
    }

    // The file server on a port of its own, as deployments have it.
    static simulator::SimulatedService::Options withAFilesPort() {
        simulator::SimulatedService::Options options;
        // A files port of 0 sets up a file server apart from the service's port. The first test
        // checks that its host differs from the service's.
        options.filesPort = 0;
        return options;
    }

    // The clock is declared before the service, so the service is constructed while the manual
    // clock scope is already in place.
    core::ManualClockScope clock;
    simulator::SimulatedService service{withAFilesPort()};
};

TEST_F(FileServerTest, TheDemoWatchesPictureIsAPngOfThePicturesFolder) {
    EXPECT_NE(service.fileServerHost(), "127.0.0.1:" + std::to_string(service.port()));
    std::string photo;
    service.withStore(
        [&](simulator::SimulatorStore& store) { photo = store.device("2001")->value("Photo", ""); });
    ASSERT_FALSE(photo.empty());
    const auto picture = get(photo);
    EXPECT_EQ(picture->status, 200);
    EXPECT_TRUE(std::string_view(picture->bytes).starts_with(kPngSignature));
    EXPECT_EQ(picture->bytes,
              core::readFile(simulator::SimulatedService::demoPicturesFolder() / photo.substr(1)));
}

TEST_F(FileServerTest, AnAddedPictureComesFirstAndAPathOutsideTheFolderIsNotFound) {
    // An added picture is served in place of any folder file of the same path.
    service.addPicture("/Head/2001.png", "added");
    EXPECT_EQ(get("/Head/2001.png")->bytes, "added");

    // The log is cleared so that requestCount and front() refer to the next fetch alone.
    service.clearRequests();
    // The escaping path is refused as "not a picture path" before any lookup. A servable path with
    // no file is logged as "no such picture" instead.
    const auto outside = get("/../../CMakeLists.txt");
    EXPECT_EQ(outside->status, 404);
    EXPECT_TRUE(outside->bytes.empty());
    ASSERT_EQ(service.requestCount(), 1u);
    EXPECT_EQ(service.requests().front().problem, "not a picture path");
    EXPECT_EQ(get("/Head/none.png")->status, 404);
    EXPECT_EQ(service.requests().back().problem, "no such picture");
}

// The help pictures come in the language the page asks for, English for any other, and only from
// the files of the help folder whatever the request says.
TEST_F(FileServerTest, HelpPicturesComeInTheLanguageAskedAndEnglishOtherwise) {
    const struct {
        const char* target;
        const char* file;
    } cases[] = {
        {"/download/k4_app_help.jpg?language=en", "k4_app_help.en.jpg"},
        {"/download/k4_app_help.jpg?language=zh-Hans", "k4_app_help.zh-Hans.jpg"},
        {"/download/k5_app_help.jpg?language=zh-Hant", "k5_app_help.zh-Hant.jpg"},
        {"/download/k5_app_help.jpg", "k5_app_help.en.jpg"},
        {"/download/k5_app_help.jpg?language=fr", "k5_app_help.en.jpg"},
        {"/download/k4_app_help.jpg?language=..%2F..%2FCMakeLists.txt", "k4_app_help.en.jpg"},
    };
    // Help pictures are fetched from the service's own port under /download, not through imageUrl.
    const std::string host = "http://127.0.0.1:" + std::to_string(service.port());
    // Both a missing language and an unknown one fall back to the English file, as does a language
    // that tries to step out of the folder.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto picture = getUrl(host + c.target);
        EXPECT_EQ(picture->status, 200);
        EXPECT_TRUE(std::string_view(picture->bytes).starts_with("\xFF\xD8\xFF"));
        EXPECT_EQ(picture->bytes, core::readFile(simulator::SimulatedService::demoHelpFolder() / c.file));
    }
    // The two Chinese languages are served from different files, not a shared one.
    EXPECT_NE(getUrl(host + "/download/k4_app_help.jpg?language=zh-Hans")->bytes,
              getUrl(host + "/download/k4_app_help.jpg?language=zh-Hant")->bytes);
}

TEST_F(FileServerTest, WithoutItsFolderAHelpPictureIsNotFound) {
    simulator::SimulatedService::Options options;
    // The help folder is pointed at a path that does not exist, so the help picture is not found.
    options.helpFolder = home() / "no help here";
    simulator::SimulatedService bare(options);
    ASSERT_TRUE(bare.start()) << bare.problem();
    const auto picture =
        getUrl("http://127.0.0.1:" + std::to_string(bare.port()) + "/download/k5_app_help.jpg");
    EXPECT_EQ(picture->status, 404);
    ASSERT_EQ(bare.requestCount(), 1u);
    EXPECT_EQ(bare.requests().front().problem, "no such picture");
    // bare is stopped here, since TearDown stops only the fixture's service.
    bare.stop();
}

} // namespace
