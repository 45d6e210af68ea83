/*
 * Lets the user pick a school or home place for a watch on a map, and saves it. The screen shows a
 * pin with a circle, an address label and a save button. Each time it appears it picks what to
 * show from the search handoff, the watch's stored address or the phone's position. Taps pin a new
 * point and ask for its address. The working place lives in user settings and holds what save
 * sends. Save is enabled only while the shown place has an address; a successful save updates the
 * local favourites and closes the screen.
 */
#include "location/PlacePickerViewController.h"

#include "location/AddressLookup.h"
#include "location/AddressText.h"
#include "location/MapControls.h"
#include "location/NearbyPlaceSearch.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/gfx/Image.h"
#include "platform/map/AnnotationView.h"
#include "platform/map/Circle.h"
#include "platform/map/CircleRenderer.h"
#include "platform/map/MapView.h"
#include "platform/map/PointAnnotation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/SentParameter.h"
#include "screenkit/ServiceReplyConvention.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "store/DataManager.h"
#include "widgets/LongTextLabel.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kToastOffset = 50;
constexpr double kSaveToastSeconds = 2;
constexpr double kBarHeight = 50;
constexpr double kControlSide = 40;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

double number(const std::optional<std::string>& text) {
    return core::leadingDouble(text.value_or(""));
}

std::shared_ptr<ui::Button> mapControl(const ui::Rect& frame, const std::string& title) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(gfx::Color::black());
    button->setBackgroundColor(gfx::Color::white(0.9));
    button->layer().setCornerRadius(5);
    return button;
}

} // namespace

std::shared_ptr<WebServiceProtocol> PlacePickerViewController::asDelegate() {
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

void PlacePickerViewController::viewDidLoad() {
    // Weak, so the bar's action does not keep the screen alive.
    ScreenNavigationBar::apply(*this, [weak = weak_from_this()] {
        if (const auto self = std::static_pointer_cast<PlacePickerViewController>(weak.lock()))
            self->setviewinfo();
    });
    const auto self = std::static_pointer_cast<PlacePickerViewController>(shared_from_this());
    rightBtn_ = ScreenNavigationBar::setRightButton(*this, "", [weak = weak_from_this()] {
        if (const auto screen = std::static_pointer_cast<PlacePickerViewController>(weak.lock()))
            screen->showSearch();
    });
    rightBtn_->setFrame({0, 0, ScreenNavigationBar::kBackButtonSide, ScreenNavigationBar::kBackButtonSide});
    rightBtn_->setImage(gfx::Image::named("search_icon"));

    const ui::Rect bounds = view()->bounds();
    const double width = bounds.width();
    // Leaves two bars of 50 points below the map: the address, then the save button.
    mapView_ = std::make_shared<map::MapView>(ui::Rect{0, 0, width, bounds.height() - 2 * kBarHeight});
    mapView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    mapView_->setDelegate(std::static_pointer_cast<map::MapViewDelegate>(self));
    tap_ = std::make_shared<ui::TapGestureRecognizer>();
    tap_->setNumberOfTapsRequired(1);
    tap_->addTarget(self, &PlacePickerViewController::Tap);
    mapView_->addGestureRecognizer(tap_);
    view()->addSubview(mapView_);

    // The controls sit 10 points from the right edge at y 10, 60 and 100. The map-type button
    // starts on the satellite picture, the type its first tap selects.
    mapButton_ = mapControl({width - kControlSide - 10, 10, kControlSide, kControlSide}, "");
    mapButton_->setBackgroundImage(gfx::Image::named("satellite_maps"));
    mapButton_->addTarget(self, &PlacePickerViewController::maoType, ui::ControlEventTouchUpInside);
    zoomInButton_ = mapControl({width - kControlSide - 10, 60, kControlSide, kControlSide}, "+");
    zoomInButton_->addTarget(self, &PlacePickerViewController::Zomm, ui::ControlEventTouchUpInside);
    zoomOutButton_ =
        mapControl({width - kControlSide - 10, 60 + kControlSide, kControlSide, kControlSide}, "-");
    zoomOutButton_->addTarget(self, &PlacePickerViewController::Zemm, ui::ControlEventTouchUpInside);
    for (const auto& control : {mapButton_, zoomInButton_, zoomOutButton_}) {
        control->setAutoresizingMask(ui::FlexibleLeftMargin);
        view()->addSubview(control);
    }

    // The upper of the two bars, directly under the map.
    addressLabel_ = std::make_shared<LongTextLabel>(
        ui::Font::systemFont(14), ui::Rect{10, bounds.height() - 2 * kBarHeight, width - 20, kBarHeight});
    addressLabel_->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleWidth);
    view()->addSubview(addressLabel_);
    saveButton_ = std::make_shared<ui::Button>(
        ui::Rect{15, bounds.height() - kBarHeight + 5, width - 30, kBarHeight - 10});
    saveButton_->setTitle(core::localized("save"));
    saveButton_->setBackgroundColor(ScreenNavigationBar::actionColor());
    saveButton_->setTitleColor(gfx::Color::white());
    // A grey title marks save as off while no place with an address is shown.
    saveButton_->setTitleColor(gfx::Color::fromRGB255(200, 200, 200), ui::ControlStateDisabled);
    saveButton_->layer().setCornerRadius(5);
    saveButton_->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleWidth);
    saveButton_->addTarget(self, &PlacePickerViewController::saveBtn, ui::ControlEventTouchUpInside);
    view()->addSubview(saveButton_);
    watch_.follow(*this);
}

void PlacePickerViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    // showSearch turned the button off, and it comes back on when the picker shows again.
    rightBtn_->setEnabled(true);
    model_ = watch_.record().value_or(DeviceModel{});
    if (ui::Device::shared().systemVersionNumber() >= 9.0)
        mapView_->setShowsScale(true);

    const std::string type = defaults().string(key("MapType")).value_or("0");
    const map::Coordinate picked{defaults().doubleValue(key("MapLa")), defaults().doubleValue(key("MapLo"))};
    const map::Coordinate phoneAtSearch{defaults().doubleValue("mylocationLa"),
                                        defaults().doubleValue("mylocationLo")};
    const std::string storedAddress =
        isSchool() ? model_.SchoolAddress.value_or("") : model_.HomeAddress.value_or("");
    // A listed place comes with its own name, so save is ready without a lookup. forgetLookup
    // stops a lookup still in flight from replacing the name.
    if (type == "1") {
        const std::string name = defaults().string(key("MapNa")).value_or("");
        forgetLookup();
        writeWorkingPlace(picked);
        defaults().set(workingAddressKey(), name);
        showPlace(picked);
        addressLabel_->setText(name);
        setPlaceWithAddress(true);
    } else if (type != "0" && !type.empty()) {
        const map::Coordinate place = type == "2" ? picked : phoneAtSearch;
        writeWorkingPlace(place);
        showPlace(place);
        lookUp(place);
    } else if (!storedAddress.empty()) {
        forgetLookup();
        showPlace({number(isSchool() ? model_.SchoolLat : model_.HomeLat),
                   number(isSchool() ? model_.SchoolLng : model_.HomeLng)});
        addressLabel_->setText(storedAddress);
        setPlaceWithAddress(false);
    } else {
        const map::Coordinate phone{defaults().doubleValue("myLa"), defaults().doubleValue("myLo")};
        showPlace(phone);
        lookUp(phone);
    }
}

void PlacePickerViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    closing_.screenDidAppear(*this);
}

void PlacePickerViewController::writeWorkingPlace(const map::Coordinate& place) {
    defaults().set(workingLatitudeKey(), place.latitude);
    defaults().set(workingLongitudeKey(), place.longitude);
}

// Save's enabled state always follows this flag.
void PlacePickerViewController::setPlaceWithAddress(bool chosen) {
    placeWithAddress_ = chosen;
    saveButton_->setEnabled(chosen);
}

void PlacePickerViewController::pinPlace(const map::Coordinate& place) {
    // Clears everything first, so the map holds at most one pin and one circle.
    mapView_->removeAnnotations(mapView_->annotations());
    mapView_->removeOverlays(mapView_->overlays());
    mapView_->addAnnotation(std::make_shared<map::PointAnnotation>(place));
    mapView_->addOverlay(std::make_shared<map::Circle>(place, kCircleMetres));
}

void PlacePickerViewController::showPlace(const map::Coordinate& place) {
    pinPlace(place);
    // Only searches and appearances recentre the map; a tap leaves it where the user has scrolled.
    mapView_->setRegion({place, {kSpan, kSpan}});
}

// The save waits for an address of this point: a lookup of another point, or none, keeps it off.
void PlacePickerViewController::lookUp(const map::Coordinate& point) {
    coor_ = point;
    lookupAwaited_ = true;
    setPlaceWithAddress(false);
    AddressLookup::send(asDelegate(), point.latitude, point.longitude);
}

void PlacePickerViewController::forgetLookup() {
    lookupAwaited_ = false;
}

bool PlacePickerViewController::answersLastLookup(const WebService& request) const {
    // The request is matched by the text it sent. If the user taps A and then B, A's late reply
    // carries A's lat and is ignored.
    return lookupAwaited_ && sentParameter(request, "lat") == AddressLookup::coordinateText(coor_.latitude) &&
           sentParameter(request, "lng") == AddressLookup::coordinateText(coor_.longitude);
}

void PlacePickerViewController::Tap(ui::GestureRecognizer& tap) {
    // The tap's point in the map view becomes a map coordinate.
    tapAt(mapView_->convertPointToCoordinateFromView(tap.locationInView(mapView_.get()), mapView_.get()));
}

void PlacePickerViewController::tapAt(const map::Coordinate& point) {
    addressLabel_->setText(core::localized("get_location"));
    pinPlace(point);
    lookUp(point);
}

void PlacePickerViewController::showSearch() {
    // Off until the picker shows again, so one tap opens one search.
    rightBtn_->setEnabled(false);
    NearbyPlaceSearch::start(shared_from_this(), watch_.argument(), kind_.picker, kind_.nearbyQuery,
                             kind_.searchTitleKey);
}

