/*
 * Root container of the signed-in home. It holds the left menu, the home (center) screen and the
 * right menu. It slides and shrinks the home view under pan and tap gestures to show the left
 * menu, and it pushes screens when in-app notifications ask for them. Menu state is mirrored in
 * the settings keys showLeft and showRight. It also runs the add-watch flow (scan, binding check,
 * name prompt), sorts the service's replies by request tag and Code, and on load fetches the
 * device list and stores the watches it does not yet hold.
 */
#include "shell/SideslipViewController.h"

#include "account/BindingCheck.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "account/RelationStep.h"
#include "account/WatchListImport.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/device/UrlOpener.h"
#include "platform/net/Json.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/kit/Toast.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "shell/CenterViewController.h"
#include "shell/LeftViewController.h"
#include "shell/RightViewController.h"
#include "shell/ScreenRoutes.h"
#include "store/DataManager.h"

namespace {

// The open left-menu layout: the home view at 0.8 scale, centred at x 380 and at half the screen's
// height.
constexpr double kOpenScale = 0.8;
constexpr double kOpenCenterX = 380;
// The vertical offset given to every toast shown here.
constexpr double kToastOffset = 50;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

} // namespace

SideslipViewController::SideslipViewController() = default;

SideslipViewController::~SideslipViewController() = default;

std::shared_ptr<SideslipViewController>
SideslipViewController::initWithLeftViewAndMainViewAndRightViewAndBackgroundImage(
    std::shared_ptr<LeftViewController> left, std::shared_ptr<CenterViewController> main,
    std::shared_ptr<RightViewController> right, ui::ImagePtr backgroundImage) {
    auto container = std::make_shared<SideslipViewController>();
    // The pan speed factor: each point of finger travel moves the home view half a point.
    container->speedf_ = 0.5;
    container->leftControl_ = std::move(left);
    container->mainControl_ = std::move(main);
    container->righControl_ = std::move(right);

    // The first use of the container's view: its loading runs here.
    container->backgroundView_ = std::make_shared<ui::ImageView>(std::move(backgroundImage));
    // The background is added first, so the menu and the home view added later lie above it.
    container->backgroundView_->setFrame(ui::Screen::shared().bounds());
    container->view()->addSubview(container->backgroundView_);

    const ui::View::Ptr& mainView = container->mainControl_->view();
    container->pan_ = std::make_shared<ui::PanGestureRecognizer>();
    // Both recognizers sit on the home view, so only touches on the home view reach them.
    container->pan_->addTarget(container, &SideslipViewController::handlePan);
    mainView->addGestureRecognizer(container->pan_);
    container->sideslipTapGes_ = std::make_shared<ui::TapGestureRecognizer>();
    container->sideslipTapGes_->setNumberOfTapsRequired(1);
    container->sideslipTapGes_->addTarget(container, &SideslipViewController::handeTap);
    mainView->addGestureRecognizer(container->sideslipTapGes_);

    container->leftControl_->view()->setHidden(true);
    // The right menu's view is hidden and is never added as a subview here.
    container->righControl_->view()->setHidden(true);

    // The left menu goes in before the home view, so the home view covers it and the menu shows
    // only where the home view has moved aside.
    const ui::Rect frame = container->view()->frame();
    container->leftControl_->view()->setFrame(frame);
    container->view()->addSubview(container->leftControl_->view());
    mainView->setFrame(frame);
    container->view()->addSubview(mainView);
    return container;
}

std::shared_ptr<SideslipViewController> SideslipViewController::makeSignedIn() {
    auto container = initWithLeftViewAndMainViewAndRightViewAndBackgroundImage(
        std::make_shared<LeftViewController>(), std::make_shared<CenterViewController>(),
        std::make_shared<RightViewController>(), nullptr);
    container->setSpeedf(0.5);
    container->sideslipTapGes().setEnabled(true);
    return container;
}

