/*
 * Checks which addresses UrlOpener accepts and how the shared opener hands an accepted one to a
 * desktop handler. The first test runs each address through both canOpenURL and openURL. It then
 * compares the whole opened() record, so it relies on the shared opener's record starting empty in
 * each test. DesktopHandlerTest puts a scripted xdg-open first on PATH and sets the display
 * variables for one test, then restores them in TearDown.
 */
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/device/UrlOpener.h"
#include "platform/device/tests/DeviceFixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace device {
namespace {

// Adds nothing to DeviceFixture; its setup and teardown are used as they are.
class UrlOpenerTest : public testing::DeviceFixture {};

TEST_F(UrlOpenerTest, OnlyTelephoneAndWebAddressesAreAccepted) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // The NUL case is built with an explicit length of 8 and then extended, so the NUL sits inside
    // the string; a plain literal would stop at it. The last case is maxLength plus the 20
    // characters of its prefix long, so it is over the limit.
    const Case cases[] = {
        {"tel:13800138000", true},
        {"tel:+86-755-1234", true},
        {"TEL:10086", true},
        {"http://127.0.0.1:6700/help", true},
        {"https://example.org", true},
        {"HTTPS://example.org/a?b=c#d", true},
        {"tel:", false},
        {"http://", false},
        {"http:/example.org", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"sms:10086", false},
        {"telprompt:10086", false},
        {"13800138000", false},
        {"", false},
        {"tel:138 0013", false},
        {"tel:138\n0013", false},
        {std::string("tel:138\0", 8) + "1", false},
        {"https://example.org/\x7f", false},
        {"https://exa\xc3\xa9mple.org", false},
        {"https://example.org/" + std::string(UrlOpener::maxLength, 'a'), false},
    };
    for (const Case& c : cases) {
        // The static check and the shared opener's answer must agree for every address, accepted
        // or not.
        EXPECT_EQ(UrlOpener::canOpenURL(c.url), c.accepted) << c.url;
        EXPECT_EQ(UrlOpener::shared().openURL(c.url), c.accepted) << c.url;
    }
    // Only the accepted addresses are recorded, in call order and spelled as given (upper-case
    // schemes kept).
    EXPECT_EQ(UrlOpener::shared().opened(),
              (std::vector<std::string>{"tel:13800138000", "tel:+86-755-1234", "TEL:10086",
                                        "http://127.0.0.1:6700/help", "https://example.org",
                                        "HTTPS://example.org/a?b=c#d"}));
}

// Replaces PATH and DISPLAY for one test, with a stand-in handler that writes its arguments.
class DesktopHandlerTest : public UrlOpenerTest {
protected:
    // The old values are saved before anything is changed, so TearDown can put back exactly what
    // was there.
    void SetUp() override {
        UrlOpenerTest::SetUp();
        saved_ = {
            {"PATH", env("PATH")}, {"DISPLAY", env("DISPLAY")}, {"WAYLAND_DISPLAY", env("WAYLAND_DISPLAY")}};
        // The script lives under home(), so the temporary file and the final output sit in one
        // folder.
        const auto bin = home() / "bin";
        std::filesystem::create_directories(bin);
        // The script writes its argument count and then each argument, each followed by '|', to a
        // temporary file and moves it into place. A test polling for the output therefore never
        // reads it half written.
        const std::string script = "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" +
                                   (home() / "opened.tmp").string() + "\"\nmv \"" +
                                   (home() / "opened.tmp").string() + "\" \"" + output().string() + "\"\n";
        ASSERT_TRUE(core::writeFileAtomically(bin / "xdg-open", script));
        // owner_all includes execute; without it the handler could not be started from PATH.
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        ::setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
        ::setenv("DISPLAY", ":99", 1);
        ::unsetenv("WAYLAND_DISPLAY");
    }
    // A variable that was unset before is unset again rather than set to an empty value.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        UrlOpenerTest::TearDown();
    }

    std::filesystem::path output() const { return home() / "opened"; }
    // The value is copied at once because a later setenv may change what getenv's pointer shows;
    // nullopt keeps "unset" apart from "empty".
    static std::optional<std::string> env(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }

private:
    // Each variable's name with its value before SetUp, or nullopt when it was unset.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The address is full of shell syntax (separators, substitutions, quotes, pipes); the handler must
// still receive it unchanged as a single argument.
TEST_F(DesktopHandlerTest, TheHandlerGetsTheAddressAsOneArgumentWithoutAShell) {
    const std::string url = "https://example.org/a?x=1;touch${IFS}pwned&y='2'|$(id)";
    UrlOpener::shared().openURL(url);
    EXPECT_FALSE(std::filesystem::exists(output())) << "off until the host switches it on";

    UrlOpener::shared().setOpensOnDesktop(true);
    ASSERT_TRUE(UrlOpener::shared().openURL(url));
    // Polls the main run loop for up to 10 seconds, since the handler runs as a separate process.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return std::filesystem::exists(output()); },
                                               std::chrono::seconds(10)));
    // "1|" is the argument count: one argument, equal to the whole address.
    EXPECT_EQ(core::readFile(output()), "1|" + url + "|");
    // No file named pwned in the working directory means no part of the address was run as a
    // command.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

// With no handler on the path, an attempt to start one fails at once: the answer tells whether an
// opening tried, with nothing to wait for.
TEST_F(DesktopHandlerTest, WithoutADisplayNothingIsStarted) {
    ::setenv("PATH", (home() / "bin").c_str(), 1);
    // With PATH holding only this folder and the script removed, no handler can be found anywhere.
    std::filesystem::remove(home() / "bin" / "xdg-open");
    UrlOpener::shared().setOpensOnDesktop(true);
    const struct {
        const char* display;
        bool tries;
    } cases[] = {{nullptr, false}, {":99", true}};
    for (const auto& c : cases) {
        if (c.display)
            ::setenv("DISPLAY", c.display, 1);
        else
            ::unsetenv("DISPLAY");
        // With no display, openURL starts nothing and answers true; with a display it tries,
        // cannot start the handler and answers false at once.
        EXPECT_EQ(UrlOpener::shared().openURL("tel:10086"), !c.tries)
            << (c.display ? c.display : "no display");
    }
    // Both calls are recorded whatever openURL answered: two calls, two entries.
    EXPECT_EQ(UrlOpener::shared().opened(), (std::vector<std::string>{"tel:10086", "tel:10086"}));
}

} // namespace
} // namespace device
