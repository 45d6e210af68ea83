#include "platform/gfx/Font.h"

#include <gtest/gtest.h>

namespace {

// Without the renderer's measurer a text is measured by the approximation, which starts a new line
// at every line break the drawing starts one at, whatever its kind, with the room wrapped in or not.
TEST(FontApproximation, EveryKindOfLineBreakStartsALine) {
    gfx::Font::setMeasurer(nullptr);
    const gfx::Font font = gfx::Font::systemFont(15);
    struct Case {
        const char* text;
        int lines;
    };
    const Case cases[] = {
        {"ab", 1},         {"a\nb", 2},       {"a\r\nb", 2}, {"a\rb", 2},
        {"a\u2028b", 2},   {"a\u2029b", 2},   {"a\n\nb", 3}, {"a\r\n\r\nb", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(font.sizeOfText(c.text).height, c.lines * font.lineHeight());
        EXPECT_DOUBLE_EQ(font.sizeOfText(c.text, 200, 0).height, c.lines * font.lineHeight());
        if (c.lines > 1) {
            EXPECT_DOUBLE_EQ(font.sizeOfText(c.text, 200, 0).width, font.sizeOfText("a", 200, 0).width)
                << "a line break takes no room";
        }
    }
}

} // namespace
