/*
 * Saves a PNG of a view into the test output folder and fails the test, without stopping it, when
 * the write fails.
 */
#include "location/tests/KeptPicture.h"

#include "platform/ui/render/Screenshot.h"

#include <filesystem>
#include <gtest/gtest.h>

void keepPicture(ui::View& view, const std::string& name) {
    const auto path = std::filesystem::path(QUORVANE_TEST_OUTPUT_DIR) / (name + ".png");
    EXPECT_TRUE(ui::render::Screenshot::writePNG(view, path)) << path;
}
