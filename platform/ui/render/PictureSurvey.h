#pragma once

#include "platform/ui/View.h"

#include <string>
#include <vector>

namespace ui::render {

// A view around a text that bounds what it shows: a scroll view (clipping or not) or a clipping view.
struct Boundary {
    const View* view = nullptr;
    // Its bounds in the picture.
    Rect rect{};
    bool clips = false;
    bool isScrollView = false;
    // Whether its content reaches beyond its bounds that way (a scroll view only).
    bool scrollsAcross = false;
    bool scrollsDown = false;
};

// A cover at least this opaque hides what lies beneath it.
inline constexpr double kOpaqueCover = 0.99;

// What the checks of a picture look at, as the renderer paints it: texts, text fields, icons,
// controls and the views that cover what lies beneath them, in the picture's points.
struct SurveyItem {
    enum class Kind { Text, Field, Icon, Control, Cover };

    Kind kind = Kind::Text;
    const View* view = nullptr;
    // Painting order: a later item lies above an earlier one.
    std::size_t order = 0;
    // The text, the icon's or control's name, what the cover is: for people reading the findings.
    std::string subject{};
    // Where the text's ink, the icon, the control or the cover lies (a text field: its text's ink).
    Rect rect;
    // The view's frame.
    Rect frame{};
    // What its clipping ancestors and the picture's edges let show.
    Rect clip{};
    // The scroll views and clipping views around a text, the outermost first.
    std::vector<Boundary> boundaries{};
    // Covers: the share of what lies beneath that they hide (1: opaque).
    double opacity = 1;
    // Texts: large enough for the lower contrast (18 points, or 14 bold).
    bool large = false;
    // Fields: a border (the style's or the layer's) and whether it has the keyboard.
    bool bordered = false;
    bool editing = false;
    // Icons: the picture drawn in rect.
    ImagePtr image{};
    // Texts and icons of a disabled control: inactive, dimmed on purpose, so held to the lower contrast.
    bool inactive = false;

    bool isText() const { return kind == Kind::Text || kind == Kind::Field; }
    // What of the rect its clipping lets show.
    Rect visible() const { return rect.intersection(clip); }
};

struct PictureSurvey {
    std::vector<SurveyItem> items;
    // The picture, in points.
    Rect bounds;
    // Items painted before this lie behind a view that dims the whole picture (an alert's, a sheet's).
    std::size_t dimmedBelow = 0;

    // The tree under the root as drawn at the media time (its bounds as the picture); with a window,
    // the keyboard while it is up.
    static PictureSurvey of(const View& root, double mediaTime);
};

} // namespace ui::render
