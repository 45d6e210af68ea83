/*
 * Turns a recipe into a PNG file. writeImage checks that the size comes to whole pixels at
 * imageScale. It then draws into an ARGB32 surface scaled by imageScale and saves the result as
 * "<name>@2x.png". writeImages makes the folder once, writes every recipe even after a failure,
 * and collects one message per failed recipe.
 */
#include "tools/imagegen/ImageWriter.h"

#include <cairo.h>
#include <cmath>
#include <memory>
#include <system_error>

namespace imagegen {
namespace {

// Deleters for unique_ptr, so the surface and the context are released on every return path.
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

} // namespace

std::filesystem::path imageFileName(const std::string& name) {
    return name + "@2x.png";
}

std::string writeImage(const ImageRecipe& recipe, const std::filesystem::path& folder) {
    const double pixelWidth = recipe.width * imageScale;
    const double pixelHeight = recipe.height * imageScale;
    // Example: 12.25 points gives 24.5 pixels and is refused, while 12.5 gives 25 and passes. A
    // size under half a point gives less than one pixel and is also refused.
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth != std::floor(pixelWidth) ||
        pixelHeight != std::floor(pixelHeight))
        return recipe.name + ": size must come to whole pixels";

    std::unique_ptr<cairo_surface_t, SurfaceRelease> surface(cairo_image_surface_create(
        CAIRO_FORMAT_ARGB32, static_cast<int>(pixelWidth), static_cast<int>(pixelHeight)));
    std::unique_ptr<cairo_t, ContextRelease> cr(cairo_create(surface.get()));
    // Scaling before the draw call lets every recipe work in points.
    cairo_scale(cr.get(), imageScale, imageScale);
    recipe.draw(cr.get(), recipe.width, recipe.height);
    // The context status is checked after drawing because cairo records an error in the context
    // instead of failing each call.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        return recipe.name + ": " + cairo_status_to_string(cairo_status(cr.get()));

    const std::filesystem::path file = folder / imageFileName(recipe.name);
    const cairo_status_t written = cairo_surface_write_to_png(surface.get(), file.c_str());
    if (written != CAIRO_STATUS_SUCCESS)
        return file.string() + ": " + cairo_status_to_string(written);
    return {};
}

std::vector<std::string> writeImages(const ImageRecipes& recipes, const std::filesystem::path& folder) {
    std::error_code error;
    // A folder that already exists is not an error. A folder that cannot be made gives a single
    // message, and no image is tried.
    std::filesystem::create_directories(folder, error);
    if (error)
        return {folder.string() + ": " + error.message()};
    std::vector<std::string> failures;
    for (const ImageRecipe& recipe : recipes)
        if (std::string failure = writeImage(recipe, folder); !failure.empty())
            failures.push_back(std::move(failure));
    return failures;
}

} // namespace imagegen
