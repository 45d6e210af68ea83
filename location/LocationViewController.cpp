/*
 * Shows an alarm's position from user settings as a pin on a map, with its address and time in a
 * label along the bottom. viewDidLoad builds the map, the label and the control column, and sets
 * up the removable map. Each viewWillAppear puts the map back and reloads the watch's record and
 * first stored location. getLocation then re-centres the map, re-pins it and sends the address
 * lookup, whose reply WebServiceGetCompleted writes into the label. The map is taken out again
 * when the screen goes away, and viewDidLoad must run before the appearance calls because they use
 * removableMap_.
 */
#include "location/LocationViewController.h"

#include "location/AddressLookup.h"
#include "location/AddressText.h"
#include "location/MapControls.h"
#include "location/WatchAnnotationView.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/map/MapView.h"
#include "platform/map/PointAnnotation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/WebService.h"
#include "store/DataManager.h"
#include "widgets/LongTextLabel.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// Height of the address strip at the bottom; the map takes the view's height minus this, e.g. a
// 600-point view gives a 540-point map.
constexpr double kLabelHeight = 60;

} // namespace

// The content starts below the navigation bar (read before the view loads).
LocationViewController::LocationViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {
    setEdgesForExtendedLayout(ui::RectEdgeNone);
}

LocationViewController::~LocationViewController() = default;

void LocationViewController::viewDidLoad() {
    const ui::Rect area = view()->bounds();
    view()->setBackgroundColor(ui::Color::white());
    mapVIew_ = std::make_shared<map::MapView>(ui::Rect{0, 0, area.width(), area.height() - kLabelHeight});
    mapVIew_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view()->addSubview(mapVIew_);
    addressLabel_ =
        std::make_shared<LongTextLabel>(ui::Font::systemFont(14), ui::Rect{10, area.height() - kLabelHeight,
                                                                           area.width() - 20, kLabelHeight});
    addressLabel_->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleWidth);
    view()->addSubview(addressLabel_);
    const MapControls::Column controls = MapControls::addColumn(*view());
    mapTypeButton_ = controls.mapType;
    zoomInButton_ = controls.zoomIn;
    zoomOutButton_ = controls.zoomOut;
    const auto self = std::static_pointer_cast<LocationViewController>(shared_from_this());
    mapTypeButton_->addTarget(self, &LocationViewController::mapTypeAction, ui::ControlEventTouchUpInside);
    // zoomOut is the action that halves the span, so the "+" button carries it.
    zoomInButton_->addTarget(self, &LocationViewController::zoomOut, ui::ControlEventTouchUpInside);
    zoomOutButton_->addTarget(self, &LocationViewController::zoomIn, ui::ControlEventTouchUpInside);

    addressLabel_->setText(core::localized("get_location_b"));
    // The bar's action holds only a weak pointer, so it keeps no screen alive and does nothing
    // once the screen is gone.
    ScreenNavigationBar::apply(*this, [weak = std::weak_ptr<LocationViewController>(self)] {
        if (const auto screen = weak.lock())
            screen->setviewinfo();
    });
    const auto delegate = std::dynamic_pointer_cast<map::MapViewDelegate>(shared_from_this());
    MapControls::setUp(*mapVIew_, delegate);
    removableMap_.emplace(mapVIew_, delegate);
    watch_.follow(*this);
}

void LocationViewController::viewWillAppear(bool) {
    removableMap_->putBack();
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    ScreenNavigationBar::tint(*this);
    // Without a record the screen uses a default model and skips the store query, so
    // locationModel_ ends empty and getLocation treats the type as 0.
    const auto record = watch_.record();
    deviceModel_ = record.value_or(DeviceModel{});
    const auto locations = record ? DataManager::shareInstance().isSelectLocationTable(deviceModel_.DeviceID)
                                  : std::vector<LocationModel>{};
    locationModel_ = locations.empty() ? std::nullopt : std::optional<LocationModel>(locations.front());
    getLocation();
}

void LocationViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

void LocationViewController::viewWillDisappear(bool) {
    removableMap_->takeOut();
}

void LocationViewController::viewDidDisappear(bool) {
    removableMap_->takeOut();
}

void LocationViewController::getLocation() {
    // MapLat and MapLng are read as numbers for the pin and the region, and again as strings for
    // the address lookup; a missing MapTime becomes an empty time text.
    locationCar_ = {defaults().doubleValue("MapLat"), defaults().doubleValue("MapLng")};
    severTimer_ = defaults().string("MapTime").value_or("");
    mapVIew_->setRegion({locationCar_, {kSpan, kSpan}});
    // One pin: an earlier appearance's goes.
    mapVIew_->removeAnnotations(mapVIew_->annotations());
    const auto pin = std::make_shared<map::PointAnnotation>(locationCar_);
    mapVIew_->addAnnotation(pin);
    // Type 0, which is also used when no location is stored, removes the pin just added. Types
    // outside 1 to 3 write the no-data text, e.g. type 4 keeps the pin but shows that text.
    const long long type =
        locationModel_ ? core::leadingInteger(locationModel_->LocationType.value_or("")) : 0;
    if (type == 0)
        mapVIew_->removeAnnotation(pin);
    // The lookup is sent whatever the type, so its reply can later replace the no-data text in the
    // label.
    AddressLookup::send(std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this()),
                        defaults().string("MapLat"), defaults().string("MapLng"));
    if (type < 1 || type > 3)
        addressLabel_->setText(core::localized("Temporarily_no_data"));
}

void LocationViewController::WebServiceGetCompleted(WebService& request) {
    // Replies to other requests are ignored. A success shows the formatted address and a failure
    // shows the localized failure text, both followed by the alarm time read in getLocation.
    if (request.tag() != AddressLookup::kTag)
        return;
    serviceReplyConvention(
        request, *this,
        [this](const ServiceReply& reply) {
            addressLabel_->setText(formatAddressText(reply.object) + " " + severTimer_);
        },
        [this](const ServiceReply&) {
            addressLabel_->setText(core::localized("failed_to_get_the_location_information") + " " +
                                   severTimer_);
        });
}

std::shared_ptr<map::AnnotationView>
LocationViewController::mapViewViewForAnnotation(map::MapView& mapView,
                                                 const std::shared_ptr<map::Annotation>& annotation) {
    return WatchAnnotationView::forAnnotation(mapView, annotation, kReuseIdentifier);
}

void LocationViewController::mapTypeAction() {
    MapControls::switchMapType(*mapVIew_, *mapTypeButton_);
}

void LocationViewController::zoomOut() {
    MapControls::halveSpan(*mapVIew_);
}

void LocationViewController::zoomIn() {
    MapControls::doubleSpan(*mapVIew_);
}

void LocationViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}
