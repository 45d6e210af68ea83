/*
 * Runs the application's start and its push handling. The launch builds the window, writes launch
 * settings, prepares the store and picks the first screen. It then sends an exception report saved
 * by an earlier run, registers for pushes and reacts to a push the application was started from.
 * Pushes are routed by their type code: 2 is an association request, 9 releases a watch and 3
 * re-imports the device list. The shared user settings carry push details (NoType, NODeviceID,
 * NOUseID) to other screens, and associationAlerts_ ties each shown request alert to its request
 * until a button is pressed.
 */
#include "shell/AppDelegate.h"

#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/WatchListImport.h"
#include "platform/core/Configuration.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/device/DeviceToken.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/device/SystemSounds.h"
#include "platform/net/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/NotificationBanner.h"
#include "screenkit/AssociationRequests.h"
#include "screenkit/PendingAssociationRow.h"
#include "screenkit/SessionEnd.h"
#include "screenkit/WatchRelease.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "shell/HomePoll.h"
#include "shell/LaunchSettings.h"
#include "shell/RemoteNotificationPayload.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"
#include "store/MyUncaughtExceptionHandler.h"

#include <filesystem>

namespace {

// How long the in-app banner for a push received while running stays on screen.
constexpr double kBannerSeconds = 3.0;
constexpr const char* kApplicationName = "Quorvane";

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

} // namespace

bool AppDelegate::applicationDidFinishLaunchingWithOptions(
    const std::optional<nlohmann::json>& remoteNotification) {
    if (!window_)
        window_ = std::make_shared<ui::Window>(ui::Screen::shared().bounds());
    window_->setBackgroundColor(ui::Color::white());
    const core::Configuration configuration = core::Configuration::current();
    // Written before the store and the first screen are prepared, from the system's preferred
    // languages and the configured version.
    LaunchSettings::write(core::Localization::preferredLanguages(), configuration.appVersion);

    DataManager& manager = DataManager::shareInstance();
    // The tables must exist before the lines below read them: chooseFirstScreen asks for the
    // favourites and the pending rows are renamed.
    manager.createDataBaseAndTable();
    manager.createPhoto();
    // Uses the requester id a push stored under NOUseID, possibly in an earlier run.
    PendingAssociationRow::nameRequesterOfRowsFromBefore(manager, defaults().string("NOUseID"));
    chooseFirstScreen();

    MyUncaughtExceptionHandler::setDefaultHandler();
    // A report left as Exception.txt in the documents directory is sent once and then deleted.
    sendSavedReport();
    registerForPushes();

    // On a launch from a push only alerts are shown: type 9 removes no watch and type 3 starts no
    // re-import here, unlike the running path below.
    if (remoteNotification) {
        const RemoteNotificationPayload payload = RemoteNotificationPayload::parse(*remoteNotification);
        if (payload.type) {
            defaults().set("NoType", *payload.type);
            defaults().set("NODeviceID", payload.deviceId);
            const long long type = payload.typeCode();
            if (type == 2) {
                defaults().set("NOUseID", payload.requesterId());
                const AssociationRequest request{payload.deviceId, payload.requesterId()};
                // The poll's entry of the same request, which follows, asks no more.
                if (AssociationRequests::ask(request))
                    showPushAlert(payload.alert, kAssociationAlertTag, request);
            }
            // The tag is the type code itself. Such alerts have no entry in associationAlerts_, so
            // their buttons only dismiss them.
            if (type == 3 || type == 4)
                showPushAlert(payload.alert, static_cast<int>(type));
        }
    }
    // Any badge left from earlier pushes is cleared on each launch.
    setBadge(0);
    return true;
}

void AppDelegate::applicationWillTerminate() {
    HomePoll::stopAll();
    // After the polls, which may change settings as they end; before the home is let go of.
    defaults().synchronize();
}

