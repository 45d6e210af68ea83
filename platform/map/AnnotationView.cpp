/*
 * Implements the pin view that a map places over an annotation. Changes to its image or centre
 * offset resize or move it and then tell an enclosing AnnotationLayer to rebuild its list of views
 * near the screen. A tap finds the MapView up the superview chain and asks it to select the
 * annotation.
 */
#include "platform/map/AnnotationView.h"

#include "platform/gfx/Image.h"
#include "platform/map/AnnotationLayer.h"
#include "platform/map/MapView.h"

namespace map {

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
    setUserInteractionEnabled(true);
    setContentMode(ui::ContentMode::Center);
}

void AnnotationView::setImage(ui::ImagePtr image) {
    if (image) {
        // Keeps the origin and takes the image's size; a null image leaves the bounds as they
        // were.
        setBounds({bounds().origin, image->size()});
    }
    ImageView::setImage(std::move(image));
    moved();
}

void AnnotationView::setCenterOffset(ui::Point offset) {
    const ui::Point c = center();
    // Adds the change in offset, not the offset itself, so repeated calls do not pile up: a centre
    // of (100, 100) with offset (0, -10) moved to offset (5, -10) becomes (105, 100).
    setCenter({c.x + offset.x - centerOffset_.x, c.y + offset.y - centerOffset_.y});
    centerOffset_ = offset;
    moved();
}

void AnnotationView::moved() {
    // Only a view inside an AnnotationLayer has a list to invalidate.
    if (auto* layer = dynamic_cast<AnnotationLayer*>(superviewPointer())) {
        layer->invalidateNearViews();
    }
}

void AnnotationView::setSelected(bool selected, bool) {
    selected_ = selected;
}

void AnnotationView::prepareForReuse() {
    selected_ = false;
}

MapView* AnnotationView::mapView() const {
    for (auto view = superview(); view; view = view->superview()) {
        if (auto* map = dynamic_cast<MapView*>(view.get())) {
            return map;
        }
    }
    return nullptr;
}

// The view keeps its touches: they neither reach the map beneath nor deselect there.
void AnnotationView::touchesBegan(const ui::Touches&) {}

void AnnotationView::touchesEnded(const ui::Touches&) {
    MapView* map = mapView();
    // A disabled view, an already selected one, or one with no map or annotation ignores the tap.
    if (map && annotation_ && enabled_ && !selected_) {
        map->selectAnnotation(annotation_, true);
    }
}

void AnnotationView::touchesCancelled(const ui::Touches&) {}

} // namespace map
