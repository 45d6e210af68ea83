#pragma once

#include "platform/core/UserSettings.h"
#include "platform/ui/render/PictureCheck.h"
#include "platform/ui/testing/Harness.h"
#include "screenkit/WatchArgument.h"
#include "simulator/SimulatedService.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace ui {
class NavigationController;
}
class LoginViewController;
class QRCodeViewController;
namespace media {
class InjectedFrameSource;
}

// A screen test against the simulated service: a harness (fresh home, virtual time, key window),
// the simulator with its demo accounts as the service, and the local store opened as at start.
class ScreenTest : public ::testing::Test {
protected:
    static constexpr const char* kDemoAccount = "13800000001";
    static constexpr const char* kEmptyAccount = "13800000002";
    static constexpr const char* kDemoPassword = "123456";

    void SetUp() override;
    void TearDown() override;

    // The user settings the screens read and write.
    static core::UserSettings& defaults() { return core::UserSettings::shared(); }
    // A new screen as the root container makes one: for the current watch, when it works for one.
    template <typename Screen> static std::shared_ptr<Screen> made() {
        if constexpr (std::is_constructible_v<Screen, WatchArgument>)
            return std::make_shared<Screen>(WatchArgument::withBindNumber(defaults().string("binnumber")));
        else
            return std::make_shared<Screen>();
    }

    // Runs the main loop until the condition holds (replies come from the simulator's thread).
    bool waitFor(const std::function<bool()>& condition);
    // Takes the step, then waits until the simulator has received this many requests more than
    // before it. The count is read before the step, since a request can reach the simulator before
    // the step that sends it has returned.
    bool waitForRequests(std::size_t count, const std::function<void()>& step);
    // Waits until every request any thread has started has ended, but the given number that a
    // fault keeps back, and each thread has handled what its reply started, the requests that
    // handling sent in turn included: what a check that a reply changes nothing, or that nothing
    // more is asked, waits for. False when one never ends.
    bool waitForEveryReply(std::size_t keptBack = 0);

    // The sign-in screen at the bottom of a navigation stack, as the start-up shows it.
    std::shared_ptr<LoginViewController> showSignIn();
    // Types the account and password into the sign-in form and taps the button.
    void signIn(const std::string& account, const std::string& password);
    // Signs the account in and waits for the root container.
    void signInAs(const std::string& account);
    // The same for the demo account.
    void signInAsDemo();

    // The latest request of the action the simulated service received (the home poll runs beside).
    std::optional<simulator::RecordedRequest> lastRequest(const std::string& action) const;
    // How many requests of the action the simulated service received.
    std::size_t countOf(const std::string& action) const;
    // Without the sign-in screen: the account (LoginId and UserId) with the watches the simulated
    // service has bound to it stored as a sign-in stores them, and the current watch. False when that
    // watch is not among them.
    bool storeWatchesAsSignedIn(const std::string& loginId, const std::string& bindNumber);
    // The ids of the watches the simulated service has bound to the account, in binding order.
    std::vector<std::string> watchesBoundTo(const std::string& loginId);

    // Lets pending work run, then keeps the window's picture in the test output as the name with
    // ".png", failing the test for what the checks of a picture find on it but the design
    // (designExemptions) and the exemptions allow.
    void savePicture(const std::string& name, std::vector<ui::render::Exemption> exemptions = {});
    // Every text field of the form stands whole between the navigation bar and the keyboard (while
    // it is up) in the window.
    void expectFieldsBetweenBarAndKeyboard(ui::View& form);

    // The camera of the scanners opened from now on: the frames the test pushes.
    media::InjectedFrameSource& feedCamera();
    // A code with that text, as the scanner's camera would report it.
    static void scan(QRCodeViewController& scanner, const std::string& text);
    // The image picker's album from now on.
    static void usePhotoLibrary(const std::filesystem::path& folder);
    // The same, a folder of the test's home holding that one file.
    std::filesystem::path photoLibraryWith(const std::string& fileName, const std::string& bytes);

    ui::testing::Harness harness;
    simulator::SimulatedService service;
    std::shared_ptr<ui::NavigationController> navigation;

private:
    std::shared_ptr<media::InjectedFrameSource> cameraFrames_;
};
