/*
 * Builds the settings screen as a fixed, non-scrolling table of five rows with a sign-out button
 * below it, and routes row taps to pushed screens or alerts. viewDidLoad fills the icon and name
 * lists in Row order, and cellForRowAtIndexPath indexes both by row. Sign-out goes through a
 * confirm alert, then the LoginOut request held in signOut_, then the two WebService callbacks;
 * each callback must pass answersSignOut before it calls leaveForSignIn.
 */
#include "messages/APPSetViewController.h"

#include "account/ChangePasswordViewController.h"
#include "messages/APPSetTableViewCell.h"
#include "messages/CacheClearing.h"
#include "messages/HelpcontetViewController.h"
#include "messages/MessageNotiViewController.h"
#include "platform/core/Configuration.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/kit/TwoButtonAlert.h"
#include "screenkit/ServiceReplyConvention.h"
#include "screenkit/SessionEnd.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kToastOffset = 50;
constexpr double kLogoutButtonHeight = 44;

core::UserSettings& defaults() { return core::UserSettings::shared(); }

} // namespace

APPSetViewController::APPSetViewController(WatchArgument helpWatch) : helpWatch_(std::move(helpWatch)) {}

void APPSetViewController::viewDidLoad() {
    defaults().set("showRight", "1");
    defaults().set("showLeft", "0");
    view()->setBackgroundColor(gfx::Color::fromRGB255(240, 240, 240));
    ScreenNavigationBar::apply(*this);
    setAutomaticallyAdjustsScrollViewInsets(false);

    // Both lists must stay in Row order with RowCount entries; at() throws if a row index outruns
    // them.
    iconList_ = {"alerts_icon", "change_password", "clean_cache", "help_icon", "about_icon"};
    for (const char* key : {"msg_notification", "change_pwd", "cache", "Help_str", "app_version"})
        nameList_.push_back(core::localized(key));

    const ui::Rect bounds = view()->bounds();
    // Exactly RowCount rows tall: 5 × 40 = 200 points from y = 64. With scrolling off, every row
    // shows and the table ends at y = 264.
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, kTopInset, bounds.width(), kRowHeight * static_cast<int>(RowCount)));
    tableView_->setRowHeight(kRowHeight);
    tableView_->setScrollEnabled(false);
    // The screen is its own data source and delegate; shared_from_this requires the controller to
    // be owned by a shared_ptr before viewDidLoad runs.
    const auto self = std::static_pointer_cast<APPSetViewController>(shared_from_this());
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    view()->addSubview(tableView_);

    // Placed 40 points below the table's bottom edge, which is y = 304 with these constants, and
    // inset 30 points on each side.
    logoutButton_ = std::make_shared<ui::Button>(
        ui::Rect(30, tableView_->frame().maxY() + 40, bounds.width() - 60, kLogoutButtonHeight));
    logoutButton_->setBackgroundColor(gfx::Color::fromRGB255(230, 80, 70));
    logoutButton_->layer().setCornerRadius(6);
    logoutButton_->setTitleColor(gfx::Color::white());
    logoutButton_->setTitle(core::localized("logout"));
    logoutButton_->addTarget(self, &APPSetViewController::doLogout, ui::ControlEventTouchUpInside);
    view()->addSubview(logoutButton_);
}

void APPSetViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
}

void APPSetViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

int APPSetViewController::numberOfRowsInSection(ui::TableView&, int) { return RowCount; }

std::shared_ptr<ui::TableViewCell> APPSetViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
    // The cast gives null for a reused cell of another class, and a new row cell is made in its
    // place.
    auto cell = std::dynamic_pointer_cast<APPSetTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(APPSetTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<APPSetTableViewCell>();
    const auto row = static_cast<std::size_t>(indexPath.row);
    cell->icon()->setImage(gfx::Image::named(iconList_.at(row)));
    cell->title()->setText(nameList_.at(row));
    return cell;
}

