#pragma once

#include "platform/ui/Types.h"

typedef struct _cairo cairo_t;

namespace ui {
class View;
}

namespace ui::render {

class ViewRenderer;

// Draws what a view of each kind shows of its own, beyond its layer: beneath its subviews (text,
// pictures, controls, bars, wheels) and above them (a cell's accessory and separator).
class ContentPainter {
public:
    ContentPainter(cairo_t* cr, ViewRenderer& renderer) : cr_(cr), renderer_(renderer) {}

    void paintContent(View& view);
    void paintOverlay(View& view);

    // Where the view's own content may paint outside its bounds, in its bounds' coordinates: a
    // label's text running over, a button's picture beside its title, a bar behind the status bar.
    // Empty when everything stays inside the bounds (pictures, fields and wheels are clipped to
    // them, and a view's own drawing keeps within them).
    static Rect overflow(const View& view);

private:
    cairo_t* cr_;
    ViewRenderer& renderer_;
};

} // namespace ui::render
