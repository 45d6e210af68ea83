#pragma once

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

private:
    cairo_t* cr_;
    ViewRenderer& renderer_;
};

} // namespace ui::render
