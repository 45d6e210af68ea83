/*
 * Tests the on-screen keyboard in two ways. `keyboardKeys` must lay out, for each `KeyboardType`,
 * the expected set of labelled key rects inside `Keyboard::frame()`, one key per label and none
 * overlapping. `paintKeyboard` draws that layout with cairo, and the window's picture must match a
 * keyboard painted alone pixel for pixel. A text field's keyboard type decides which kind the
 * window shows once the field is tapped.
 */
#include "RenderFixture.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/render/KeyboardLayout.h"
#include "platform/ui/render/KeyboardPainter.h"

#include <algorithm>
#include <cairo.h>
#include <set>

// The on-screen keyboard shows the keys the field with the keyboard asks for, in the window's
// picture as a person sees it.

namespace ui::render::testing {
namespace {

// Collects the labels of one kind's keys; a set collapses repeated labels, which is why the size
// is also compared with the key count.
std::set<std::string> labelsOf(KeyboardType type) {
    std::set<std::string> labels;
    for (const KeyboardKey& key : keyboardKeys(type, Keyboard::frame()))
        labels.insert(key.label);
    return labels;
}

// Starts from the ten digit labels and one shared key label that every pad has, then adds the
// pad's extra keys.
std::set<std::string> digitsAnd(std::initializer_list<std::string> more) {
    std::set<std::string> labels = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "\u232b"};
    labels.insert(more.begin(), more.end());
    return labels;
}

TEST(KeyboardLayout, EachKindHasTheKeysOfItsKindWithinTheFrameAndApart) {
    const std::set<std::string> letters = {
        "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "A",      "S",      "D",   "F",     "G",     "H",
        "J", "K", "L", "Z", "X", "C", "V", "B", "N", "M", "\u21e7", "\u232b", "123", "space", "return"};
    std::set<std::string> punctuation = {"1", "2", "3", "4", "5", "6",   "7",      "8",   "9",     "0",
                                         "-", "/", ":", ";", "(", ")",   "$",      "&",   "@",     "\"",
                                         ".", ",", "?", "!", "'", "#+=", "\u232b", "ABC", "space", "return"};
    const struct {
        KeyboardType type;
        std::set<std::string> labels;
    } cases[] = {
        {KeyboardType::Default, letters},
        {KeyboardType::ASCIICapable, letters},
        {KeyboardType::EmailAddress, letters},
        {KeyboardType::NumbersAndPunctuation, punctuation},
        {KeyboardType::NumberPad, digitsAnd({})},
        {KeyboardType::DecimalPad, digitsAnd({"."})},
        {KeyboardType::PhonePad, digitsAnd({"+*#"})},
    };
    const Rect frame = Keyboard::frame();
    for (const auto& c : cases) {
        const std::vector<KeyboardKey> keys = keyboardKeys(c.type, frame);
        EXPECT_EQ(labelsOf(c.type), c.labels) << static_cast<int>(c.type);
        EXPECT_EQ(keys.size(), c.labels.size()) << "one key each";
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const Rect key = keys[i].frame;
            // Each key must fit inside the keyboard frame, and no two keys may overlap, checked
            // over every pair.
            EXPECT_TRUE(frame.contains(key)) << keys[i].label;
            for (std::size_t j = i + 1; j < keys.size(); ++j)
                EXPECT_FALSE(key.intersects(keys[j].frame)) << keys[i].label << " on " << keys[j].label;
        }
    }
}

class KeyboardPictureTest : public RenderFixture {
protected:
    // The keyboard of the kind painted alone, where the window shows it.
    gfx::ImagePtr keyboardAlone(KeyboardType type) {
        // Painted at scale 2, so the picture's pixels line up with a window picture kept at the
        // same scale.
        const double scale = 2;
        const Rect frame = Keyboard::frame();
        cairo_surface_t* surface =
            cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(frame.width() * scale),
                                       static_cast<int>(frame.height() * scale));
        cairo_t* cr = cairo_create(surface);
        cairo_scale(cr, scale, scale);
        // Shifts the drawing so the keyboard frame's top-left lands at the surface's origin.
        cairo_translate(cr, -frame.x(), -frame.y());
        paintKeyboard(cr, frame, type);
        cairo_destroy(cr);
        // Ownership of the surface passes to the image, after the cairo context is destroyed.
        return gfx::Image::adoptSurface(surface, scale);
    }

    // Whether the window's picture shows, in the keyboard's frame, the keyboard of the kind.
    bool showsKeyboard(const gfx::Image& window, KeyboardType type) {
        const gfx::ImagePtr alone = keyboardAlone(type);
        // Only the rows are offset: x is used unchanged, which assumes the keyboard frame starts
        // at x = 0 and that the window picture has the same scale as the one painted alone.
        const int top = static_cast<int>(Keyboard::frame().y() * window.scale());
        for (int y = 0; y < alone->pixelHeight(); ++y) {
            for (int x = 0; x < alone->pixelWidth(); ++x) {
                // Returns false at the first pixel that differs by more than 0.01.
                if (!near(window.pixelColor(x, top + y), alone->pixelColor(x, y), 0.01))
                    return false;
            }
        }
        return true;
    }

    std::shared_ptr<TextField> field(double y, KeyboardType type) {
        auto made = add(std::make_shared<TextField>(Rect{20, y, 280, 36}));
        made->setBorderStyle(TextBorderStyle::RoundedRect);
        made->setKeyboardType(type);
        return made;
    }
};

TEST_F(KeyboardPictureTest, TheWindowShowsTheKeysOfTheFieldThatHasTheKeyboard) {
    const auto phone = field(80, KeyboardType::NumberPad);
    const auto name = field(130, KeyboardType::Default);

    harness_.tap(*phone);
    ASSERT_TRUE(Keyboard::isVisible());
    EXPECT_EQ(Keyboard::type(), KeyboardType::NumberPad);
    const auto pad = keep("keyboard-number-pad");
    EXPECT_TRUE(showsKeyboard(*pad, KeyboardType::NumberPad));
    // Checks that the comparison tells the two kinds apart and does not match any keyboard.
    EXPECT_FALSE(showsKeyboard(*pad, KeyboardType::Default));

    // Moving to the next field changes the keys, not the keyboard's place.
    harness_.tap(*name);
    ASSERT_TRUE(Keyboard::isVisible());
    const auto letters = keep("keyboard-letters");
    EXPECT_TRUE(showsKeyboard(*letters, KeyboardType::Default));
    EXPECT_FALSE(showsKeyboard(*letters, KeyboardType::NumberPad));
}

TEST_F(KeyboardPictureTest, EachKindOfKeysAsAPersonSeesThem) {
    const struct {
        KeyboardType type;
        const char* picture;
    } kinds[] = {
        {KeyboardType::NumbersAndPunctuation, "keyboard-numbers-and-punctuation"},
        {KeyboardType::DecimalPad, "keyboard-decimal-pad"},
        {KeyboardType::PhonePad, "keyboard-phone-pad"},
    };
    for (const auto& kind : kinds) {
        const auto typed = field(80, kind.type);
        harness_.tap(*typed);
        // Each field is removed after its check, so the next field at y 80 is the only one there.
        EXPECT_TRUE(showsKeyboard(*keep(kind.picture), kind.type)) << kind.picture;
        typed->removeFromSuperview();
    }
}

} // namespace
} // namespace ui::render::testing
