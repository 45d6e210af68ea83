#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "screenkit/AwaitedRequest.h"
#include "screenkit/SignInSession.h"
#include "screenkit/WatchArgument.h"
#include "service/WebServiceProtocol.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class AlertView;
class Button;
} // namespace ui

// The application's own settings: notification preferences, password change, clearing the cache,
// help and the version, and the sign-out button. Opened by the root container on showSet.
//
// Signing out ("LoginOut") leaves for the sign-in screen on Code 1, on Code 0 and on a failed request
// alike, and each such leaving first posts threadExit and writes the signed-out settings, so that no
// poll of the old account runs on behind the sign-in screen. Any other Code keeps the user here.
// The sign-out acts once, in the session the screen belongs to: a reply after the request's own
// failure (a service slower than the client's time-out), or after the screen has left the stack by
// another road (the parent may be signed in again by then), does nothing, and the threadExit names
// the session whose poll it stops. Main thread only.
class APPSetViewController : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate,
                             public WebServiceProtocol {
public:
    static constexpr double kRowHeight = 40;
    static constexpr double kTopInset = 64;
    static constexpr int kLoginOutTag = 0;

    enum Row { Notifications = 0, ChangePassword, ClearCache, Help, Version, RowCount };

    // The watch whose family's help the help row shows: the current one when the settings open.
    explicit APPSetViewController(WatchArgument helpWatch);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setviewinfo();
    void doLogout();

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void WebServiceGetCompleted(WebService& request) override;
    void WebServiceGetErrorError(WebService& request, const std::string& error) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& logoutButton() const { return logoutButton_; }

private:
    void confirmClearCache();
    void showVersion();
    void pushTitled(const std::shared_ptr<ui::ViewController>& screen, const std::string& titleKey);
    // threadExit, the signed-out settings, then the sign-in screen.
    void leaveForSignIn();
    // Whether the outcome is the sign-out's, which the screen still waits on in its stack.
    bool answersSignOut(const WebService& request);

    WatchArgument helpWatch_;
    screenkit::SignInSession::Id session_ = screenkit::SignInSession::current();
    AwaitedRequest signOut_;
    std::vector<std::string> iconList_;
    std::vector<std::string> nameList_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> logoutButton_;
    std::shared_ptr<ui::AlertView> versionAlert_;
};