void SideslipViewController::viewDidLoad() {
    // Both menus start recorded as closed.
    defaults().set("showRight", "0");
    defaults().set("showLeft", "0");
    const std::vector<DeviceModel> current =
        DataManager::shareInstance().isSelect(defaults().string("binnumber"));
    // The first stored watch that matches the saved bind number becomes the current one; if there
    // is none, a poptoroot is posted instead.
    if (!current.empty())
        deviceModel_ = current.front();
    else
        core::NotificationCenter::shared().post("poptoroot", weak_from_this());
    view()->setBackgroundColor(ui::Color::fromRGB255(93, 0, 96));
    observeRoutes();
    getDeviceList();
}

void SideslipViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
        navigation->interactivePopGestureRecognizer().setEnabled(false);
    }
    // Whatever opened the screen the parent comes back from (a menu row, a menu button), the home
    // screen is back in full, so that the next tap reaches the button it lands on, not the menu.
    closeLayout();
    scalef_ = 0;
    defaults().set("showRight", "0");
    defaults().set("showLeft", "0");
}

void SideslipViewController::viewDidAppear(bool) {
    // Acts only when goSowMain is 1 and the system version is below 8; clearing the flag makes it
    // act once.
    if (defaults().integer("goSowMain") == 1 && ui::Device::shared().systemVersionNumber() < 8.0) {
        showMainView();
        scalef_ = 0;
        defaults().set("goSowMain", "0");
    }
}

void SideslipViewController::observeRoutes() {
    // The routes change screens, so they run on the main thread whichever thread posts.
    const auto container = std::static_pointer_cast<SideslipViewController>(shared_from_this());
    // Adapts a handler that needs only the container to the observer signature, which also
    // receives the post.
    const auto observe = [&](const std::string& name, std::function<void(SideslipViewController&)> handler) {
        observers_.observe<SideslipViewController>(
            container, name,
            [handler](SideslipViewController& self, const core::Notification&) { handler(self); });
    };
    for (const ScreenRoute& route : ScreenRoutes::pushed()) {
        // The route is captured by reference; the table is static and its elements stay in place,
        // so the reference outlives the observer.
        observe(route.notification, [&route](SideslipViewController& self) {
            // Opening settings also records the right menu as closed.
            if (route.notification == "showSet")
                defaults().set("showRight", "0");
            // Each post builds a new screen, made for the watch current at the time of the post.
            self.push(route.makeTitled());
        });
    }
    // The home screen's association alert hands the request its OK answers as the post's object: the
    // relation screen answers that one, whatever the poll has written to the settings since.
    observers_.observe<SideslipViewController>(
        container, "showEditHeadAndName", [](SideslipViewController& self, const core::Notification& post) {
            // A post whose object is not an AssociationRequest pushes nothing.
            if (const auto* request = std::any_cast<AssociationRequest>(&post.object))
                self.push(std::make_shared<EditHeadAndNameViewController>(
                    RelationStep{RelationStep::kAnswerRequest, WatchArgument::answering(*request)}));
        });
    observe("showLeft", [](SideslipViewController& self) { self.showLeftView(); });
    observe("showAddView", [](SideslipViewController& self) { self.showAddView(); });
    observe("showTelPhone", [](SideslipViewController& self) { self.TelPhone(); });
    observe("poptoroot", [](SideslipViewController& self) { self.poptoroot(); });
}

void SideslipViewController::push(const std::shared_ptr<ui::ViewController>& screen) {
    // Without a navigation controller the screen is dropped.
    if (const auto navigation = navigationController())
        navigation->pushViewController(screen, true);
}

void SideslipViewController::closeScanner() {
    // vc_ is weak, so a scanner that has already ended leaves nothing to close.
    if (const auto scanner = vc_.lock())
        scanner->closeOnTop();
}

// Geometry and gestures.

