#pragma once

#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// Writes a cairo ARGB32 image surface as PNG bytes: 8 bits per channel with alpha, not premultiplied
// (rounded as cairo's own writer rounds). Built for screenshots, quick rather than small: rows
// unfiltered and zlib's fastest level encode a phone screen of flat colours about three times as
// fast as libpng's defaults, for a file under twice the size. Empty when the surface is not ARGB32
// or zlib fails.
std::string encodePNG(cairo_surface_t* surface);

} // namespace gfx