void PlacePickerViewController::saveBtn() {
    const auto send = isSchool() ? &ServiceActions::updateDeviceSchool : &ServiceActions::updateDeviceHome;
    // Sends the working place, which changes only when an address arrives or a place is shown,
    // never on a bare tap.
    watch_.send(send(watch_.named(), defaults().string(workingAddressKey()).value_or(""),
                     core::numberText(defaults().doubleValue(workingLatitudeKey())),
                     core::numberText(defaults().doubleValue(workingLongitudeKey()))),
                asDelegate(), kSaveTag);
    // Off until the save's reply or error re-enables it.
    saveButton_->setEnabled(false);
}

void PlacePickerViewController::WebServiceGetCompleted(WebService& request) {
    const bool save = request.tag() == kSaveTag;
    // A tap since the save waits for its address before anything is saved again.
    if (save)
        saveButton_->setEnabled(placeWithAddress_);
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    if (!save) {
        // Only the reply for the point asked last counts, and only while no other place was shown.
        if (!answersLastLookup(request))
            return;
        // Any answer ends the wait, so a failed lookup leaves save off until another one succeeds.
        forgetLookup();
        if (reply->code == ServiceReply::kSuccess) {
            const std::string address = formatAddressText(reply->object);
            addressLabel_->setText(address);
            defaults().set(workingAddressKey(), address);
            // The tapped point becomes the working place only once its address is known.
            writeWorkingPlace(coor_);
            setPlaceWithAddress(true);
        } else if (reply->code == ServiceReply::kSignInInvalid) {
            ui::kit::Toast::show(core::localized("select_right_location"), kind_.lookupFailureSeconds,
                                 kToastOffset);
        }
        return;
    }
    if (reply->code == ServiceReply::kSuccess) {
        DataManager& manager = DataManager::shareInstance();
        const std::string column = isSchool() ? "School" : "Home";
        // Stores exactly the values that were sent, read back from the request, under this watch's
        // bind number.
        for (const char* field : {"Address", "Lat", "Lng"})
            manager.updataSQLAndTypeAndValueAndBindle("favourite_info", column + field,
                                                      sentParameter(request, prefix() + field),
                                                      watch_.bindNumber());
        ui::kit::Toast::show(core::localized("edit_suc"), kSaveToastSeconds, kToastOffset);
        closing_.pop(*this);
    } else if (reply->code == ServiceReply::kSignInInvalid) {
        // On a save, kSignInInvalid goes to the shared reply handling rather than a toast.
        serviceReplyConvention(request, *this, {});
    } else {
        ui::kit::Toast::show(core::localized("edit_fail"), kind_.saveFailureSeconds, kToastOffset);
    }
}

// A lookup that errors changes nothing, so save stays off.
void PlacePickerViewController::WebServiceGetErrorError(WebService& request, const std::string&) {
    if (request.tag() == kSaveTag)
        saveButton_->setEnabled(placeWithAddress_);
}

void PlacePickerViewController::Zomm() {
    MapControls::halveSpan(*mapView_);
}

void PlacePickerViewController::Zemm() {
    MapControls::doubleSpan(*mapView_);
}

void PlacePickerViewController::maoType() {
    MapControls::switchMapType(*mapView_, *mapButton_);
}

// 1 for satellite; 0 otherwise, including before the map exists.
int PlacePickerViewController::mapType() const {
    return mapView_ && mapView_->mapType() == map::MapType::satellite ? 1 : 0;
}

void PlacePickerViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

std::shared_ptr<map::AnnotationView>
PlacePickerViewController::mapViewViewForAnnotation(map::MapView& mapView,
                                                    const std::shared_ptr<map::Annotation>& annotation) {
    // A reused view is taken when one is free; otherwise the kind's makePin builds one.
    auto view = mapView.dequeueReusableAnnotationViewWithIdentifier(kind_.pinIdentifier);
    if (!view)
        view = kind_.makePin(annotation, kind_.pinIdentifier);
    view->setAnnotation(annotation);
    view->setImage(gfx::Image::named(kind_.pinImage));
    // The pin's tip stands on the place.
    view->setCenterOffset({0, -view->bounds().height() / 2});
    return view;
}

std::shared_ptr<map::OverlayRenderer>
PlacePickerViewController::mapViewViewForOverlay(map::MapView&,
                                                 const std::shared_ptr<map::Overlay>& overlay) {
    const auto circle = std::dynamic_pointer_cast<map::Circle>(overlay);
    // Only circle overlays are drawn here; any other overlay gets no renderer.
    if (!circle)
        return nullptr;
    auto renderer = std::make_shared<map::CircleRenderer>(circle);
    renderer->setFillColor(gfx::Color::fromRGB255(137, 170, 213, 0.2));
    renderer->setStrokeColor(gfx::Color::fromRGB255(117, 161, 220, 0.8));
    renderer->setLineWidth(2);
    return renderer;
}