void SideslipViewController::handlePan(ui::GestureRecognizer& recognizer) {
    auto& panRecognizer = static_cast<ui::PanGestureRecognizer&>(recognizer);
    const ui::View::Ptr& mainView = mainControl_->view();
    // scalef_ adds up the horizontal travel times speedf_. The translation is reset only while the
    // home view's x is 0 or more, so there each tx is the step since the last call.
    const double tx = panRecognizer.translationInView(view().get()).x;
    scalef_ += tx * speedf_;
    if (mainView->frame().x() >= 0) {
        const ui::Point center = mainView->center();
        mainView->setCenter({center.x + tx * speedf_, center.y});
        // The scale shrinks as the travel grows: a scalef_ of 100 gives a scale of 0.9.
        const double scale = 1 - scalef_ / 1000;
        mainView->setTransform(ui::AffineTransform::scale(scale, scale));
        panRecognizer.setTranslation({0, 0}, view().get());
        leftControl_->view()->setHidden(false);
    } else {
        // Once the home view's left edge is past 0 to the left, the menu is hidden and the view is
        // not moved.
        leftControl_->view()->setHidden(true);
    }
    righControl_->view()->setHidden(true);

    if (recognizer.state() != ui::GestureRecognizer::State::Ended)
        return;
    // With speedf_ at 0.5, a net travel above 2.5 opens the menu. A travel below -50 resets the
    // frame without animation. Anything in between animates closed.
    if (scalef_ > 5 * speedf_) {
        showLeftView();
    } else if (scalef_ < -100 * speedf_) {
        const ui::Rect bounds = view()->frame();
        mainView->setFrame({0, 0, bounds.width(), bounds.height()});
        uncoverHomeScreen();
        scalef_ = 0;
    } else {
        showMainView();
        scalef_ = 0;
    }
}

void SideslipViewController::showLeftView() {
    // Only the view changes are animated; the cover and the setting take effect at once.
    ui::View::animate(ui::View::kDefaultAnimationDuration, [this] {
        righControl_->view()->setHidden(true);
        leftControl_->view()->setHidden(false);
        const ui::View::Ptr& mainView = mainControl_->view();
        mainView->setTransform(ui::AffineTransform::scale(kOpenScale, kOpenScale));
        mainView->setCenter({kOpenCenterX, ui::Screen::shared().bounds().height() / 2});
    });
    // While the menu is open, the cover lies over the shrunken home screen, so taps there reach
    // none of its buttons.
    coverHomeScreen();
    defaults().set("showLeft", "1");
}

void SideslipViewController::showMainView() {
    ui::View::animate(ui::View::kDefaultAnimationDuration, [this] { closeLayout(); });
    defaults().set("showRight", "0");
    defaults().set("showLeft", "0");
}

void SideslipViewController::handeTap(ui::GestureRecognizer& recognizer) {
    // Only a finished tap closes the menu.
    if (recognizer.state() != ui::GestureRecognizer::State::Ended)
        return;
    ui::View::animate(ui::View::kDefaultAnimationDuration, [this] { closeLayout(); });
    scalef_ = 0;
    defaults().set("showRight", "0");
    defaults().set("showLeft", "0");
}

void SideslipViewController::closeLayout() {
    const ui::View::Ptr& mainView = mainControl_->view();
    const ui::Rect bounds = view()->frame();
    // The transform is reset before the frame is set, because under a scale the frame is read in
    // transformed terms.
    mainView->setTransform(ui::AffineTransform::identity());
    mainView->setFrame({0, 0, bounds.width(), bounds.height()});
    uncoverHomeScreen();
}

void SideslipViewController::coverHomeScreen() {
    const ui::View::Ptr& mainView = mainControl_->view();
    // The cover is built once and reused. Its autoresizing mask keeps it covering the home view if
    // that view resizes.
    if (!homeCover_) {
        homeCover_ = std::make_shared<ui::View>();
        homeCover_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    }
    homeCover_->setFrame(mainView->bounds());
    // Above whatever the home screen added since it was last covered.
    mainView->addSubview(homeCover_);
}

void SideslipViewController::uncoverHomeScreen() {
    if (homeCover_)
        homeCover_->removeFromSuperview();
}

// Routing.

void SideslipViewController::poptoroot() {
    const auto navigation = navigationController();
    if (!navigation)
        return;
    // Back at sign-in this home screen is done with: a later sign-in builds a new one with a poll of
    // its own.
    if (navigation->popToFirst<LoginViewController>(true))
        mainControl_->threadExit();
}

void SideslipViewController::TelPhone() {
    const std::vector<DeviceModel> current =
        DataManager::shareInstance().isSelect(defaults().string("binnumber"));
    if (current.empty())
        return;
    const DeviceModel& watch = current.front();
    // A telType other than 0 dials PhoneCornet; otherwise PhoneNumber is dialled. A missing number
    // dials "tel:" alone.
    const auto number = defaults().integer("telType") != 0 ? watch.PhoneCornet : watch.PhoneNumber;
    device::UrlOpener::shared().openURL("tel:" + number.value_or(""));
}

