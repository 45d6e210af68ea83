#pragma once

#include "tools/imagegen/HelpTexts.h"

#include <cairo.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace imagegen {

// A help picture the simulated service serves: one per watch family and language, a page of words
// 320 points wide at scale 2, as high as its sections make it, stored as a JPEG named
// "<k4|k5>_app_help.<language>.jpg".
struct HelpPage {
    HelpFamily family;
    std::string language;

    std::string fileName() const;
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

inline constexpr double kHelpPageWidth = 320;

// Both families in the three languages.
std::vector<HelpPage> helpPages();

// The page drawn at scale 2 on white (opaque RGB).
Surface drawHelpPage(const HelpPage& page);

// Writes every help page into the folder (made when missing); one message per failure.
std::vector<std::string> writeHelpPages(const std::filesystem::path& folder);

} // namespace imagegen
