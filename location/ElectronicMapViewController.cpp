/*
 * Edits one geofence of a watch on a map: the centre is set by tapping the map or by a place from
 * the place search, and the radius comes from a slider of 50 to 100 steps of 10 metres.
 * viewDidLoad builds the map, the radius row, the bottom buttons and a hidden panel holding the
 * name field and three switches. viewWillAppear runs on every appearance and reads the user
 * settings "addOrEdit", "eleType" and "eleMapType" to choose the centre, radius and switches. The
 * OK button on the panel sends a save and the delete button sends a deletion. sending_ and
 * closing_ block further requests until a reply arrives, and after a success closing_ returns to
 * the list.
 */
#include "location/ElectronicMapViewController.h"

#include "location/ElectronicViewController.h"
#include "location/MapControls.h"
#include "location/MapPickHandoff.h"
#include "location/NearbyPlaceSearch.h"
#include "location/WatchAnnotationView.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/gfx/Image.h"
#include "platform/map/Circle.h"
#include "platform/map/CircleRenderer.h"
#include "platform/map/MapView.h"
#include "platform/map/PointAnnotation.h"
#include "platform/map/UserLocation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/kit/Toast.h"
#include "service/ServiceActions.h"
#include "service/ServiceReply.h"
#include "service/WebService.h"
#include "store/DataManager.h"
#include "widgets/ScreenNavigationBar.h"

#include <cmath>

namespace {

constexpr double kToastOffset = 50;
constexpr double kToastSeconds = 2;
constexpr double kNewFenceMetres = 500;
constexpr double kBarHeight = 44;
constexpr double kControlSide = 40;
constexpr double kPanelRow = 36;

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// Truncation makes any point with both latitude and longitude between -1 and 1 count as unset, for
// example (0.7, -0.3), not only (0, 0).
bool hasNoPosition(const map::Coordinate& place) {
    return std::trunc(place.latitude) == 0 && std::trunc(place.longitude) == 0;
}

// Reads the position stored under "mylocationLa" and "mylocationLo". This is the fallback centre
// for the edit path of viewWillAppear.
map::Coordinate phoneAtSearch() {
    return {defaults().doubleValue("mylocationLa"), defaults().doubleValue("mylocationLo")};
}

std::shared_ptr<ui::Button> button(const ui::Rect& frame, const std::string& title) {
    auto made = std::make_shared<ui::Button>(frame);
    made->setTitle(title);
    made->setBackgroundColor(ScreenNavigationBar::actionColor());
    made->setTitleColor(gfx::Color::white());
    made->setTitleColor(gfx::Color::fromRGB255(200, 200, 200), ui::ControlStateDisabled);
    made->layer().setCornerRadius(5);
    return made;
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const std::string& key) {
    auto made = std::make_shared<ui::Label>(frame);
    made->setText(core::localized(key));
    made->setFont(ui::Font::systemFont(14));
    return made;
}

} // namespace

std::shared_ptr<WebServiceProtocol> ElectronicMapViewController::asDelegate() {
    // Needs the controller to be owned by a shared_ptr, because shared_from_this fails otherwise.
    return std::dynamic_pointer_cast<WebServiceProtocol>(shared_from_this());
}

// Only a JSON object counts as a record. When adding, setDic is never called, so this is empty and
// dele does nothing.
std::optional<GeoFenceRecord> ElectronicMapViewController::record() const {
    if (!dic_.is_object())
        return std::nullopt;
    return GeoFenceRecord{dic_};
}

