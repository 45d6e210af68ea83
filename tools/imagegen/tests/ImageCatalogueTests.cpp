/*
 * Checks the image generator end to end. The first test writes every recipe of catalogue() into a
 * fresh temporary folder, decodes each expected PNG with cairo, compares its pixel size with its
 * point size times imageScale, and requires at least one pixel with nonzero alpha. A second test
 * rejects names the catalogue draws twice and compares the catalogue with the PNGs checked in
 * under resources/images in the source folder. A third test needs writeImages to report a folder
 * it cannot create. The fixture gives each test its own folder and removes that folder before and
 * after the test.
 */
#include "tools/imagegen/Catalogue.h"
#include "tools/imagegen/ImageWriter.h"

#include <cairo.h>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace imagegen {
namespace {

namespace fs = std::filesystem;

// One image the screens look up by name, with its size in points; its PNG must measure these
// values times imageScale in pixels.
struct Expected {
    std::string name;
    int width;
    int height;
};

void addNumbered(std::vector<Expected>& list, const std::string& stem, int first, int last, int w, int h,
                 bool twoDigits = false) {
    for (int n = first; n <= last; ++n)
        list.push_back({stem + (twoDigits && n < 10 ? "0" : "") + std::to_string(n), w, h});
}

// The names the screens look up, with their sizes in points. A picture dropped from the generator by
// mistake shows up here as a missing file.
std::vector<Expected> expectedImages() {
    std::vector<Expected> list = {
        {"back_normal", 30, 30},
        {"bar_back", 60, 24},
        {"white_line", 240, 1},
        {"login_button", 200, 40},
        {"message_normal", 200, 40},
        {"remember_icon", 24, 24},
        {"remember_icon_normal", 24, 24},
        {"check_mark", 22, 22},
        {"ff_QRCodeScanLine", 300, 12},
        {"search_icon", 30, 30},
        {"day_normal", 50, 30},
        {"circle", 30, 30},
        {"up_icon", 20, 20},
        {"down", 20, 20},
        {"selectphoto_icon", 80, 80},
        {"load_photo_icon", 80, 80},
        {"red_dot", 10, 10},
        {"hud_bg_image", 260, 120},
        {"sleep_quality_icon", 40, 40},
        {"fence_map_icon", 24, 24},
        {"record_cancel", 100, 100},
        {"location_watch", 40, 40},
        {"myLocation_icon", 44, 44},
        {"school_pin", 32, 40},
        {"home_pin", 32, 40},
        {"history_point", 12, 12},
        {"bg_infoWindow", 100, 91},
        {"satellite_maps", 40, 40},
        {"planar_map", 40, 40},
        {"bat_255", 30, 15},
        {"gps_icon", 20, 20},
        {"lbs_icon", 20, 20},
        {"WIFI_icon", 20, 20},
        {"user_head_normal", 80, 80},
        {"icon", 60, 60},
        {"left_switch_watch", 30, 30},
        {"left_add_watch", 30, 30},
        {"alert", 30, 30},
        {"watch_type", 20, 20},
        {"APP_type", 20, 20},
        {"govenment_icon", 20, 20},
        {"me_icon", 20, 20},
        {"school_guardian", 30, 30},
        {"jinggao_", 30, 30},
        {"wan_gray_bg", 300, 124},
        {"wan_yellow_bg", 300, 124},
        {"home_menu", 40, 40},
        {"chat_bottom_keyboard_nor", 36, 36},
        {"chat_bottom_keyboard_press", 36, 36},
        {"chat_bottom_voice_nor", 36, 36},
        {"chat_bottom_voice_press", 36, 36},
        {"send_1", 64, 33},
        {"send_2", 104, 33},
        {"send_3", 144, 33},
        {"send_4", 184, 33},
        {"send_5", 214, 33},
        {"reply_1", 64, 33},
        {"reply_2", 74, 33},
        {"reply_3", 84, 33},
        {"reply_4", 104, 33},
        {"reply_5", 114, 33},
        {"send_msg_4", 150, 40},
        {"send_msg_5", 200, 40},
        {"send_msg_6", 240, 60},
        {"reply_msg_4", 150, 40},
        {"reply_msg_5", 200, 40},
        {"reply_msg_6", 240, 60},
    };
    // Adds ScanQR1 to ScanQR4, all 32 by 32.
    for (int corner = 1; corner <= 4; ++corner)
        list.push_back({"ScanQR" + std::to_string(corner), 32, 32});
    addNumbered(list, "progress_", 1, 8, 60, 60);
    addNumbered(list, "rotating_", 1, 8, 60, 60);
    addNumbered(list, "send_signal_", 1, 3, 20, 20);
    addNumbered(list, "reply_signal_", 1, 3, 20, 20);
    addNumbered(list, "record_animate_", 1, 14, 100, 100, true);
    // Adds bat_0 to bat_3; bat_255 is listed separately above.
    addNumbered(list, "bat_", 0, 3, 30, 15);
    addNumbered(list, "head_", 1, 8, 60, 60);
    // Each relation gives two entries, _normal and _pressed, so the seven names add fourteen
    // images.
    for (const char* relation :
         {"father", "mother", "grandpa", "grandma", "grandfather", "grandmother", "custom"}) {
        list.push_back({std::string(relation) + "_normal", 70, 70});
        list.push_back({std::string(relation) + "_pressed", 70, 70});
    }
    for (const char* row : {"baby_head", "watch_setting", "health_management", "watch_icon", "address_book",
                            "watch_fare", "ele_icon", "history_icon", "iconfont-xiangce", "setting_icon",
                            "alerts_icon", "change_password", "clean_cache", "help_icon", "about_icon"})
        list.push_back({row, 24, 24});
    for (const char* type : {"bangding_watch", "agree_icon", "dele_bangding_icon", "update_watch",
                             "load_watch", "book_watch", "baby_watch", "gonggao_icon", "school_small_icon"})
        list.push_back({type, 30, 30});
    for (const char* button :
         {"home_call", "home_chat", "home_school", "home_record", "home_album", "home_locate", "home_find",
          "home_zoom_in", "home_zoom_out", "home_show_watch", "home_show_phone", "home_guard", "home_message",
          "home_photo", "home_watch", "home_phone"})
        list.push_back({button, 40, 40});
    return list;
}

// Holds what load() reads back from a PNG. The zeros and false stay when the file cannot be
// decoded, so a missing or unreadable file fails the size checks instead of stopping the test.
struct LoadedImage {
    int width = 0;
    int height = 0;
    bool anyInk = false;
};

// Decodes the PNG with cairo and scans for the first pixel whose alpha is nonzero. Only ARGB32
// surfaces are measured: any other decoded format leaves width and height at zero.
LoadedImage load(const fs::path& file) {
    LoadedImage image;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32) {
        image.width = cairo_image_surface_get_width(surface);
        image.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // The && !image.anyInk conditions end both loops at the first visible pixel.
        for (int y = 0; y < image.height && !image.anyInk; ++y)
            for (int x = 0; x < image.width && !image.anyInk; ++x) {
                std::uint32_t pixel;
                // In ARGB32 each pixel is a native-endian 32-bit word with alpha in the top 8
                // bits. Rows are stride bytes apart, and stride may exceed width*4. memcpy reads
                // the word without assuming alignment.
                std::memcpy(&pixel, data + y * stride + x * 4, sizeof pixel);
                image.anyInk = (pixel >> 24) != 0;
            }
    }
    // Runs on both paths, so the surface returned by a failed decode is released too.
    cairo_surface_destroy(surface);
    return image;
}

class ImageCatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number in the name keeps tests that run at the same time from sharing a folder,
        // and remove_all clears anything left under that name. The folder itself is not created
        // here.
        folder_ = fs::temp_directory_path() / ("imagegen-" + std::to_string(std::random_device{}()));
        fs::remove_all(folder_);
    }
    // Removes everything the test wrote, whether or not it passed.
    void TearDown() override { fs::remove_all(folder_); }

    fs::path folder_;
};

TEST_F(ImageCatalogueTest, EveryLookedUpNameIsDrawnAtTwiceItsPointSizeAndShowsSomething) {
    // Holds one message per image that writeImages could not write.
    const std::vector<std::string> failures = writeImages(catalogue(), folder_);
    // The streamed message is evaluated only when the assertion fails, so front() is only read
    // from a non-empty list.
    ASSERT_TRUE(failures.empty()) << failures.front();
    // Only the names in expectedImages() are checked here; extra recipes in the catalogue pass
    // this test.
    for (const Expected& expected : expectedImages()) {
        const fs::path file = folder_ / imageFileName(expected.name);
        ASSERT_TRUE(fs::exists(file)) << expected.name;
        const LoadedImage image = load(file);
        EXPECT_EQ(image.width, expected.width * imageScale) << expected.name;
        EXPECT_EQ(image.height, expected.height * imageScale) << expected.name;
        EXPECT_TRUE(image.anyInk) << expected.name << " is fully transparent";
    }
}

TEST_F(ImageCatalogueTest, NamesAreUniqueAndTheCommittedResourcesAreUpToDate) {
    // Compares the catalogue with the PNGs checked into the source tree, so changing a recipe's
    // size without regenerating those files fails here.
    const fs::path committed = fs::path(QUORVANE_SOURCE_DIR) / "resources" / "images";
    std::set<std::string> seen;
    for (const ImageRecipe& recipe : catalogue()) {
        // insert's second member is false when the name was already seen.
        EXPECT_TRUE(seen.insert(recipe.name).second) << recipe.name << " is drawn twice";
        // A missing committed file loads as 0x0 and so fails both size checks, which print the
        // hint to regenerate.
        const LoadedImage image = load(committed / imageFileName(recipe.name));
        EXPECT_EQ(image.width, recipe.width * imageScale)
            << recipe.name << ": run imagegen into resources/images";
        EXPECT_EQ(image.height, recipe.height * imageScale)
            << recipe.name << ": run imagegen into resources/images";
    }
}

TEST_F(ImageCatalogueTest, AnUnwritableFolderIsReportedNotIgnored) {
    fs::create_directories(folder_);
    // A regular file sits where writeImages would need a folder, so blocker/images cannot be
    // created under it.
    const fs::path blocker = folder_ / "file";
    { std::ofstream(blocker) << "x"; }
    const std::vector<std::string> failures = writeImages(catalogue(), blocker / "images");
    // At least one failure must be reported for the catalogue.
    EXPECT_FALSE(failures.empty());
}

} // namespace
} // namespace imagegen
