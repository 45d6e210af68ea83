/*
 * Makes the chat screen's pictures: voice and text bubbles in fixed sizes for own and received
 * messages, and the bottom bar's keyboard and microphone buttons in normal and pressed colours.
 * Each recipe carries a name, a size and a lambda that either calls drawBubble or draws the ring
 * and glyph itself.
 */
#include "tools/imagegen/Families.h"
#include "tools/imagegen/Shapes.h"

namespace imagegen {
namespace {

constexpr double bubbleHeight = 33;
constexpr double tail = 6;

// A message bubble: own messages in the accent colour with the tail on the right, received ones white
// with a hairline border and the tail on the left.
void drawBubble(cairo_t* cr, double w, double h, bool own) {
    // Edges sit half a unit in so the one-unit border falls on pixel centres. The body leaves the
    // tail's width free on the tail side: an own bubble 64 wide spans 0.5 to 57.5.
    const double left = own ? 0.5 : tail + 0.5;
    const double right = own ? w - tail - 0.5 : w - 0.5;
    addRoundedRect(cr, left, 0.5, right - left, h - 1, 8);
    const double tipX = own ? w - 0.5 : 0.5;
    // The tail's base sits one unit inside the body so the two shapes overlap with no gap. Body
    // and tail are then filled as one path.
    const double baseX = own ? right - 1 : left + 1;
    cairo_move_to(cr, baseX, 10);
    cairo_line_to(cr, tipX, 14);
    cairo_line_to(cr, baseX, 19);
    cairo_close_path(cr);
    if (own) {
        palette::accentDark.apply(cr);
        cairo_fill(cr);
        return;
    }
    palette::white.apply(cr);
    // Keeping the path lets the border outline body and tail together.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1);
    palette::lightGrey.apply(cr);
    cairo_stroke(cr);
}

ImageRecipe bubble(std::string name, double width, double height, bool own) {
    return {std::move(name), width, height,
            [own](cairo_t* cr, double w, double h) { drawBubble(cr, w, h, own); }};
}

ImageRecipe barButton(std::string name, Glyph glyph, Colour colour) {
    return {std::move(name), 36, 36, [glyph, colour](cairo_t* cr, double w, double h) {
                // The ring's radius is one less than half the width, so the 1.5-wide stroke stays
                // inside the 36-unit picture.
                addCircle(cr, w / 2, h / 2, w / 2 - 1);
                cairo_set_line_width(cr, 1.5);
                colour.apply(cr);
                cairo_stroke(cr);
                drawGlyph(cr, glyph, colour, w / 2, h / 2, w * 0.6);
            }};
}

} // namespace

ImageRecipes chatImages() {
    ImageRecipes recipes;
    // Voice bubbles at the widths the chat list gives them, by message length.
    const double ownWidths[] = {64, 104, 144, 184, 214};
    const double receivedWidths[] = {64, 74, 84, 104, 114};
    for (int i = 0; i < 5; ++i) {
        recipes.push_back(bubble("send_" + std::to_string(i + 1), ownWidths[i], bubbleHeight, true));
        recipes.push_back(bubble("reply_" + std::to_string(i + 1), receivedWidths[i], bubbleHeight, false));
    }
    // Text bubbles, growing with the text.
    const double textSizes[3][2] = {{150, 40}, {200, 40}, {240, 60}};
    for (int i = 0; i < 3; ++i) {
        // Text bubbles are numbered 4 to 6, apart from the voice bubbles' 1 to 5.
        const std::string number = std::to_string(i + 4);
        recipes.push_back(bubble("send_msg_" + number, textSizes[i][0], textSizes[i][1], true));
        recipes.push_back(bubble("reply_msg_" + number, textSizes[i][0], textSizes[i][1], false));
    }
    recipes.push_back(barButton("chat_bottom_keyboard_nor", Glyph::Keyboard, palette::grey));
    recipes.push_back(barButton("chat_bottom_keyboard_press", Glyph::Keyboard, palette::accentDark));
    recipes.push_back(barButton("chat_bottom_voice_nor", Glyph::Microphone, palette::grey));
    recipes.push_back(barButton("chat_bottom_voice_press", Glyph::Microphone, palette::accentDark));
    return recipes;
}

} // namespace imagegen
