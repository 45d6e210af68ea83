#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/ViewController.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

class CenterViewController;
class LeftViewController;
class QRCodeViewController;
class RightViewController;

namespace ui {
class GestureRecognizer;
class ImageView;
class PanGestureRecognizer;
class TapGestureRecognizer;
} // namespace ui

// The signed-in root screen: the home screen as its main view, the left menu beneath it (revealed
// by a pan to the right or by showLeft), and a right menu that is built but never shown. It sits
// in the navigation stack right above the sign-in screen and pushes every screen that the menus
// and the home screen ask for with in-app notifications; poptoroot returns to the sign-in screen.
// Thread: the main thread only; so is its end. Posts from the home screen's poll reach its routes
// on the main thread.
class SideslipViewController : public ui::ViewController,
                               public WebServiceProtocol,
                               public ui::AlertViewDelegate {
public:
    // Request tags.
    static constexpr int kLinkDeviceCheckTag = 0;
    static constexpr int kLinkDeviceTag = 3;
    static constexpr int kGetDeviceListTag = 5;

    // Builds and loads the container (its loading runs inside, as does the loading of the three
    // screens' views).
    static std::shared_ptr<SideslipViewController> initWithLeftViewAndMainViewAndRightViewAndBackgroundImage(
        std::shared_ptr<LeftViewController> left, std::shared_ptr<CenterViewController> main,
        std::shared_ptr<RightViewController> right, ui::ImagePtr backgroundImage);
    // The container as every creator builds it: new menus and home screen, no background image,
    // speedf 0.5, the tap recogniser enabled.
    static std::shared_ptr<SideslipViewController> makeSignedIn();

    SideslipViewController();
    ~SideslipViewController() override;

    double speedf() const { return speedf_; }
    void setSpeedf(double speedf) { speedf_ = speedf; }
    double scalef() const { return scalef_; }
    ui::TapGestureRecognizer& sideslipTapGes() { return *sideslipTapGes_; }
    ui::PanGestureRecognizer& pan() { return *pan_; }

    const std::shared_ptr<LeftViewController>& leftControl() const { return leftControl_; }
    const std::shared_ptr<CenterViewController>& mainControl() const { return mainControl_; }
    const std::shared_ptr<RightViewController>& righControl() const { return righControl_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void showLeftView();
    void showMainView();
    void handlePan(ui::GestureRecognizer& recognizer);
    void handeTap(ui::GestureRecognizer& recognizer);

    // Routing.
    void poptoroot();
    void TelPhone();
    void getDeviceList();
    void showAddView();

    void WebServiceGetCompleted(WebService& request) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;

private:
    void observeRoutes();
    void push(const std::shared_ptr<ui::ViewController>& screen);
    // The scanner whose code was sent leaves once it is on top again; a screen over it stays.
    void closeScanner();
    void storeNewWatches(const nlohmann::json& reply);
    void showNamePrompt();
    void closeLayout();
    // While the menu is open the home screen is only a place to tap to close it: a cover over its
    // controls takes the touches, and the container's recognisers on the home screen see them.
    void coverHomeScreen();
    void uncoverHomeScreen();

    std::shared_ptr<LeftViewController> leftControl_;
    std::shared_ptr<CenterViewController> mainControl_;
    std::shared_ptr<RightViewController> righControl_;
    std::shared_ptr<ui::ImageView> backgroundView_;
    double speedf_ = 0.5;
    double scalef_ = 0;
    std::shared_ptr<ui::PanGestureRecognizer> pan_;
    std::shared_ptr<ui::TapGestureRecognizer> sideslipTapGes_;
    std::shared_ptr<ui::View> homeCover_;
    std::optional<DeviceModel> deviceModel_;
    std::weak_ptr<QRCodeViewController> vc_;
    std::shared_ptr<ui::AlertView> alertView_;
    ui::MainThreadObservers observers_;
};
