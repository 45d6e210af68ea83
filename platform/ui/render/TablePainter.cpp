/*
 * Paints the parts of table cells that the toolkit draws itself, in each cell's bounds. A
 * selection fill goes beneath the cell's content. Above the content go a standard accessory, drawn
 * only when the cell has no accessory view, and a bottom separator when the cell's superview is a
 * table using single-line separators.
 */
#include "platform/ui/render/TablePainter.h"

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/Style.h"
#include "platform/ui/render/TextLayout.h"

#include <cairo.h>
#include <numbers>

namespace ui::render {

namespace {

// The separator starts 15 points in from the left edge and runs to the right edge.
constexpr double kSeparatorInset = 15;
// Standard accessories are drawn with their right edge 15 points in from the cell's right.
constexpr double kAccessoryMargin = 15;

// The first point starts the path and each later one extends it; round caps and joins keep the
// corners of chevron and checkmark soft.
void strokePolyline(cairo_t* cr, std::initializer_list<Point> points, double width, Color color) {
    bool first = true;
    for (const Point p : points) {
        first ? cairo_move_to(cr, p.x, p.y) : cairo_line_to(cr, p.x, p.y);
        first = false;
    }
    setColor(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A chevron 8 by 13 points whose right edge is at the x.
void drawChevron(cairo_t* cr, double right, double midY) {
    // The tip sits 1 point inside the x, and the round cap of a 2-point line reaches the remaining
    // point.
    strokePolyline(cr, {{right - 7, midY - 6.5}, {right - 1, midY}, {right - 7, midY + 6.5}}, 2,
                   style::kChevron);
}

// A round "i" button, 22 points across, whose right edge is at the x.
void drawDetailButton(cairo_t* cr, double right, double midY) {
    const Point centre{right - 11, midY};
    // A new sub-path keeps the circle from being joined to any current point.
    cairo_new_sub_path(cr);
    // A radius of 10.5 plus half of the 1-point line makes 22 points across.
    cairo_arc(cr, centre.x, centre.y, 10.5, 0, 2 * std::numbers::pi);
    setColor(cr, style::kTint);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    TextLayout::Options options;
    // The letter is laid out 22 points wide and centred, then placed from 11 points left of the
    // centre, so it sits on the centre across; its height centres it down.
    options.width = 22;
    options.alignment = TextAlignment::Center;
    const TextLayout letter("i", Font::boldSystemFont(14), options);
    letter.draw(cr, {centre.x - 11, centre.y - letter.size().height / 2}, style::kTint);
}

} // namespace

void paintCellBackground(cairo_t* cr, const TableViewCell& cell) {
    // A selected cell whose selection style is None gets no fill.
    if (cell.isSelected() && cell.selectionStyle() != TableViewCellSelectionStyle::None) {
        fillRect(cr, cell.bounds(), style::kSelectedCell);
    }
}

void paintCellOverlay(cairo_t* cr, const TableViewCell& cell) {
    const Rect bounds = cell.bounds();
    if (!cell.accessoryView()) {
        const double right = bounds.maxX() - kAccessoryMargin;
        switch (cell.accessoryType()) {
        case TableViewCellAccessoryType::None:
            break;
        case TableViewCellAccessoryType::DisclosureIndicator:
            drawChevron(cr, right, bounds.midY());
            break;
        case TableViewCellAccessoryType::Checkmark:
            // The checkmark spans 14 points across, dipping 5 points below the middle and rising 6
            // above it.
            strokePolyline(
                cr, {{right - 14, bounds.midY()}, {right - 9, bounds.midY() + 5}, {right, bounds.midY() - 6}},
                2, style::kTint);
            break;
        case TableViewCellAccessoryType::DetailDisclosureButton:
        // Both detail types draw the same round button and no chevron.
        case TableViewCellAccessoryType::DetailButton:
            drawDetailButton(cr, right, bounds.midY());
            break;
        }
    }
    // A cell outside a TableView gets no separator.
    const auto* table = dynamic_cast<const TableView*>(cell.superview().get());
    if (table && table->separatorStyle() == TableViewCellSeparatorStyle::SingleLine) {
        const double pixel = pixelInPoints(cr);
        // The hairline is placed one pixel, in points, above the bottom so that it stays inside
        // the cell's bounds.
        hairline(cr, {bounds.minX() + kSeparatorInset, bounds.maxY() - pixel},
                 {bounds.maxX(), bounds.maxY() - pixel}, style::kSeparator);
    }
}

} // namespace ui::render