void AppDelegate::chooseFirstScreen() {
    auto login = std::make_shared<LoginViewController>();
    // The signed-in screen is stacked only when all three hold: a system version below 8.0,
    // QVloginScaleKey equal to 1 and at least one stored favourite. Otherwise the login screen
    // alone is shown.
    const bool signedInBefore = ui::Device::shared().systemVersionNumber() < 8.0 &&
                                defaults().integer("QVloginScaleKey") == 1 &&
                                !DataManager::shareInstance().getAllFavourie().empty();
    nav_ = ui::NavigationController::make(login);
    if (signedInBefore)
        nav_->setViewControllers({login, SideslipViewController::makeSignedIn()}, false);
    window_->setRootViewController(nav_);
    window_->makeKeyAndVisible();
}

void AppDelegate::sendSavedReport() {
    const std::filesystem::path report = documentsDirectoryPath() / "Exception.txt";
    const std::optional<std::string> text = core::readFile(report);
    if (!text)
        return;
    // The exception report is sent with tag kExceptionErrorTag. The file is removed as soon as
    // send returns, whatever the answer, so a report is sent at most once.
    ServiceActions::exceptionError(*text).send(shared_from_this(), kExceptionErrorTag);
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing; the failure is
    // ignored.
    std::filesystem::remove(report, ignored);
}

void AppDelegate::registerForPushes() {
    device::RemoteNotifications& notifications = device::RemoteNotifications::shared();
    notifications.setDelegate(weak_from_this());
    // Systems before 8.0 register with the type mask in one step. Later ones register the settings
    // first and call registerForRemoteNotifications both here and again from the settings
    // callback.
    if (ui::Device::shared().systemVersionNumber() < 8.0) {
        notifications.registerForRemoteNotificationTypes(kBadgeMask);
    } else {
        notifications.registerUserNotificationSettings({kBadgeMask, {}});
        notifications.registerForRemoteNotifications();
    }
}

void AppDelegate::applicationDidRegisterUserNotificationSettings(const device::UserNotificationSettings&) {
    device::RemoteNotifications::shared().registerForRemoteNotifications();
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) {
    // The settings are saved to storage with every change.
    defaults().set("pToken", device::DeviceToken::text(token));
}

// The alert reports back to this object. Only an alert given a request is listed, through a weak
// pointer, so the list never keeps an alert alive.
void AppDelegate::showPushAlert(const std::string& message, int tag,
                                std::optional<AssociationRequest> request) {
    auto alert = std::make_shared<ui::AlertView>(
        core::localized("prompt"), message,
        std::static_pointer_cast<ui::AlertViewDelegate>(shared_from_this()), core::localized("cancel"),
        std::vector<std::string>{core::localized("OK")});
    alert->setTag(tag);
    if (request)
        associationAlerts_.emplace_back(alert, std::move(*request));
    alert->show();
}

void AppDelegate::setBadge(long long number) {
    ui::Application::shared().setApplicationIconBadgeNumber(number);
}

