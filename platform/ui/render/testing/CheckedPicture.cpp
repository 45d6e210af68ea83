/*
 * Test helpers that write a view's screenshot as a PNG and turn each finding of the picture checks
 * into a test failure; the file is written before the checks run, so it can be looked at when one
 * fails.
 */
#include "platform/ui/render/testing/CheckedPicture.h"

#include "platform/core/Paths.h"
#include "platform/ui/render/Screenshot.h"

#include <gtest/gtest.h>

namespace ui::render::testing {

void keepCheckedPicture(View& view, const std::filesystem::path& file,
                        const std::vector<Exemption>& exemptions) {
    for (const Exemption& exemption : exemptions) {
        EXPECT_FALSE(exemption.reason.empty())
            << "an exemption for \"" << exemption.subject << "\" gives no reason";
    }
    const gfx::ImagePtr picture = Screenshot::image(view);
    // ASSERT returns from the function, so without a written picture no checks run.
    ASSERT_TRUE(picture && core::writeFileInPlace(file, picture->pngData())) << file;
    for (const Finding& finding : checkPicture(view, *picture, exemptions)) {
        ADD_FAILURE() << file.filename().string() << ": " << describe(finding);
    }
}

std::filesystem::path testPictureFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without /proc/self/exe the pictures go to a fixed folder under the system's temporary
    // directory.
    if (error)
        return std::filesystem::temp_directory_path() / "quorvane-test-output";
    return program.parent_path() / "test-output" / program.filename();
}

void keepTestPicture(View& view, const std::string& name, const std::vector<Exemption>& exemptions) {
    keepCheckedPicture(view, testPictureFolder() / (name + ".png"), exemptions);
}

} // namespace ui::render::testing
