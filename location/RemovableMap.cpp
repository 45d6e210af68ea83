/*
 * takeOut records what putBack needs to undo it: the former superview (held weakly), the map's
 * index among that view's subviews, and its margins to that view's bounds. putBack rebuilds the
 * frame from those margins and reinserts the map.
 */
#include "location/RemovableMap.h"

#include "platform/map/MapView.h"

#include <algorithm>

RemovableMap::RemovableMap(std::shared_ptr<map::MapView> map, std::weak_ptr<map::MapViewDelegate> delegate)
    : map_(std::move(map)), delegate_(std::move(delegate)) {}

void RemovableMap::takeOut() {
    map_->setDelegate({});
    const auto home = map_->superview();
    if (!home)
        return;
    const auto& siblings = home->subviews();
    index_ = static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), map_) - siblings.begin());
    const ui::Rect frame = map_->frame();
    const ui::Rect area = home->bounds();
    // Insets in the order top, left, bottom, right. For example, a map from y 64 to y 518 in a
    // 568-point-high view keeps top 64 and bottom 50.
    margins_ = {frame.y() - area.y(), frame.x() - area.x(), area.maxY() - frame.maxY(),
                area.maxX() - frame.maxX()};
    home_ = home;
    map_->removeFromSuperview();
}

void RemovableMap::putBack() {
    map_->setDelegate(delegate_);
    const auto home = home_.lock();
    // A map that is already back, or whose former view is gone, only gets its delegate again.
    if (map_->superview() || !home)
        return;
    map_->setFrame(home->bounds().insetBy(margins_));
    // Clamped because the view may have fewer subviews now than when the map was taken out.
    home->insertSubviewAt(map_, std::min(index_, home->subviews().size()));
    home_.reset();
}