void ElectronicMapViewController::viewDidLoad() {
    watch_.follow(*this);
    // Only the first stored position of the watch is used. It becomes the fallback centre for a
    // new fence.
    const auto positions = DataManager::shareInstance().isSelectLocationTable(watch_.deviceId());
    if (!positions.empty())
        watchPosition_ = {core::leadingDouble(positions.front().Latitude.value_or("")),
                          core::leadingDouble(positions.front().Longitude.value_or(""))};

    // The back action pops this screen through setviewinfo. The weak capture keeps the bar's
    // closure from holding the controller alive.
    ScreenNavigationBar::apply(*this, [weak = weak_from_this()] {
        if (const auto self = std::static_pointer_cast<ElectronicMapViewController>(weak.lock()))
            self->setviewinfo();
    });
    const auto self = std::static_pointer_cast<ElectronicMapViewController>(shared_from_this());
    rightBtn_ = ScreenNavigationBar::setRightButton(*this, "", [weak = weak_from_this()] {
        if (const auto screen = std::static_pointer_cast<ElectronicMapViewController>(weak.lock()))
            screen->showNext();
    });
    rightBtn_->setImage(gfx::Image::named("search_icon"));
    // Any "eleMapType" other than "0" removes the search item from the bar. rightBtn_ itself is
    // kept, and viewWillAppear still enables it.
    if (defaults().string("eleMapType").value_or("0") != "0")
        navigationItem().setRightBarButtonItem(nullptr);

    const ui::Rect bounds = view()->bounds();
    const double width = bounds.width();
    // The map leaves room for two bars below it: the radius row, then the row with cancel, submit
    // and delete.
    mapView_ = std::make_shared<map::MapView>(ui::Rect{0, 0, width, bounds.height() - 2 * kBarHeight});
    mapView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    mapView_->setDelegate(std::static_pointer_cast<map::MapViewDelegate>(self));
    mapView_->setZoomEnabled(true);
    mapView_->setScrollEnabled(true);
    tap_ = std::make_shared<ui::TapGestureRecognizer>();
    tap_->setNumberOfTapsRequired(1);
    tap_->addTarget(self, &ElectronicMapViewController::Tap);
    mapView_->addGestureRecognizer(tap_);
    view()->addSubview(mapView_);

    zoomInButton_ = button({width - kControlSide - 10, 10, kControlSide, kControlSide}, "+");
    zoomInButton_->addTarget(self, &ElectronicMapViewController::zoomIn, ui::ControlEventTouchUpInside);
    zoomOutButton_ =
        button({width - kControlSide - 10, 10 + kControlSide + 5, kControlSide, kControlSide}, "-");
    zoomOutButton_->addTarget(self, &ElectronicMapViewController::zoomOut, ui::ControlEventTouchUpInside);
    for (const auto& control : {zoomInButton_, zoomOutButton_}) {
        control->setAutoresizingMask(ui::FlexibleLeftMargin);
        view()->addSubview(control);
    }

    const double barTop = bounds.height() - 2 * kBarHeight;
    radiusLabel_ = std::make_shared<ui::Label>(ui::Rect{10, barTop, 110, kBarHeight});
    radiusLabel_->setFont(ui::Font::systemFont(14));
    slider_ = std::make_shared<ui::Slider>(ui::Rect{120, barTop + 7, width - 130, kBarHeight - 14});
    slider_->setRange(kSliderMinimum, kSliderMaximum);
    slider_->addTarget(self, &ElectronicMapViewController::sliderAtion, ui::ControlEventValueChanged);
    const double buttonsTop = bounds.height() - kBarHeight + 5;
    // Three buttons share the width with four 10-point gaps. For a width of 320, each is 93.3
    // wide, placed at x 10, 113.3 and 216.7.
    const double third = (width - 40) / 3;
    cancel_Btn_ = button({10, buttonsTop, third, kBarHeight - 10}, core::localized("cancel"));
    cancel_Btn_->addTarget(self, &ElectronicMapViewController::clean, ui::ControlEventTouchUpInside);
    submit_btn_ = button({20 + third, buttonsTop, third, kBarHeight - 10}, core::localized("submit"));
    submit_btn_->addTarget(self, &ElectronicMapViewController::tijiao, ui::ControlEventTouchUpInside);
    // Delete sits inside its own container so that viewWillAppear can hide it when adding, while
    // the other buttons keep their places.
    delebtn_ = std::make_shared<ui::View>(ui::Rect{30 + 2 * third, buttonsTop, third, kBarHeight - 10});
    del_btn_ = button({0, 0, third, kBarHeight - 10}, core::localized("del"));
    del_btn_->setBackgroundColor(gfx::Color::fromRGB255(220, 80, 70));
    del_btn_->addTarget(self, &ElectronicMapViewController::dele, ui::ControlEventTouchUpInside);
    delebtn_->addSubview(del_btn_);
    for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
             radiusLabel_, slider_, cancel_Btn_, submit_btn_, delebtn_}) {
        part->setAutoresizingMask(ui::FlexibleTopMargin);
        view()->addSubview(part);
    }
    buildPanel();
}