void SideslipViewController::getDeviceList() {
    // The reply returns to WebServiceGetCompleted under kGetDeviceListTag.
    ServiceActions::getDeviceList().send(std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()),
                                         kGetDeviceListTag);
}

void SideslipViewController::showAddView() {
    // This flag is set before the scan and set again when the check succeeds.
    defaults().set("editWatch", 1);
    std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
    QRCodeViewController::openFrom(
        *this, core::localized("scans"), RelationStep::kBindFurtherWatch,
        [weakSelf](QRCodeViewController& reporter, const std::string& text) {
            const auto self = std::static_pointer_cast<SideslipViewController>(weakSelf.lock());
            if (!self)
                return;
            // The scanner is kept weakly so that a later reply can close it.
            self->vc_ = std::static_pointer_cast<QRCodeViewController>(reporter.shared_from_this());
            // The scanned text is checked under kLinkDeviceCheckTag: Code 1 opens the relation
            // screen, and Code 2 asks for a name.
            BindingCheck::sendScanned(text, std::dynamic_pointer_cast<WebServiceProtocol>(self), kLinkDeviceCheckTag);
        });
}

void SideslipViewController::showNamePrompt() {
    // The prompt is kept so that the delegate callback can tell it apart from other alerts.
    alertView_ = BindingCheck::showNamePrompt(std::dynamic_pointer_cast<ui::AlertViewDelegate>(shared_from_this()));
}

void SideslipViewController::alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) {
    // Only the kept prompt's button 1 sends the named watch.
    if (&alertView != alertView_.get() || buttonIndex != 1)
        return;
    BindingCheck::sendNamedWatch(alertView, ServiceActions::LanguageSource::Phone, std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()),
                                 kLinkDeviceTag);
}

void SideslipViewController::WebServiceGetCompleted(WebService& request) {
    // A reply that is not a JSON object is dropped, and no toast is shown.
    const auto reply = net::parseJsonObject(request.soapResults().value_or(""));
    if (!reply)
        return;
    const auto tag = request.tag();
    const long long code = net::jsonInteger(*reply, "Code");
    // Code 0 for any tag shows the abnormal-login toast and posts poptoroot.
    switch (code) {
    case 0:
        ui::kit::Toast::show(core::localized("abnormal_login"), 3.0, kToastOffset);
        core::NotificationCenter::shared().post("poptoroot", weak_from_this());
        break;
    case 1:
        // Code 1 means something different for each tag: a passed check opens the relation step,
        // and a device list stores the new watches.
        if (tag == kLinkDeviceCheckTag) {
            defaults().set("editWatch", 1);
            BindingCheck::openRelationScreen(*this, *reply, RelationStep::kBindFurtherWatch);
        } else if (tag == kGetDeviceListTag) {
            storeNewWatches(*reply);
        }
        break;
    case 2:
        showNamePrompt();
        break;
    case 3:
    case 4:
        // Codes 3 and 4 are refusals, passed by their code to BindingCheck; both then close the
        // scanner.
        BindingCheck::toastRefusal(code);
        closeScanner();
        break;
    case 5:
        closeScanner();
        break;
    default:
        break;
    }
    // A link request closes the scanner whatever its Code is.
    if (tag == kLinkDeviceTag)
        closeScanner();
    // Every reply except the device list also shows the service's Message as a localisation key.
    if (tag != kGetDeviceListTag)
        ui::kit::Toast::show(core::localized(net::jsonText(*reply, "Message").value_or("")), 2.0,
                             kToastOffset);
}

void SideslipViewController::storeNewWatches(const nlohmann::json& reply) {
    DataManager& manager = DataManager::shareInstance();
    // Entries whose BindNumber is already a favourite are skipped, so only watches not yet held
    // are imported.
    for (const nlohmann::json& entry : WatchListImport::deviceEntries(reply)) {
        if (!manager.isFavourite(net::jsonText(entry, "BindNumber")))
            WatchListImport::importDeviceList(manager, entry);
    }
}
