/*
 * Tests the help texts and the help pages. Each family must use only its own word for the watch.
 * Every drawn page must have the set width, scroll, have words below the title band and differ
 * from the others. The JPEGs the generator writes, and those stored in the source tree, must
 * declare the drawn page's size. jpegSize reads the frame header directly, so no decoder is
 * needed.
 */
#include "tools/imagegen/HelpPages.h"
#include "tools/imagegen/ImageWriter.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig keeps the patterns it has matched for the life of the process where the leak checker
// cannot see them; their amount is bounded by the fonts asked for, not by the pages drawn.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif

namespace imagegen {
namespace {

namespace fs = std::filesystem;

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The size a JPEG's frame header declares; none for bytes that are no JPEG.
std::optional<PixelSize> jpegSize(const std::string& bytes) {
    // A JPEG begins with the FF D8 start marker; any other start, or fewer than 4 bytes, is
    // treated as no JPEG.
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF ||
        static_cast<unsigned char>(bytes[1]) != 0xD8)
        return std::nullopt;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
    // Walks the segments after the start marker. Each begins with FF, a marker byte and a
    // big-endian length that counts its own two bytes, hence the step of 2 + length. The loop
    // stays 9 bytes short of the end so the header reads below are in range.
    for (std::size_t at = 2; at + 9 < bytes.size();) {
        if (byte(at) != 0xFF)
            return std::nullopt;
        const unsigned marker = byte(at + 1);
        const std::size_t length = byte(at + 2) << 8 | byte(at + 3);
        // C0 to C2 are frame headers. After the length and a precision byte come the height and
        // then the width, two bytes each, so the width is read from at + 7.
        if (marker >= 0xC0 && marker <= 0xC2)
            return PixelSize{byte(at + 7) << 8 | byte(at + 8), byte(at + 5) << 8 | byte(at + 6)};
        at += 2 + length;
    }
    return std::nullopt;
}

std::uint32_t pixelAt(cairo_surface_t* surface, int x, int y) {
    std::uint32_t pixel;
    std::memcpy(&pixel,
                cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + x * 4,
                sizeof pixel);
    // The mask drops the alpha byte, so a white pixel compares equal to 0xFFFFFF whatever that
    // byte holds.
    return pixel & 0xFFFFFF;
}

// How many pixels below the title band are as dark as the words.
int darkPixelsBelowTheBand(cairo_surface_t* surface) {
    int dark = 0;
    // The band is taken to end 120 points down, which is 240 pixels at scale 2.
    const int top = static_cast<int>(120 * imageScale);
    for (int y = top; y < cairo_image_surface_get_height(surface); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            const std::uint32_t pixel = pixelAt(surface, x, y);
            // A pixel counts as dark only when all three channels are below 128.
            dark += (pixel >> 16 & 0xFF) < 128 && (pixel >> 8 & 0xFF) < 128 && (pixel & 0xFF) < 128;
        }
    }
    return dark;
}

// Copies the whole buffer, row padding included, so two pages compare equal only when every stored
// byte matches.
std::string pixelsOf(cairo_surface_t* surface) {
    const auto* data = reinterpret_cast<const char*>(cairo_image_surface_get_data(surface));
    return {data, data + static_cast<std::size_t>(cairo_image_surface_get_stride(surface)) *
                             static_cast<std::size_t>(cairo_image_surface_get_height(surface))};
}

TEST(HelpTexts, EachFamilyNamesItsWatchInEachLanguage) {
    const struct {
        const char* language;
        const char* k4Word;
        const char* k5Word;
    } cases[] = {{"en", "device", "watch"}, {"zh-Hans", "设备", "手表"}, {"zh-Hant", "設備", "手錶"}};
    for (const auto& c : cases) {
        // Each family's text must hold its own word, must not hold the other family's word, and
        // must keep no "{w}" mark.
        for (const auto& [family, word, other] : {std::tuple{HelpFamily::K4, c.k4Word, c.k5Word},
                                                  std::tuple{HelpFamily::K5, c.k5Word, c.k4Word}}) {
            const HelpText text = helpText(c.language, family);
            std::string all = text.title + text.introduction;
            for (const HelpSection& section : text.sections)
                all += section.heading + section.body;
            EXPECT_EQ(text.sections.size(), 6u) << c.language;
            EXPECT_NE(all.find(word), std::string::npos) << c.language << ": " << word;
            EXPECT_EQ(all.find(other), std::string::npos) << c.language << ": " << other;
            EXPECT_EQ(all.find("{w}"), std::string::npos) << c.language;
        }
    }
}

TEST(HelpPages, EachFamilyAndLanguageIsAPageOfItsOwnWords) {
    std::set<std::string> names;
    std::set<std::string> pictures;
    for (const HelpPage& page : helpPages()) {
        SCOPED_TRACE(page.fileName());
        EXPECT_TRUE(names.insert(page.fileName()).second);
        const Surface surface = drawHelpPage(page);
        EXPECT_EQ(cairo_image_surface_get_width(surface.get()), kHelpPageWidth * imageScale);
        // Longer than the screen it is shown on: the page scrolls.
        EXPECT_GT(cairo_image_surface_get_height(surface.get()), 568 * imageScale);
        EXPECT_GT(darkPixelsBelowTheBand(surface.get()), 20000) << "the sections' words";
        // Pixel (4, 4) lies inside the title band, so it must not be white.
        EXPECT_NE(pixelAt(surface.get(), 4, 4), 0xFFFFFFu) << "the title band";
        // A set insert fails on a duplicate, so any two pages drawn alike fail this check.
        EXPECT_TRUE(pictures.insert(pixelsOf(surface.get())).second) << "the same as another page";
    }
    // Two families times three languages must give six distinct file names.
    EXPECT_EQ(names.size(), 6u);
}

TEST(HelpPages, TheCommittedPicturesAreTheGeneratorsJpegs) {
    // A random folder name keeps separate runs from writing into the same folder.
    const fs::path folder = fs::temp_directory_path() / ("help-" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(writeHelpPages(folder).empty());
    const fs::path committed = fs::path(QUORVANE_SOURCE_DIR) / "simulator" / "fixtures" / "help";
    for (const HelpPage& page : helpPages()) {
        SCOPED_TRACE(page.fileName());
        const Surface surface = drawHelpPage(page);
        const PixelSize drawn{cairo_image_surface_get_width(surface.get()),
                              cairo_image_surface_get_height(surface.get())};
        // Only the declared size is compared, so the check does not depend on the exact bytes the
        // encoder writes.
        EXPECT_EQ(jpegSize(readBytes(folder / page.fileName())), drawn);
        EXPECT_EQ(jpegSize(readBytes(committed / page.fileName())), drawn)
            << "run imagegen with simulator/fixtures/help as its second folder";
    }
    // The folder is removed only when the test reaches this point; a failed ASSERT above returns
    // before it.
    fs::remove_all(folder);
}

} // namespace
} // namespace imagegen