void ElectronicMapViewController::buildPanel() {
    const auto self = std::static_pointer_cast<ElectronicMapViewController>(shared_from_this());
    const double width = view()->bounds().width() - 40;
    // The height fits seven rows: title, name, alarm mode, three switch rows and the button row at
    // 6 rows plus 10, with 20 points of margin.
    bgView_ = std::make_shared<ui::View>(ui::Rect{20, 60, width, 7 * kPanelRow + 20});
    bgView_->setBackgroundColor(gfx::Color::white());
    bgView_->setHidden(true);
    fence_label_ = label({10, 5, width - 20, kPanelRow}, "fence");
    fence_label_->setTextAlignment(ui::TextAlignment::Center);
    fence_name_Label_ = label({10, 5 + kPanelRow, 100, kPanelRow}, "electronic_fence_name");
    nameTextView_ = std::make_shared<ui::TextField>(ui::Rect{110, 8 + kPanelRow, width - 120, kPanelRow - 6});
    nameTextView_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    alarm_mode_Label_ = label({10, 5 + 2 * kPanelRow, width - 20, kPanelRow}, "alarm_mode");
    in_fence_Label_ = label({10, 5 + 3 * kPanelRow, 150, kPanelRow}, "in_fence");
    out_fence_Label_ = label({10, 5 + 4 * kPanelRow, 150, kPanelRow}, "out_fence");
    fence_switch_Label_ = label({10, 5 + 5 * kPanelRow, 150, kPanelRow}, "fence_switch");
    swip1_ = std::make_shared<ui::Switch>(ui::Rect{width - 61, 8 + 3 * kPanelRow, 51, 31});
    swip2_ = std::make_shared<ui::Switch>(ui::Rect{width - 61, 8 + 4 * kPanelRow, 51, 31});
    swip3_ = std::make_shared<ui::Switch>(ui::Rect{width - 61, 8 + 5 * kPanelRow, 51, 31});
    // Two panel buttons with three 10-point gaps between and around them.
    const double half = (width - 30) / 2;
    cancel_btn_ = button({10, 10 + 6 * kPanelRow, half, kPanelRow - 4}, core::localized("cancel"));
    cancel_btn_->addTarget(self, &ElectronicMapViewController::cancelAction, ui::ControlEventTouchUpInside);
    comfire_Btn_ = button({20 + half, 10 + 6 * kPanelRow, half, kPanelRow - 4}, core::localized("OK"));
    comfire_Btn_->addTarget(self, &ElectronicMapViewController::confirmAction, ui::ControlEventTouchUpInside);
    for (const std::shared_ptr<ui::View>& part : std::initializer_list<std::shared_ptr<ui::View>>{
             fence_label_, fence_name_Label_, nameTextView_, alarm_mode_Label_, in_fence_Label_,
             out_fence_Label_, fence_switch_Label_, swip1_, swip2_, swip3_, cancel_btn_, comfire_Btn_})
        bgView_->addSubview(part);
    view()->addSubview(bgView_);
}

