/*
 * A fixture for screen tests against the simulated service. SetUp starts the service, creates the
 * store's tables and turns off the camera. The helpers sign in through the login screen, store the
 * account's watches, and wait on the main run loop until a condition holds, a number of requests
 * has arrived or the connections have ended. They can also feed camera frames and a photo library
 * and keep pictures of the window.
 */
#include "shell/tests/ScreenTest.h"

#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "account/WatchListImport.h"
#include "platform/core/Configuration.h"
#include "platform/core/Localization.h"
#include "platform/core/Paths.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/InjectedFrameSource.h"
#include "platform/net/HttpConnection.h"
#include "platform/net/Json.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/testing/CheckedPicture.h"
#include "screenkit/AssociationRequests.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"
#include "widgets/testing/DesignExemptions.h"

void ScreenTest::SetUp() {
    // No camera unless a test feeds one, whatever the machine has.
    media::CaptureDevice::setDefaultVideoDeviceFactory([] { return std::unique_ptr<media::FrameSource>(); });
    ASSERT_TRUE(service.start()) << service.problem();
    service.useAsServiceEndpoint();
    DataManager::shareInstance().createDataBaseAndTable();
    DataManager::shareInstance().createPhoto();
    // Each test is a run of its own: no association request asked or answered before it.
    AssociationRequests::forgetAll();
}

// The post is delivered by runPending before the service stops, so no poll keeps sending to it.
// The camera factory is cleared afterwards.
void ScreenTest::TearDown() {
    // Every home screen built by the test stops polling before the harness lets time pass.
    core::NotificationCenter::shared().post("threadExit");
    harness.runPending();
    service.stop();
    media::CaptureDevice::setDefaultVideoDeviceFactory({});
    // Reset here, so that a test that stops at a failed assertion leaves no language behind.
    core::Localization::setLanguage("en");
}

// Searches from the newest recorded request back, so the latest one with this action wins.
std::optional<simulator::RecordedRequest> ScreenTest::lastRequest(const std::string& action) const {
    const auto requests = service.requests();
    for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
        if (request->action == action)
            return *request;
    }
    return std::nullopt;
}

std::size_t ScreenTest::countOf(const std::string& action) const {
    std::size_t count = 0;
    for (const auto& request : service.requests())
        count += request.action == action ? 1 : 0;
    return count;
}

// Sets the login, the user and the current bind number, then imports the watches the simulator
// stores for that login. The result is true only when the import succeeds and the bind number
// names a stored watch.
bool ScreenTest::storeWatchesAsSignedIn(const std::string& loginId, const std::string& bindNumber) {
    defaults().set("LoginId", loginId);
    defaults().set("UserId", loginId);
    defaults().set("binnumber", bindNumber);
    std::vector<nlohmann::json> watches;
    service.withStore([&](simulator::SimulatorStore& store) { watches = store.devicesOf(loginId); });
    DataManager& manager = DataManager::shareInstance();
    return WatchListImport::replaceWatchList(manager, watches, true) && !manager.isSelect(bindNumber).empty();
}

std::vector<std::string> ScreenTest::watchesBoundTo(const std::string& loginId) {
    std::vector<std::string> ids;
    service.withStore([&](simulator::SimulatorStore& store) {
        for (const nlohmann::json& watch : store.devicesOf(loginId))
            ids.push_back(net::jsonText(watch, "DeviceID").value_or(""));
    });
    return ids;
}

media::InjectedFrameSource& ScreenTest::feedCamera() {
    cameraFrames_ = std::make_shared<media::InjectedFrameSource>();
    // The factory captures a copy of the source as it is now and makes a new copy of it for each
    // device it creates.
    media::CaptureDevice::setDefaultVideoDeviceFactory([frames = *cameraFrames_] {
        return std::unique_ptr<media::FrameSource>(std::make_unique<media::InjectedFrameSource>(frames));
    });
    return *cameraFrames_;
}

// Writes the file into a Pictures folder under the temporary path and makes that folder the
// configured photo library.
std::filesystem::path ScreenTest::photoLibraryWith(const std::string& fileName, const std::string& bytes) {
    const auto library = core::Paths::tmp() / "Pictures";
    std::filesystem::create_directories(library);
    EXPECT_TRUE(core::writeFileInPlace(library / fileName, bytes));
    usePhotoLibrary(library);
    return library;
}

