#pragma once

#include "location/MapPickHandoff.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/map/PlaceTypes.h"
#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"

#include <memory>
#include <optional>
#include <string>

namespace map {
class MapView;
}
namespace ui {
class Button;
class GestureRecognizer;
class Label;
class TapGestureRecognizer;
} // namespace ui

// What tells the school picker and the home picker apart.
struct PlacePickerKind {
    MapPickHandoff::Picker picker; // School or Home: the handoff keys, the working settings, the columns
    std::string pinIdentifier;     // the pin's reuse identifier
    std::string pinImage;
    // A new pin view of the picker's own class.
    std::shared_ptr<map::AnnotationView> (*makePin)(const std::shared_ptr<map::Annotation>& annotation,
                                                    const std::string& reuseIdentifier);
    std::string nearbyQuery;
    std::string searchTitleKey;
    double lookupFailureSeconds = 3;
    double saveFailureSeconds = 3;
};

// The map on which a parent chooses a place of the watch it is opened for (its school or its home): a tap
// or the place search (MapPickHandoff) puts one pin with a 500-metre circle on it, its address is
// looked up, and place and address are kept in working user settings until a save sends them with
// "UpdateDevice". The store changes, the screen says "edit_suc" and closes (once it is the top
// screen again, if another is above it) only when the service accepts the save, with what was sent;
// a refusal or a failed request leaves it open. Save stays disabled while no place with an address
// is chosen on this visit, so a stored place shown, a lookup under way or a lookup that found nothing
// cannot save the working settings (which may hold another watch's place); the end of a save turns
// it back on only while the place shown has its address. A lookup's reply counts only for the point
// asked last, and not once a place was shown without a lookup since (a choice from the search list,
// the stored place). The picker stores the place into its own watch's rows, and closes once that
// watch is released, sending nothing more.
// Main thread only.
class PlacePickerViewController : public ui::ViewController,
                                  public map::MapViewDelegate,
                                  public WebServiceProtocol {
public:
    static constexpr int kSaveTag = 0;
    static constexpr double kCircleMetres = 500;
    static constexpr double kSpan = 0.01;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void Tap(ui::GestureRecognizer& tap);
    void tapAt(const map::Coordinate& point);
    void showSearch();
    void saveBtn();
    void Zomm();
    void Zemm();
    void maoType();
    void setviewinfo();

    std::shared_ptr<map::AnnotationView>
    mapViewViewForAnnotation(map::MapView& mapView,
                             const std::shared_ptr<map::Annotation>& annotation) override;
    std::shared_ptr<map::OverlayRenderer>
    mapViewViewForOverlay(map::MapView& mapView, const std::shared_ptr<map::Overlay>& overlay) override;
    void WebServiceGetCompleted(WebService& request) override;
    void WebServiceGetErrorError(WebService& request, const std::string& error) override;

    const std::shared_ptr<map::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }
    const std::shared_ptr<ui::Button>& mapButton() const { return mapButton_; }
    const std::shared_ptr<ui::Button>& rightBtn() const { return rightBtn_; }
    const map::Coordinate& coor() const { return coor_; }
    // 0 while the map is the standard one, 1 while it is the satellite one.
    int mapType() const;

protected:
    PlacePickerViewController(PlacePickerKind kind, WatchArgument watch)
        : kind_(std::move(kind)), watch_(*this, std::move(watch)) {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    }

private:
    bool isSchool() const { return kind_.picker == MapPickHandoff::Picker::School; }
    // "school" or "home".
    std::string prefix() const { return MapPickHandoff::prefix(kind_.picker); }
    std::string key(const std::string& suffix) const { return prefix() + suffix; }
    std::string workingAddressKey() const { return prefix() + "Address"; }
    std::string workingLatitudeKey() const { return prefix() + "_coordinate_latitude"; }
    std::string workingLongitudeKey() const { return prefix() + "_coordinate_longitude"; }
    // The place's pin and circle, instead of any shown before.
    void pinPlace(const map::Coordinate& place);
    // The same, with the map centred on the place.
    void showPlace(const map::Coordinate& place);
    void lookUp(const map::Coordinate& point);
    // A place shown without a lookup: the reply of one still under way no longer counts.
    void forgetLookup();
    bool answersLastLookup(const WebService& request) const;
    void writeWorkingPlace(const map::Coordinate& place);
    void setPlaceWithAddress(bool chosen);
    std::shared_ptr<WebServiceProtocol> asDelegate();

    PlacePickerKind kind_;
    ScreenWatch watch_;
    DeviceModel model_;
    map::Coordinate coor_{};
    // The lookup of coor_ is under way and what it finds is to be shown.
    bool lookupAwaited_ = false;
    // The place shown was chosen on this visit and has its address: a save may send it.
    bool placeWithAddress_ = false;
    CloseOnTop closing_;
    std::shared_ptr<map::MapView> mapView_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    std::shared_ptr<ui::Label> addressLabel_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<ui::Button> mapButton_;
    std::shared_ptr<ui::Button> zoomInButton_;
    std::shared_ptr<ui::Button> zoomOutButton_;
    std::shared_ptr<ui::Button> rightBtn_;
};