void ElectronicMapViewController::viewWillAppear(bool) {
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    ScreenNavigationBar::tint(*this);
    rightBtn_->setEnabled(true);
    // Starts on the watch's position. The branches below re-centre through centreOn.
    mapView_->setRegion({watchPosition_, {kSpan, kSpan}});
    slider_->setRange(kSliderMinimum, kSliderMaximum);
    bgView_->layer().setCornerRadius(10);
    bgView_->layer().setBorderWidth(1);
    bgView_->layer().setBorderColor(gfx::Color::lightGray());
    nameTextView_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(
        std::static_pointer_cast<ElectronicMapViewController>(shared_from_this())));

    // Adding hides delete and clears the name. Editing shows the name the list stored under
    // "genfencenameee".
    const bool adding = defaults().string("addOrEdit").value_or("0") != "0";
    delebtn_->setHidden(adding);
    nameTextView_->setText(adding ? std::string() : defaults().string("genfencenameee").value_or(""));

    // This is the new-fence path, set only by the list's add button. The slider is set to 50,
    // which matches the drawn 500 m circle (50 × 10). All switches are turned on. The centre is
    // the watch's position, or "myLa"/"myLo" when the watch has none.
    if (defaults().string("eleType").value_or("0") != "0") {
        slider_->setValue(kSliderMinimum);
        for (const auto& control : {swip1_, swip2_, swip3_})
            control->setOn(true);
        centreOn(hasNoPosition(watchPosition_)
                     ? map::Coordinate{defaults().doubleValue("myLa"), defaults().doubleValue("myLo")}
                     : watchPosition_);
        replaceCircle(kNewFenceMetres);
        showRadius(static_cast<int>(kNewFenceMetres));
        return;
    }
    // On the edit path without a record (adding, after a search), all three switches are turned
    // off.
    const auto fence = record();
    swip1_->setOn(fence && fence->entryNotZero());
    swip2_->setOn(fence && fence->exitNotZero());
    swip3_->setOn(fence && fence->enableNotZero());
    // With "0", a stored fence centre is used when it exists. With "1" or "2", the place the
    // search left under "eleMapLa"/"eleMapLo" is used. Otherwise, and whenever the chosen point
    // counts as unset, the centre is phoneAtSearch.
    const std::string picked = defaults().string("eleMapType").value_or("0");
    map::Coordinate centre = phoneAtSearch();
    if (picked == "0") {
        if (fence) {
            const map::Coordinate stored{core::leadingDouble(fence->lat()),
                                         core::leadingDouble(fence->lng())};
            if (!hasNoPosition(stored))
                centre = stored;
        }
    } else if (picked == "1" || picked == "2") {
        const map::Coordinate chosen{defaults().doubleValue("eleMapLa"), defaults().doubleValue("eleMapLo")};
        if (!hasNoPosition(chosen))
            centre = chosen;
    }
    centreOn(centre);
    const long long radii = fence ? core::leadingInteger(fence->radii()) : 0;
    // Integer division gives slider steps: a stored radius of 735 becomes 73. A missing fence
    // gives 0.
    slider_->setValue(static_cast<float>(radii / 10));
    // With a picked place, the circle and label follow the slider. On the stored-centre path they
    // show the stored radius itself, or 500 when it is 0, whatever the slider now reads.
    if (picked != "0") {
        replaceCircle(slider_->value() * 10.0);
        showRadius(radiusMetres());
    } else {
        const long long metres = radii != 0 ? radii : static_cast<long long>(kNewFenceMetres);
        replaceCircle(static_cast<double>(metres));
        showRadius(static_cast<int>(metres));
    }
}

void ElectronicMapViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
    closing_.screenDidAppear(*this);
}

int ElectronicMapViewController::radiusMetres() const {
    // Truncates before scaling, so a slider at 73.6 gives 730. The circle is drawn with the
    // unscaled value times 10.0 (736 m), while the label and the saved radius use 730.
    return static_cast<int>(slider_->value()) * 10;
}

