#include "messages/HelpcontetViewController.h"

#include "platform/core/Configuration.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/NavigationController.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

namespace {
constexpr double kTopInset = 64;
} // namespace

HelpcontetViewController::HelpcontetViewController(WatchArgument watch) : watch_(std::move(watch)) {}

std::string HelpcontetViewController::helpPictureUrl(const DeviceModel& watch) {
    // The picture's words are in the language of the screens; the URL names it, so that a picture
    // kept in the loader's caches is never shown in another language.
    return "http://" + core::Configuration::current().helpPageHost() +
           (watch.DeviceType.value_or("") == "2" ? kK4Picture : kK5Picture) +
           "?language=" + core::Localization::language();
}

void HelpcontetViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    ScreenNavigationBar::apply(*this);
    setAutomaticallyAdjustsScrollViewInsets(false);
    const ui::Rect bounds = view()->bounds();
    webView_ = std::make_shared<ui::WebView>(ui::Rect(0, kTopInset, bounds.width(), bounds.height() - kTopInset));
    webView_->setShowsHorizontalScrollIndicator(false);
    webView_->setContentInset({});
    const auto self = std::static_pointer_cast<HelpcontetViewController>(shared_from_this());
    webView_->setDelegate(self);
    webView_->setWebDelegate(self);
    view()->addSubview(webView_);

    DataManager& store = DataManager::shareInstance();
    const auto watches =
        watch_.bindNumber ? store.isSelect(watch_.bindNumber) : store.isSelectFaWithDevice(watch_.deviceId);
    if (!watches.empty()) {
        model_ = watches.front();
    } else {
        // Posted once the push that shows this page has returned, so the pop never runs inside it.
        core::DispatchQueue::main().async([] { core::NotificationCenter::shared().post("poptoroot"); });
    }
    webView_->loadRequest(helpPictureUrl(model_));
}

void HelpcontetViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

void HelpcontetViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (scrollView.contentOffset().x > 0)
        scrollView.setContentOffset({0, scrollView.contentOffset().y});
}
