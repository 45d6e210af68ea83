#pragma once

#include "platform/ui/Types.h"

#include <cstddef>
#include <memory>

namespace map {
class MapView;
class MapViewDelegate;
} // namespace map
namespace ui {
class View;
}

// The map of a screen that takes it out of its view while the screen is away (it then draws nothing
// and reports to no delegate) and puts it back when the screen appears again: into the view it was
// taken from, at its place among the other subviews, with its margins to that view's edges (the map
// stretches with its screen, which may have been laid out anew meanwhile) and with the delegate
// again, which the map then asks about what reached it while out (pins shown with its standard view,
// lines it could not ask a renderer for). A screen pushed over the map screen and popped leaves no
// blank map behind and no track drawn otherwise than the screen draws it. Main thread only.
class RemovableMap {
public:
    RemovableMap(std::shared_ptr<map::MapView> map, std::weak_ptr<map::MapViewDelegate> delegate);

    // Out of its view, without a delegate; again, while already out, it only clears the delegate.
    void takeOut();
    // Back where it was taken out, with the delegate; while it is in, it only sets the delegate.
    void putBack();

private:
    std::shared_ptr<map::MapView> map_;
    std::weak_ptr<map::MapViewDelegate> delegate_;
    std::weak_ptr<ui::View> home_;
    std::size_t index_ = 0;
    ui::EdgeInsets margins_;
};
