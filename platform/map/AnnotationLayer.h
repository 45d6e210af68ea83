#pragma once

#include "platform/ui/View.h"

#include <vector>

namespace map {

// The layer of a map's annotation views (and its callout), as large as the map. It keeps the list
// of its subviews that stand near the map's bounds, made afresh after anything that could move
// them (the views placed, one added, removed or brought to the front, a view's picture or offset
// changed), and hands the renderer those alone: a frame costs what is on screen, not a day's
// thousands of pins. A view stands near when its frame, its subviews' frames or a margin around
// them for what its content paints beyond them (a shadow, a text running over, a pulse) reaches the
// bounds. A view moved by other means is found again at the map's next layout. The renderer may keep
// the pixels of the annotation views drawn first, up to the first one with a text (a callout, a
// bubble with labels), while the map stands still.
class AnnotationLayer final : public ui::View {
public:
    static constexpr double kPaintMargin = 64;

    explicit AnnotationLayer(const ui::Rect& frame) : View(frame) {}

    // Something may have moved: the list is made again when it is next asked for.
    void invalidateNearViews();
    std::vector<Ptr> subviewsToDrawIn(const ui::Rect& area) const override;
    bool keepsPictureOf(const View& subview) const override;

protected:
    void didAddSubview(View* view) override;
    void willRemoveSubview(View* view) override;

private:
    mutable std::vector<Ptr> near_;
    mutable bool stale_ = true;
};

} // namespace map
