#pragma once

#include "platform/ui/View.h"

#include <filesystem>
#include <optional>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace ui::render {

struct ScreenshotOptions {
    // Pixels per point; none: the main screen's scale.
    std::optional<double> scale;
    // The media time whose animation state is drawn; none: now (virtual time in tests).
    std::optional<double> mediaTime;
    // Painted beneath the view (the desktop window's black); none leaves uncovered pixels transparent.
    std::optional<Color> backdrop;
    // False leaves out the views' texts and icons, to show what lies behind them.
    bool withTextsAndIcons = true;
    // False draws every view anew, never copying pixels kept from an earlier picture (KeptPicture).
    bool keepsPictures = true;
};

// Pictures of a view tree, as the person would see it: the tree is laid out first (as the next turn
// of the main loop would), then drawn with its bounds' size at the scale. A window's picture is the
// screen's, with the keyboard drawn while it is up.
class Screenshot {
public:
    static gfx::ImagePtr image(View& view, const ScreenshotOptions& options = {});
    static std::string pngData(View& view, const ScreenshotOptions& options = {});
    // Writes the PNG, making the folder; answers whether the file was written.
    static bool writePNG(View& view, const std::filesystem::path& path,
                         const ScreenshotOptions& options = {});

    // Draws the view's tree into a cairo ARGB32 surface of exactly the pixel size given, scaled to fit
    // it (the desktop window's frame).
    static void drawInto(View& view, cairo_surface_t* surface, const ScreenshotOptions& options = {});
};

} // namespace ui::render
