#pragma once

#include <cairo.h>
#include <filesystem>
#include <string>

namespace imagegen {

// Writes an image surface (RGB24 or ARGB32, alpha dropped) as a baseline JPEG of the quality.
// Answers the empty text, or what went wrong.
std::string writeJpeg(cairo_surface_t* surface, int quality, const std::filesystem::path& file);

} // namespace imagegen
