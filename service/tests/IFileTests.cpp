/*
 * Checks how IFile builds file URLs. For each kPaths row, the first test builds a GetImage URL and
 * compares the text after "path=" with the expected escaping. It then parses that target back and
 * requires the route and the original path. The second test sets a file server host in the
 * configuration and checks that imageUrl and amrUrl build on it.
 */
#include "platform/core/Configuration.h"
#include "platform/core/tests/TemporaryHome.h"
#include "platform/net/UrlQuery.h"
#include "service/IFile.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
    const char* serverPath;
    const char* query; // what follows "path="
};

// Only what would end the value or change it, and what a URL cannot hold, is escaped; an ordinary
// path goes out as written, and the server reads every one back whole.
const PathCase kPaths[] = {
    {"", ""},
    {"head.png", "head.png"},
    {"/Upload/Head/2001.png", "/Upload/Head/2001.png"},
    {"/Upload/Voice/2001_1.amr", "/Upload/Voice/2001_1.amr"},
    {"~user/-_.png:1@x,y;z!$'()*", "~user/-_.png:1@x,y;z!$'()*"},
    {"my photo.png", "my%20photo.png"},
    {"a&path=b.png", "a%26path%3Db.png"},
    {"x.png#frag?y=1", "x.png%23frag%3Fy%3D1"},
    {"100%.png", "100%25.png"},
    {"a+b.png", "a%2Bb.png"},
    {"tab\tnew\nline\x7F.png", "tab%09new%0Aline%7F.png"},
    {"头像/小明.png", "%E5%A4%B4%E5%83%8F/%E5%B0%8F%E6%98%8E.png"},
    {"q\"<>\\^`{|}.png", "q%22%3C%3E%5C%5E%60%7B%7C%7D.png"},
};

TEST(IFileTest, TheServerPathIsEscapedOnlyWhereAQueryValueNeedsAndReadsBackAsStored) {
    for (const PathCase& path : kPaths) {
        const std::string url = IFile::fileUrl("127.0.0.1:6700", IFile::kGetImage, path.serverPath);
        // For example, "a&path=b.png" must become "a%26path%3Db.png": a bare & would begin a
        // second parameter and cut the value at "a".
        EXPECT_EQ(url, std::string("http://127.0.0.1:6700/IFile/GetImage?path=") + path.query)
            << path.serverPath;
        // Dropping the scheme and host leaves the request target as a server receives it.
        const std::string target = url.substr(std::string("http://127.0.0.1:6700").size());
        EXPECT_EQ(net::targetPath(target), "/IFile/GetImage");
        EXPECT_EQ(net::queryValue(target, "path"), std::optional<std::string>(path.serverPath))
            << path.serverPath;
    }
}

class IFileConfigurationTest : public core::testing::TemporaryHome {};

TEST_F(IFileConfigurationTest, APictureIsReadFromTheConfiguredFileServer) {
    core::Configuration configuration = core::Configuration::current();
    configuration.fileServerHost = "files.example.test:8080";
    core::Configuration::set(configuration);
    EXPECT_EQ(IFile::imageUrl("/Head/1.png"),
              "http://files.example.test:8080/IFile/GetImage?path=/Head/1.png");
    // A space goes out as %20, not +, and the slash stays as written.
    EXPECT_EQ(IFile::amrUrl("2001/a b.amr"),
              "http://files.example.test:8080/IFile/GetAMR?path=2001/a%20b.amr");
}

} // namespace
