#pragma once

#include "platform/ui/View.h"

typedef struct _cairo cairo_t;

namespace ui::render {

struct Presentation;

// Draws a view tree with cairo, back to front, as the views show at one media time: each view's
// layer (shadow, background with its corner radius, clipping), then its own content (text, picture,
// control, then what the view draws itself: View::draw), its subviews, and its border on top.
// Hidden and fully transparent views are skipped with their subtrees, and so is a subview that
// cannot reach the current clip (its bounds with their shadow and transform, what its content
// paints beyond them, and its subtree unless it clips).
class ViewRenderer {
public:
    // Without texts and icons, the picture shows what lies behind them (to measure their contrast).
    explicit ViewRenderer(double mediaTime, bool withTextsAndIcons = true);

    double mediaTime() const { return mediaTime_; }
    bool drawsTextsAndIcons() const { return withTextsAndIcons_; }
    // Whether a long run of subviews that a view lets keep (View::keepsPictureOf) is copied from
    // the pixels an earlier frame drew in the same state (KeptPicture); on by default.
    void setKeepsPictures(bool keeps) { keepsPictures_ = keeps; }

    // Draws the view and its subtree with the view's bounds at the user space's origin (its own
    // position and transform are left out).
    void drawRoot(cairo_t* cr, View& view);
    // Draws a subview in its superview's coordinates (its position, transform and alpha applied),
    // unless it cannot reach the clip.
    void drawSubview(cairo_t* cr, View& view);
    // Draws a view that is not in the tree (a picker's row) into the rectangle of the current user
    // space: it is given that frame first.
    void drawDetached(cairo_t* cr, View& view, const Rect& frame);

private:
    // Draws a subview as shown, in its superview's coordinates.
    void drawShown(cairo_t* cr, View& view, const Presentation& shown);
    void drawLayerAndContents(cairo_t* cr, View& view, double alpha, double cornerRadius);

    double mediaTime_;
    bool withTextsAndIcons_;
    bool keepsPictures_ = true;
};

} // namespace ui::render
