#pragma once

#include "platform/ui/View.h"
#include "platform/ui/render/Presentation.h"

#include <cstddef>
#include <functional>
#include <span>
#include <utility>

typedef struct _cairo cairo_t;

namespace ui::render {

// The pixels a long run of subviews made over what lay beneath them, kept so that a frame where
// neither their state nor those pixels changed copies them back instead of drawing the views again:
// a map's thousands of pins cost a copy while the map stands still. What is copied is what the same
// drawing made from the same pixels, in the same user space and clip, so the frame is the same pixel
// for pixel. Their pixels are kept once their state is the one the frame before drew, so that views
// changing at every frame (a map panned or zoomed) cost no copies. The views' state is all the
// renderer reads of views that show nothing but their layers, pictures and such subviews
// (View::keepsPictureOf): a kind with a text or a drawing of its own is never kept, and neither is a
// view that moves with time. Only into image surfaces outside a group, with a user space that is not
// turned and a clip of rectangles. What a thread keeps, only that thread copies (frames are drawn on
// the main thread).
class KeptPicture {
public:
    using Shown = std::pair<View::Ptr, Presentation>;

    // Fewer views draw faster than their pixels are compared and copied.
    static constexpr std::size_t kMinimumViews = 100;

    // Draws the subviews of the owner through `draw`, or copies the pixels kept from an earlier
    // drawing of them in the same state over the same pixels.
    static void drawOrCopy(cairo_t* cr, const View& owner, std::span<const Shown> views, double mediaTime,
                           bool withTextsAndIcons, const std::function<void()>& draw);

    // How many times this thread copied kept pixels back, to tell the copies from drawings.
    static int copies();
};

} // namespace ui::render