void AppDelegate::applicationDidReceiveRemoteNotificationFetchCompletionHandler(
    const nlohmann::json& json, FetchCompletionHandler completion) {
    // A payload without a type leaves NoType and NODeviceID as they were and falls to the default
    // case below.
    const RemoteNotificationPayload payload = RemoteNotificationPayload::parse(json);
    if (payload.type) {
        defaults().set("NoType", *payload.type);
        defaults().set("NODeviceID", payload.deviceId);
    }
    // The current watch is read before case 9 removes the pushed watch from the store, so it can
    // still be compared there.
    const std::vector<DeviceModel> current =
        DataManager::shareInstance().isSelect(defaults().string("binnumber"));

    device::SystemSounds& sounds = device::SystemSounds::shared();
    // Each setting must be exactly 1 for its vibration or sound; the banner is shown in any case.
    if (defaults().integer("NotificationVibration") == 1)
        sounds.playSystemSound(device::SystemSounds::vibration);
    if (defaults().integer("NotificationSound") == 1)
        sounds.playSystemSound(device::SystemSounds::notificationSound);
    ui::kit::NotificationBanner::show(kApplicationName, payload.alert, "icon", kBannerSeconds);

    // A missing type counts as code 0 and takes the default branch.
    switch (payload.type ? payload.typeCode() : 0) {
    case 2: {
        defaults().set("Type2", "0");
        const AssociationRequest request{payload.deviceId, payload.requesterId()};
        // One request the poll has raised already is not asked about again, nor one answered.
        if (AssociationRequests::ask(request))
            showPushAlert(payload.alert, kAssociationAlertTag, request);
        // NODeviceID and NOUseID are set even when the request was not asked about again, so later
        // screens see the latest push.
        defaults().set("NODeviceID", payload.deviceId);
        defaults().set("NOUseID", payload.requesterId());
        // An answered request waits for nothing: it gets no row.
        if (AssociationRequests::isAnswered(request))
            break;
        DataManager& manager = DataManager::shareInstance();
        // The pending row records the requester's name and the watch selected in binnumber when
        // the push arrived.
        PendingAssociationRow::file(manager,
                                    PendingAssociationRow::make(manager, request, payload.requesterName(),
                                                                defaults().string("binnumber")));
        break;
    }
    case 9:
        // The watch is no longer the account's, the current one too: it can no longer be chosen,
        // and no screen opened for it later (an alert that asked about it) names it.
        WatchListImport::removeDevice(DataManager::shareInstance(), payload.deviceId);
        // The ids are compared by their leading integer rather than as text. A missing current id
        // reads as an empty string.
        if (!current.empty() && core::leadingInteger(payload.deviceId) ==
                                    core::leadingInteger(current.front().DeviceID.value_or(""))) {
            // Clearing binnumber and saving the signed-out state before posting poptoroot lets the
            // screens that unwind find no current watch.
            defaults().set("binnumber", "");
            screenkit::saveSignedOut(defaults());
            core::NotificationCenter::shared().post("poptoroot", weak_from_this());
        }
        // Each announcement counts as a release, so a PushReimport created before it skips this
        // watch in its reply.
        WatchRelease::announce(payload.deviceId);
        defaults().set("Type9", "0");
        break;
    case 3:
        defaults().set("selectDeviceID", payload.deviceId);
        // A new PushReimport is made for each push. It records the releases counted so far at its
        // creation, and its reply is handled apart from this delegate.
        ServiceActions::getDeviceList().send(std::make_shared<PushReimport>(), kReimportTag);
        defaults().set("Type3", "0");
        break;
    default:
        break;
    }
    // The badge becomes the payload's number, replacing any earlier one, including the 0 set at
    // launch.
    setBadge(payload.badge);
    // The fetch is always reported as bringing no new data.
    if (completion)
        completion(device::BackgroundFetchResult::noData);
}

void AppDelegate::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    std::optional<AssociationRequest> asked;
    // One pass removes the answered alert's entry and any entry whose alert no longer exists,
    // keeping the request of the answered one.
    std::erase_if(associationAlerts_, [&](const auto& standing) {
        const auto alert = standing.first.lock();
        if (alert.get() == &alertView)
            asked = standing.second;
        return !alert || alert.get() == &alertView;
    });
    if (!asked)
        return;
    const AssociationRequest request = *asked;
    // Only button 1, the OK button, opens the answer screen; cancel just drops the request, as
    // does a missing navigation controller.
    if (buttonIndex != 1 || !nav_)
        return;
    // editWatch is stored before the push so the relation screen starts in the answering step.
    defaults().set("editWatch", RelationStep::kAnswerRequest);
    nav_->pushViewController(std::make_shared<EditHeadAndNameViewController>(RelationStep{
                                 RelationStep::kAnswerRequest, WatchArgument::answering(request)}),
                             true);
}

// Handles the device list reply that a type-3 push asked for.
void AppDelegate::PushReimport::WebServiceGetCompleted(WebService& request) {
    const auto reply = net::parseJsonObject(request.soapResults().value_or(""));
    // Anything other than a JSON object whose Code is 1 leaves the store unchanged.
    if (!reply || net::jsonInteger(*reply, "Code") != 1)
        return;
    // Re-imports the watch stored under selectDeviceID, skipping releases announced after this
    // request was made. The head picture is refreshed only when the reply yields a current watch.
    const auto current = WatchListImport::reimportSelectedDevice(
        DataManager::shareInstance(), *reply, defaults().string("selectDeviceID").value_or(""), releasesWhenAsked_);
    if (current)
        core::NotificationCenter::shared().post("changeHeadImage");
}