// coordinate_ is the centre that replaceCircle draws around and that confirmAction sends, so
// callers must centre before redrawing the circle.
void ElectronicMapViewController::centreOn(const map::Coordinate& centre) {
    locationCar_ = centre;
    coordinate_ = centre;
    mapView_->setRegion({centre, {kSpan, kSpan}});
    replacePin(centre);
}

// The user's own position stays on the map.
void ElectronicMapViewController::removePins() {
    std::vector<std::shared_ptr<map::Annotation>> pins;
    for (const auto& annotation : mapView_->annotations())
        if (!std::dynamic_pointer_cast<map::UserLocation>(annotation))
            pins.push_back(annotation);
    mapView_->removeAnnotations(pins);
}

// Keeps at most one pin besides the user's location.
void ElectronicMapViewController::replacePin(const map::Coordinate& place) {
    removePins();
    annotation_ = std::make_shared<map::PointAnnotation>(place);
    mapView_->addAnnotation(annotation_);
}

void ElectronicMapViewController::replaceCircle(double radiusMetres) {
    // Clears every overlay, so only one circle is ever shown. It is centred on coordinate_ as it
    // is at the time of the call.
    mapView_->removeOverlays(mapView_->overlays());
    circleTargePlace_ = std::make_shared<map::Circle>(coordinate_, radiusMetres);
    mapView_->addOverlay(circleTargePlace_);
}

void ElectronicMapViewController::showRadius(int metres) {
    radiusLabel_->setText(core::localized("radius") + ": " + std::to_string(metres) + core::localized("m"));
}

void ElectronicMapViewController::Tap(ui::GestureRecognizer& tap) {
    // Converts the tap's point in the map view into a map coordinate.
    tapAt(mapView_->convertPointToCoordinateFromView(tap.locationInView(mapView_.get()), mapView_.get()));
}

// Moves the centre and redraws the circle with the current slider radius. The label is left
// unchanged because the radius is unchanged.
void ElectronicMapViewController::tapAt(const map::Coordinate& point) {
    coordinate_ = point;
    replacePin(point);
    replaceCircle(slider_->value() * 10.0);
}

void ElectronicMapViewController::sliderAtion() {
    replaceCircle(slider_->value() * 10.0);
    showRadius(radiusMetres());
}

// Setting "eleType" to "0" makes the next viewWillAppear take the edit path instead of resetting
// to new-fence defaults. The button stays disabled until viewWillAppear enables it again.
void ElectronicMapViewController::showNext() {
    defaults().set("eleType", "0");
    rightBtn_->setEnabled(false);
    NearbyPlaceSearch::start(shared_from_this(), watch_.argument(), MapPickHandoff::Picker::Fence, "学校",
                             "search_school");
}

// Only reveals the panel. Sending waits for its OK button.
void ElectronicMapViewController::tijiao() {
    bgView_->setHidden(false);
}

void ElectronicMapViewController::cancelAction() {
    bgView_->setHidden(true);
}

void ElectronicMapViewController::confirmAction() {
    bgView_->setHidden(true);
    // The panel closes even when the request is refused, so a second tap while a request is
    // pending does nothing.
    if (sending_ || closing_.isPending())
        return;
    const bool adding = defaults().string("addOrEdit").value_or("0") != "0";
    ServiceActions::GeoFenceForm form;
    // An added fence is sent with id "0". An edited one uses the id the list stored under
    // "genfenceidddd".
    form.geoFenceId = adding ? std::optional<std::string>("0") : defaults().string("genfenceidddd");
    form.fenceName = nameTextView_->text();
    form.entry = swip1_->isOn();
    form.exit = swip2_->isOn();
    // Combines the current centre with the truncated slider radius, for example slider 60 gives
    // 600 m.
    form.latAndLng = GeoFenceRecord::latAndLng(coordinate_.latitude, coordinate_.longitude, radiusMetres());
    form.enable = swip3_->isOn();
    // Set before sending. Both reply callbacks clear it.
    sending_ = true;
    watch_.send(ServiceActions::saveGeoFence(watch_.named(), form), asDelegate(), kSaveTag);
}

