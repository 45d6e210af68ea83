#pragma once

#include "platform/device/RemoteNotificationsDelegate.h"
#include "platform/ui/AlertView.h"
#include "screenkit/AssociationRequest.h"
#include "screenkit/WatchRelease.h"
#include "service/WebServiceProtocol.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class NavigationController;
class Window;
} // namespace ui

// The application delegate: the launch (settings, store, first screen, exception report, push
// registration, a start from a push) and the pushes that arrive while the application runs.
class AppDelegate : public WebServiceProtocol, // of the exception report, whose answer changes nothing
                    public ui::AlertViewDelegate,
                    public device::RemoteNotificationsDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    static constexpr int kExceptionErrorTag = 0;
    static constexpr int kReimportTag = 4;
    static constexpr int kAssociationAlertTag = 2;
    static constexpr int kBadgeMask = 7; // badge, sound and alert

    // The launch, on the main thread; the payload is the push the application was started from.
    bool applicationDidFinishLaunchingWithOptions(const std::optional<nlohmann::json>& remoteNotification);
    // The end of the run, on the main thread: every thread the screens started is stopped and
    // joined, so that none is left running while the process's objects are destroyed.
    void applicationWillTerminate();

    // The window of the run; a host may give one before the launch, else the launch makes it.
    const std::shared_ptr<ui::Window>& window() const { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }
    const std::shared_ptr<ui::NavigationController>& nav() const { return nav_; }

    void
    applicationDidRegisterUserNotificationSettings(const device::UserNotificationSettings& settings) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::string& token) override;
    void
    applicationDidReceiveRemoteNotificationFetchCompletionHandler(const nlohmann::json& payload,
                                                                  FetchCompletionHandler completion) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

private:
    // The re-import a type-3 push asks for: the releases announced as it left travel with it, so
    // that its reply brings back no watch released meanwhile.
    class PushReimport : public WebServiceProtocol {
    public:
        void WebServiceGetCompleted(WebService& request) override;

    private:
        const std::uint64_t releasesWhenAsked_ = WatchRelease::releasesSoFar();
    };

    void chooseFirstScreen();
    void sendSavedReport();
    void registerForPushes();
    // The push alert of that tag; an association request's alert answers its own request.
    void showPushAlert(const std::string& message, int tag,
                       std::optional<AssociationRequest> request = std::nullopt);
    void setBadge(long long number);

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> nav_;
    // The association request each push alert standing asks about, until it is answered: several may
    // stand at once, one over the other. An alert gone otherwise drops out at the next answer.
    std::vector<std::pair<std::weak_ptr<ui::AlertView>, AssociationRequest>> associationAlerts_;
};
