#pragma once

#include "platform/gfx/Image.h"

#include <optional>

namespace gfx {

// A picture drawn at other pixels than its own is drawn from a copy of it scaled once to the device
// pixels it covers. The renderer makes the copy at the first frame that shows it, the picture loader
// ahead of that on its own thread; both through these, so that either copy is the one the other
// would have made. Any thread: the copy is scaled by pixman from the picture's rows
// (Image::sourceRows), as a drawing's source is filtered, and never through a cairo drawing, whose
// pooled contexts, patterns and clips would pass from the loader's thread to the frames' and back.

// The pixels a copy of a picture of `picture` pixels covers, placed over `placed` points at
// scaleX by scaleY device pixels per point (rounded to the nearest); none where the picture is
// drawn from its own pixels: a small picture (an icon), one already that size, and a copy far larger
// than a screen.
std::optional<PixelSize> scaledCopySize(PixelSize picture, Size placed, double scaleX, double scaleY);
// The picture scaled to the pixel size, filtered as a drawing filters it, at the scale that keeps it
// `placed` points wide. A picture decoded when drawn is read at the reduction that size allows.
ImagePtr scaledCopy(const Image& picture, PixelSize size, Size placed);
// The reduction (Image::reductionFor) at which scaledCopy reads a picture decoded when drawn.
int scaledCopyReduction(PixelSize picture, PixelSize size);

// Makes the picture cairo's source as drawings use it (Image::setAsSource): the good filter, and
// edges that keep their pixels when stretched instead of fading into transparency.
void setAsDrawnSource(cairo_t* cr, const Image& picture);

} // namespace gfx