void ElectronicMapViewController::dele() {
    const auto fence = record();
    // Without a record there is nothing to delete. This is the adding case, where the button is
    // also hidden.
    if (sending_ || closing_.isPending() || !fence)
        return;
    sending_ = true;
    watch_.send(ServiceActions::deleteGeoFence(fence->geofenceId()), asDelegate(), kDeleteTag);
}

// Clears only the map and the slider. coordinate_ keeps the last centre, so a later submit still
// sends it, with whatever radius the slider then reads.
void ElectronicMapViewController::clean() {
    mapView_->removeOverlays(mapView_->overlays());
    removePins();
    slider_->setValue(0);
    radiusLabel_->setText(core::localized("radius") + ":0" + core::localized("m"));
}

void ElectronicMapViewController::zoomIn() {
    MapControls::halveSpan(*mapView_);
}

void ElectronicMapViewController::zoomOut() {
    MapControls::doubleSpan(*mapView_);
}

void ElectronicMapViewController::touchesBegan(const ui::Touches&) {
    view()->endEditing(true);
}

bool ElectronicMapViewController::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

void ElectronicMapViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}

std::shared_ptr<map::AnnotationView>
ElectronicMapViewController::mapViewViewForAnnotation(map::MapView& mapView,
                                                      const std::shared_ptr<map::Annotation>& annotation) {
    // Returning nullptr leaves the user's location to the map's own view. Every other annotation
    // gets the watch view, reused under kReuseIdentifier.
    if (std::dynamic_pointer_cast<map::UserLocation>(annotation))
        return nullptr;
    return WatchAnnotationView::forAnnotation(mapView, annotation, kReuseIdentifier);
}

std::shared_ptr<map::OverlayRenderer>
ElectronicMapViewController::mapViewRendererForOverlay(map::MapView&,
                                                       const std::shared_ptr<map::Overlay>& overlay) {
    // Only circles are drawn, with a 40% orange fill and a 1-point red outline. Other overlays get
    // no renderer.
    const auto circle = std::dynamic_pointer_cast<map::Circle>(overlay);
    if (!circle)
        return nullptr;
    auto renderer = std::make_shared<map::CircleRenderer>(circle);
    renderer->setFillColor(gfx::Color::fromRGB255(255, 165, 0, 0.4));
    renderer->setStrokeColor(gfx::Color::fromRGB255(255, 0, 0));
    renderer->setLineWidth(1);
    return renderer;
}

void ElectronicMapViewController::WebServiceGetCompleted(WebService& request) {
    // Cleared first so that an unreadable or failed reply still allows another attempt.
    sending_ = false;
    const auto reply = ServiceReply::read(request.soapResults());
    if (!reply)
        return;
    if (reply->code != ServiceReply::kSuccess) {
        // A failure shows the service's message and keeps the editor open with its values.
        ui::kit::Toast::show(reply->shownMessage(), kToastSeconds, kToastOffset);
        return;
    }
    // The parent may have gone on to another screen meanwhile: the editor closes once back on top.
    if (request.tag() == kSaveTag) {
        // Reads the setting again at reply time to choose between the add and edit messages.
        const bool adding = defaults().string("addOrEdit").value_or("0") != "0";
        ui::kit::Toast::show(core::localized(adding ? "add_success" : "edit_success"), kToastSeconds,
                             kToastOffset);
        closing_.pop(*this);
        return;
    }
    ui::kit::Toast::show(core::localized("del_success"), kToastSeconds, kToastOffset);
    // A deletion returns to the first list screen in the stack instead of popping one level, so
    // any screens between them close too.
    closing_.close(*this, [](ui::NavigationController& navigation) {
        navigation.popToFirst<ElectronicViewController>(true);
    });
}

void ElectronicMapViewController::WebServiceGetErrorError(WebService&, const std::string&) {
    // A transport error only re-enables sending. Nothing is shown, and the editor keeps its
    // values.
    sending_ = false;
}
