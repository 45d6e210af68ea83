#pragma once

#include "platform/map/MapViewDelegate.h"
#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"

#include <memory>
#include <string>

namespace map {
class MapView;
}
namespace ui {
class Label;
}

// Where a photo taken by the watch it is opened for was taken: a pin at the photo's position with its
// address, its source and its time. Its opener fills the properties from the photo's record before
// the push; the screen sends nothing, changes nothing, and closes once its watch is released (the
// photo then belongs to no watch of the account). Main thread only.
class PhotoLocationViewController : public ui::ViewController, public map::MapViewDelegate {
public:
    static constexpr const char* kReuseIdentifier = "4rrrn";
    static constexpr double kSpan = 0.002;

    // The content starts below the navigation bar (read before the view loads).
    explicit PhotoLocationViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    }

    void setAddress(std::string address) { address_ = std::move(address); }
    void setLat(std::string lat) { lat_ = std::move(lat); }
    void setLng(std::string lng) { lng_ = std::move(lng); }
    void setTime(std::string time) { time_ = std::move(time); }
    void setSource(std::string source) { source_ = std::move(source); }
    // Accepted and not used here.
    void setImage(std::string path) { image_ = std::move(path); }
    const std::string& address() const { return address_; }
    const std::string& lat() const { return lat_; }
    const std::string& lng() const { return lng_; }
    const std::string& image() const { return image_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    std::shared_ptr<map::AnnotationView>
    mapViewViewForAnnotation(map::MapView& mapView,
                             const std::shared_ptr<map::Annotation>& annotation) override;
    void setviewinfo();

    const std::shared_ptr<map::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<ui::Label>& addressLabel() const { return address_Label_; }
    const std::shared_ptr<ui::Label>& sourceLabel() const { return source_Label_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return time_Label_; }

private:
    ScreenWatch watch_;
    std::string address_, lat_, lng_, time_, source_, image_;
    std::shared_ptr<map::MapView> mapView_;
    std::shared_ptr<ui::Label> address_Label_;
    std::shared_ptr<ui::Label> source_Label_;
    std::shared_ptr<ui::Label> time_Label_;
};
