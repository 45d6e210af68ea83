/*
 * Shows where a watch's photo was taken: a map over the top of the view, and a 90-point band below
 * it with the photo's address, source and time. The map is centred on the photo's position with a
 * single pin there. Every value is read from the properties once, in viewDidLoad, so values set
 * after the view loads never appear. The back action pops the screen, and pins come from
 * WatchAnnotationView under kReuseIdentifier.
 */
#include "location/PhotoLocationViewController.h"

#include "location/MapControls.h"
#include "location/WatchAnnotationView.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/map/MapView.h"
#include "platform/map/PointAnnotation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "widgets/LongTextLabel.h"
#include "widgets/ScreenNavigationBar.h"

namespace {

constexpr double kInfoHeight = 90;

// Labels stay in the bottom band and stretch with the view's width.
std::shared_ptr<ui::Label> infoLabel(std::shared_ptr<ui::Label> label) {
    label->setFont(ui::Font::systemFont(14));
    label->setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleWidth);
    return label;
}

} // namespace

void PhotoLocationViewController::viewDidLoad() {
    const ui::Rect area = view()->bounds();
    view()->setBackgroundColor(ui::Color::white());
    // Held weakly, so the back action does not keep the screen alive.
    const std::weak_ptr<PhotoLocationViewController> weak =
        std::static_pointer_cast<PhotoLocationViewController>(shared_from_this());
    ScreenNavigationBar::apply(*this, [weak] {
        if (const auto screen = weak.lock())
            screen->setviewinfo();
    });
    mapView_ = std::make_shared<map::MapView>(ui::Rect{0, 0, area.width(), area.height() - kInfoHeight});
    mapView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    view()->addSubview(mapView_);
    const double top = area.height() - kInfoHeight;
    // Layout within the band: the address at 4 (40 high), the source at 44 and the time at 64 (20
    // high each), ending at 84 of the 90 points.
    address_Label_ =
        infoLabel(std::make_shared<LongTextLabel>(ui::Font(), ui::Rect{10, top + 4, area.width() - 20, 40}));
    source_Label_ = infoLabel(std::make_shared<ui::Label>(ui::Rect{10, top + 44, area.width() - 20, 20}));
    time_Label_ = infoLabel(std::make_shared<ui::Label>(ui::Rect{10, top + 64, area.width() - 20, 20}));
    for (const auto& label : {address_Label_, source_Label_, time_Label_})
        view()->addSubview(label);

    // The screen is its map's delegate, which is how mapViewViewForAnnotation comes to be asked.
    MapControls::setUp(*mapView_, std::dynamic_pointer_cast<map::MapViewDelegate>(shared_from_this()));

    address_Label_->setText(address_);
    source_Label_->setText(core::localized("source") + ": " + source_);
    time_Label_->setText(core::localized("time") + ": " + time_);
    // The position arrives as text, and leadingDouble reads the number at its start.
    const map::Coordinate position{core::leadingDouble(lat_), core::leadingDouble(lng_)};
    mapView_->setRegion({position, {kSpan, kSpan}});
    mapView_->addAnnotation(std::make_shared<map::PointAnnotation>(position));
    // From here the screen follows its watch and closes once the watch is released.
    watch_.follow(*this);
}

void PhotoLocationViewController::viewWillAppear(bool) {
    ScreenNavigationBar::tint(*this);
}

void PhotoLocationViewController::viewDidAppear(bool) {
    watch_.screenDidAppear(*this);
}

std::shared_ptr<map::AnnotationView>
PhotoLocationViewController::mapViewViewForAnnotation(map::MapView& mapView,
                                                      const std::shared_ptr<map::Annotation>& annotation) {
    return WatchAnnotationView::forAnnotation(mapView, annotation, kReuseIdentifier);
}

void PhotoLocationViewController::setviewinfo() {
    if (const auto navigation = navigationController())
        navigation->popViewController(true);
}