// Pending main-thread work runs first, so the picture shows the screen after it has settled. The
// design exemptions are added to the test's own.
void ScreenTest::savePicture(const std::string& name, std::vector<ui::render::Exemption> exemptions) {
    harness.runPending();
    for (auto& allowed : designExemptions())
        exemptions.push_back(std::move(allowed));
    ui::render::testing::keepTestPicture(*harness.window(), name, exemptions);
}

// Each text field, converted to window coordinates, must lie below the navigation bar and above
// the keyboard, or above the window's bottom edge when no keyboard is shown.
void ScreenTest::expectFieldsBetweenBarAndKeyboard(ui::View& form) {
    harness.runPending();
    const double top = navigation->navigationBar().frame().maxY();
    const double bottom = ui::Keyboard::isVisible() ? ui::Keyboard::frame().minY() : harness.window()->bounds().height();
    const auto fields = harness.findAll<ui::TextField>(&form);
    EXPECT_FALSE(fields.empty());
    for (const ui::TextField* field : fields) {
        const ui::Rect shown = field->convertRectToView(field->bounds(), nullptr);
        EXPECT_GE(shown.minY(), top) << field->placeholder();
        EXPECT_LE(shown.maxY(), bottom) << field->placeholder();
    }
}

void ScreenTest::usePhotoLibrary(const std::filesystem::path& folder) {
    core::Configuration configuration = core::Configuration::current();
    configuration.photoLibrary = folder.string();
    core::Configuration::set(configuration);
}

// Passes one QR code with this text to the scanner as if the capture session had read it, using a
// session with no device.
void ScreenTest::scan(QRCodeViewController& scanner, const std::string& text) {
    media::CaptureSession session(nullptr);
    scanner.captureOutputDidOutputMetadataObjects(session, {media::MetadataObject{media::MetadataObject::kTypeQRCode, text}});
}

// Returns whether the condition held when the run loop stopped, after running what was handed to
// the main thread.
bool ScreenTest::waitFor(const std::function<bool()>& condition) {
    const bool held = core::RunLoop::main().runUntil(condition);
    harness.runPending();
    return held;
}

bool ScreenTest::waitForRequests(std::size_t count, const std::function<void()>& step) {
    // The target is counted before the step, so only the requests that follow it count: with 10
    // recorded and count 2, it waits for 12.
    const std::size_t target = service.requestCount() + count;
    step();
    return waitFor([&] { return service.requestCount() >= target; });
}

// keptBack is the number of connections allowed to stay open. The loop repeats because handling
// replies can start new requests.
bool ScreenTest::waitForEveryReply(std::size_t keptBack) {
    const auto ended = [keptBack] { return net::HttpConnection::unended() <= keptBack; };
    for (;;) {
        // No virtual time passes: every loop finishes what it was handed, so the requests that work
        // sends have started, and the replies that have arrived are handled.
        harness.advance(0);
        if (ended())
            return true;
        if (!waitFor(ended))
            return false;
    }
}

std::shared_ptr<LoginViewController> ScreenTest::showSignIn() {
    auto login = std::make_shared<LoginViewController>();
    navigation = harness.showInNavigation(login);
    return login;
}

void ScreenTest::signIn(const std::string& account, const std::string& password) {
    // The sign-in screen is the root of the navigation stack, as showSignIn sets it up.
    auto login = std::dynamic_pointer_cast<LoginViewController>(navigation->viewControllers().front());
    harness.clear(*login->userTextfield());
    // An empty account or password leaves its field cleared, so a blank entry can be tested.
    if (!account.empty())
        harness.type(*login->userTextfield(), account);
    harness.clear(*login->passwordTextField());
    if (!password.empty())
        harness.type(*login->passwordTextField(), password);
    harness.tap(*login->loginBtn());
}

void ScreenTest::signInAs(const std::string& account) {
    signIn(account, kDemoPassword);
    // A failed ASSERT returns only from this helper. The wait ends once the side-slip screen is on
    // top.
    ASSERT_TRUE(waitFor([&] {
        return std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController()) != nullptr;
    }));
    harness.settle();
}

void ScreenTest::signInAsDemo() {
    signInAs(kDemoAccount);
}
