#pragma once

#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// Writes a cairo ARGB32 image surface as PNG bytes: 8 bits per channel with alpha, not premultiplied
// (rounded as cairo's own writer rounds). Built for screenshots, quick rather than small: the Sub
// filter and zlib's fastest level keep a phone screen of flat colours near the size the default
// level gives, in a fraction of the time. Empty when the surface is not ARGB32 or zlib fails.
std::string encodePNG(cairo_surface_t* surface);

} // namespace gfx