void APPSetViewController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.row) {
    case Notifications:
        pushTitled(std::make_shared<MessageNotiViewController>(), "msg_notification");
        break;
    case ChangePassword:
        pushTitled(std::make_shared<ChangePasswordViewController>(), "change_pwd");
        break;
    case ClearCache:
        confirmClearCache();
        break;
    case Help:
        pushTitled(std::make_shared<HelpcontetViewController>(helpWatch_), "Help_str");
        break;
    case Version:
        showVersion();
        break;
    // RowCount and any other row do nothing.
    default:
        break;
    }
}

void APPSetViewController::pushTitled(const std::shared_ptr<ui::ViewController>& screen, const std::string& titleKey) {
    screen->setTitle(core::localized(titleKey));
    if (const auto navigation = navigationController())
        navigation->pushViewController(screen, true);
}

void APPSetViewController::confirmClearCache() {
    // deviceModelType 1 only changes the wording of the warning; the clearing is the same.
    const bool k4 = defaults().integer("deviceModelType") == 1;
    ui::kit::TwoButtonAlert::show(core::localized("cache"), core::localized(k4 ? "cache_PS_k4" : "cache_PS"),
                                  core::localized("cancel"), core::localized("OK"), {}, [] {
                                      CacheClearing::clear(core::Paths::documents());
                                      ui::kit::Toast::show(core::localized("cache_success"), 2.0, kToastOffset);
                                  });
}

void APPSetViewController::showVersion() {
    // Held in a member so the alert outlives this call.
    versionAlert_ = std::make_shared<ui::AlertView>(
        core::localized("app_version"),
        core::localized("version_no") + " : " + core::Configuration::current().appVersion,
        std::weak_ptr<ui::AlertViewDelegate>(), core::localized("OK"), std::vector<std::string>{});
    versionAlert_->show();
}

void APPSetViewController::doLogout() {
    // Captured weakly so the open alert does not keep the screen alive; if the screen is gone by
    // the time OK is tapped, nothing is sent.
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    ui::kit::TwoButtonAlert::show(core::localized("logout"), core::localized("sure_logout"), core::localized("cancel"),
                                  core::localized("OK"), {}, [weakSelf] {
                                      const auto self = std::static_pointer_cast<APPSetViewController>(weakSelf.lock());
                                      if (!self)
                                          return;
                                      // passType is reset before the request goes out, so it stays
                                      // "0" even when the sign-out fails.
                                      defaults().set("passType", "0");
                                      // signOut_ keeps this request so that the callbacks can
                                      // recognise its outcome.
                                      self->signOut_.await(
                                          ServiceActions::loginOut().send(self, kLoginOutTag));
                                  });
}

bool APPSetViewController::answersSignOut(const WebService& request) {
    // signOut_.take is checked first, so only the awaited sign-out's outcome gets past. Once the
    // screen has no navigation controller, the outcome is ignored.
    return signOut_.take(request) && navigationController() != nullptr;
}

void APPSetViewController::WebServiceGetCompleted(WebService& request) {
    if (!answersSignOut(request))
        return;
    const auto reply = ServiceReply::read(request.soapResults());
    // An unreadable reply changes nothing, and the user stays.
    if (!reply)
        return;
    // Success leaves without a message. Sign-in-invalid shows a 3-second toast and then leaves.
    // Any other code keeps the user here.
    if (reply->code == ServiceReply::kSuccess) {
        leaveForSignIn();
    } else if (reply->code == ServiceReply::kSignInInvalid) {
        ui::kit::Toast::show(core::localized("abnormal_login"), 3.0, kToastOffset);
        leaveForSignIn();
    }
}

void APPSetViewController::WebServiceGetErrorError(WebService& request, const std::string&) {
    // A failed request, time-out included, leaves for sign-in just as success does.
    if (answersSignOut(request))
        leaveForSignIn();
}

void APPSetViewController::leaveForSignIn() {
    // threadExit goes first and carries session_, captured when the screen was built, so only that
    // session's poll is stopped. The settings are saved before the screen changes.
    core::NotificationCenter::shared().post("threadExit", session_);
    defaults().set("loginType", 1);
    defaults().set("goSowMain", "1");
    screenkit::saveSignedOut(defaults());
    returnToSignIn(*this);
}
