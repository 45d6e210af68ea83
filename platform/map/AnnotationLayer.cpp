#include "platform/map/AnnotationLayer.h"

#include "platform/map/AnnotationView.h"

#include <algorithm>
#include <typeinfo>

namespace map {
namespace {

ui::Rect unite(const ui::Rect& a, const ui::Rect& b) {
    const double left = std::min(a.minX(), b.minX());
    const double top = std::min(a.minY(), b.minY());
    return {left, top, std::max(a.maxX(), b.maxX()) - left, std::max(a.maxY(), b.maxY()) - top};
}

// The view's frame and, unless it clips, its subviews' frames, all the way down, in the layer's
// coordinates.
ui::Rect reachOf(const ui::View& view, const ui::View& layer) {
    ui::Rect reach = view.convertRectToView(view.bounds(), &layer);
    if (!view.clipsToBounds()) {
        for (const ui::View::Ptr& subview : view.subviews()) {
            reach = unite(reach, reachOf(*subview, layer));
        }
    }
    return reach;
}

// Views that show their layer and picture alone, and subviews of the same kind.
bool showsOnlyPictures(const ui::View& view) {
    return std::all_of(view.subviews().begin(), view.subviews().end(), [](const ui::View::Ptr& subview) {
        const std::type_info& kind = typeid(*subview);
        return (kind == typeid(ui::View) || kind == typeid(ui::ImageView)) && showsOnlyPictures(*subview);
    });
}

} // namespace

// An annotation view draws nothing of its own (its draw is final): what it shows is its picture.
bool AnnotationLayer::keepsPictureOf(const View& subview) const {
    return dynamic_cast<const AnnotationView*>(&subview) && showsOnlyPictures(subview);
}

void AnnotationLayer::invalidateNearViews() {
    near_.clear();
    stale_ = true;
}

void AnnotationLayer::didAddSubview(View*) {
    invalidateNearViews();
}

void AnnotationLayer::willRemoveSubview(View*) {
    invalidateNearViews();
}

std::vector<ui::View::Ptr> AnnotationLayer::subviewsToDrawIn(const ui::Rect& area) const {
    // Drawn beyond the map's bounds (a map that does not clip), not just by the clip's rounding to
    // whole pixels: every view may show.
    const ui::Rect shown = bounds().insetBy(-1, -1);
    if (area.minX() < shown.minX() || area.minY() < shown.minY() || area.maxX() > shown.maxX() ||
        area.maxY() > shown.maxY()) {
        return subviews();
    }
    if (stale_) {
        const ui::Rect reached = bounds().insetBy(-kPaintMargin, -kPaintMargin);
        near_.clear();
        for (const Ptr& subview : subviews()) {
            if (reachOf(*subview, *this).intersects(reached)) {
                near_.push_back(subview);
            }
        }
        stale_ = false;
    }
    return near_;
}

} // namespace map
