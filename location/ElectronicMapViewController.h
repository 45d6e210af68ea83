#pragma once

#include "location/GeoFenceRecord.h"
#include "platform/map/MapViewDelegate.h"
#include "platform/map/PlaceTypes.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace map {
class Circle;
class MapView;
class PointAnnotation;
} // namespace map
namespace ui {
class Button;
class GestureRecognizer;
class Label;
class Slider;
class Switch;
class TapGestureRecognizer;
} // namespace ui

// The geofence editor: the centre (a tap on the map or a place of the place search), the radius (a
// slider from 50 to 100, times 10 metres), the name and the three switches of one fence of the
// watch it is opened for, saved with "SaveGeoFence" or deleted with "DeleteGeoFence". The geofence list says
// through user settings whether a fence is added or edited and hands over the edited record
// (setDic); a successful save or deletion returns to the list, which fetches the fences again: at
// once while the editor is the top screen, else once the parent is back on it, and the editor sends
// nothing more meanwhile, so a deleted fence cannot be saved back nor an added one added twice. One
// save or deletion is under way at a time, so a double tap makes no second fence. Nothing is stored
// locally. Main thread only.
class ElectronicMapViewController : public ui::ViewController,
                                    public map::MapViewDelegate,
                                    public ui::TextFieldDelegate,
                                    public WebServiceProtocol {
public:
    static constexpr int kSaveTag = 0;
    static constexpr int kDeleteTag = 3;
    static constexpr double kSpan = 0.01;
    static constexpr float kSliderMinimum = 50;
    static constexpr float kSliderMaximum = 100;
    static constexpr const char* kReuseIdentifier = "ann";

    explicit ElectronicMapViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    }

    void setDic(const nlohmann::json& record) { dic_ = record; }
    const nlohmann::json& dic() const { return dic_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void showNext();
    void Tap(ui::GestureRecognizer& tap);
    void tapAt(const map::Coordinate& point);
    void sliderAtion();
    void tijiao();
    void cancelAction();
    void confirmAction();
    void dele();
    void clean();
    void zoomIn();
    void zoomOut();
    void setviewinfo();
    void touchesBegan(const ui::Touches& touches) override;
    bool textFieldShouldReturn(ui::TextField& textField) override;

    std::shared_ptr<map::AnnotationView>
    mapViewViewForAnnotation(map::MapView& mapView,
                             const std::shared_ptr<map::Annotation>& annotation) override;
    std::shared_ptr<map::OverlayRenderer>
    mapViewRendererForOverlay(map::MapView& mapView, const std::shared_ptr<map::Overlay>& overlay) override;
    void WebServiceGetCompleted(WebService& request) override;
    void WebServiceGetErrorError(WebService& request, const std::string& error) override;

    const std::shared_ptr<map::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::Label>& radiusLabel() const { return radiusLabel_; }
    const std::shared_ptr<ui::Slider>& slider() const { return slider_; }
    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::TextField>& nameTextView() const { return nameTextView_; }
    const std::shared_ptr<ui::Switch>& swip1() const { return swip1_; }
    const std::shared_ptr<ui::Switch>& swip2() const { return swip2_; }
    const std::shared_ptr<ui::Switch>& swip3() const { return swip3_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submit_btn_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return comfire_Btn_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return del_btn_; }
    const std::shared_ptr<ui::Button>& rightBtn() const { return rightBtn_; }
    const map::Coordinate& coordinate() const { return coordinate_; }
    const map::Coordinate& locationCar() const { return locationCar_; }
    bool isSending() const { return sending_; }

private:
    std::optional<GeoFenceRecord> record() const;
    int radiusMetres() const;
    void centreOn(const map::Coordinate& centre);
    void removePins();
    void replacePin(const map::Coordinate& place);
    void replaceCircle(double radiusMetres);
    void showRadius(int metres);
    void buildPanel();
    std::shared_ptr<WebServiceProtocol> asDelegate();

    ScreenWatch watch_;
    nlohmann::json dic_;
    map::Coordinate watchPosition_{};
    map::Coordinate coordinate_{};
    map::Coordinate locationCar_{};
    bool sending_ = false;
    CloseOnTop closing_;
    std::shared_ptr<map::PointAnnotation> annotation_;
    std::shared_ptr<map::Circle> circleTargePlace_;
    std::shared_ptr<map::MapView> mapView_;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    std::shared_ptr<ui::Label> radiusLabel_;
    std::shared_ptr<ui::Slider> slider_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::TextField> nameTextView_;
    std::shared_ptr<ui::Switch> swip1_, swip2_, swip3_;
    std::shared_ptr<ui::Label> fence_label_, in_fence_Label_, out_fence_Label_, fence_name_Label_,
        fence_switch_Label_, alarm_mode_Label_;
    std::shared_ptr<ui::Button> cancel_Btn_, cancel_btn_, comfire_Btn_, submit_btn_, del_btn_;
    std::shared_ptr<ui::View> delebtn_;
    std::shared_ptr<ui::Button> zoomInButton_, zoomOutButton_;
    std::shared_ptr<ui::Button> rightBtn_;
};
