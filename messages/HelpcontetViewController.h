#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/images/WebView.h"
#include "screenkit/WatchArgument.h"
#include "store/DeviceModel.h"

#include <memory>
#include <string>

// The help page: the help picture of the family of the watch its opener hands it, as the store holds
// that watch when the page loads ("/download/k4_app_help.jpg" for a DeviceType "2" watch, else
// "/download/k5_app_help.jpg") in the language of the screens (the query value "language": "en",
// "zh-Hans" or "zh-Hant") from the help-page server (the configuration's helpPageServer; by default
// the file server's host on the protocol's default port), scrolling up and down only. Without that
// watch in the store it asks for the sign-in screen (poptoroot) once its own push is over, and shows
// the k5 picture meanwhile. Opened by the application settings, which hand it the watch they were
// opened for. It asks the service nothing about the watch. Main thread only.
class HelpcontetViewController : public ui::ViewController,
                                 public ui::ScrollViewDelegate,
                                 public ui::WebViewDelegate {
public:
    static constexpr const char* kK4Picture = "/download/k4_app_help.jpg";
    static constexpr const char* kK5Picture = "/download/k5_app_help.jpg";

    explicit HelpcontetViewController(WatchArgument watch);

    void viewDidLoad() override;
    void setviewinfo();

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    const std::shared_ptr<ui::WebView>& webView() const { return webView_; }
    // The URL of the help picture for the watch, in the language of the tables.
    static std::string helpPictureUrl(const DeviceModel& watch);

private:
    WatchArgument watch_;
    DeviceModel model_;
    std::shared_ptr<ui::WebView> webView_;
};
