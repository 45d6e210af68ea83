#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// The shared libraries a headless start to the first screen maps, as the dynamic loader reports
// them (LD_DEBUG=files names every library it loads, linked or opened at run time).
class FirstScreenStart : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            std::filesystem::temp_directory_path() / ("quorvane-first-screen-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "home");
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Starts the application headless to its first screen; the names of the libraries it loaded,
    // or none when it did not end well.
    std::set<std::string> librariesOfAStart(int start) {
        const auto log = folder_ / ("loader-" + std::to_string(start));
        std::filesystem::create_directories(log);
        const std::string command =
            "env -u DISPLAY -u WAYLAND_DISPLAY QUORVANE_HOME=" + (folder_ / "home").string() +
            " LD_DEBUG=files LD_DEBUG_OUTPUT=" + (log / "files").string() + " " + QUORVANE_APP_PROGRAM +
            " --first-screen --screenshots " + (folder_ / "screenshots").string() +
            " >/dev/null 2>&1 </dev/null";
        if (std::system(command.c_str()) != 0)
            return {};
        std::set<std::string> libraries;
        for (const auto& entry : std::filesystem::directory_iterator(log)) {
            std::ifstream in(entry.path());
            for (std::string line; std::getline(in, line);) {
                const auto at = line.find("file=");
                if (at == std::string::npos)
                    continue;
                const std::string path = line.substr(at + 5, line.find_first_of(" \t", at) - at - 5);
                libraries.insert(std::filesystem::path(path).filename().string());
            }
        }
        return libraries;
    }

private:
    std::filesystem::path folder_;
};

// The sign-in screen needs cairo, pango, SQLite and the C++ runtime; the camera, QR, voice, network
// and window libraries (and all they pull in) wait until something asks for them: a first start and
// a returning one alike.
TEST_F(FirstScreenStart, LoadsNoLibraryTheFirstScreenDoesNotNeed) {
    for (int start = 1; start <= 2; ++start) {
        const std::set<std::string> libraries = librariesOfAStart(start);
        ASSERT_FALSE(libraries.empty()) << "start " << start << " did not reach its first screen";
        for (const char* needed : {"libcairo.so.2", "libpangocairo-1.0.so.0", "libsqlite3.so.0"})
            EXPECT_TRUE(libraries.contains(needed)) << needed << ", start " << start;
        for (const char* deferred : {"libcurl.so.4", "libssl.so.3", "libcrypto.so.3", "libgssapi_krb5.so.2",
                                     "libzbar.so.0", "libdbus-1.so.3", "libsystemd.so.0", "libv4l2.so.0",
                                     "libqrencode.so.4", "libopencore-amrnb.so.0", "libSDL2-2.0.so.0"})
            EXPECT_FALSE(libraries.contains(deferred)) << deferred << ", start " << start;
    }
}

} // namespace
