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

// The test program's own folder of pictures: "test-output/<program>" beside the program, so that the
// fixtures that keep pictures are built once for every program that uses them.
std::filesystem::path testPictureFolder();

// The same as keepCheckedPicture, as the name with ".png" in the test program's folder of pictures.
void keepTestPicture(View& view, const std::string& name, const std::vector<Exemption>& exemptions = {});

} // namespace ui::render::testing
