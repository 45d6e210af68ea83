#pragma once

#include "platform/ui/render/PictureCheck.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ui::render::testing {

// Writes the picture of the view (a window: the screen as the person sees it) as a PNG file, making
// its folder, and fails the running test for each thing the checks of a picture find on it that the
// exemptions do not allow.
void keepCheckedPicture(View& view, const std::filesystem::path& file,
                        const std::vector<Exemption>& exemptions = {});

#ifdef QUORVANE_TEST_OUTPUT_DIR
// The same, as the name with ".png" in the test program's own folder of pictures (its build names it).
inline void keepTestPicture(View& view, const std::string& name,
                            const std::vector<Exemption>& exemptions = {}) {
    keepCheckedPicture(view, std::filesystem::path(QUORVANE_TEST_OUTPUT_DIR) / (name + ".png"), exemptions);
}
#endif

} // namespace ui::render::testing
