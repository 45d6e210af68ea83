#pragma once

typedef struct _cairo cairo_t;

namespace ui {
class TableViewCell;
} // namespace ui

namespace ui::render {

// The grey of a selected cell, beneath its content.
void paintCellBackground(cairo_t* cr, const TableViewCell& cell);
// Above a cell's content: its accessory (chevron, checkmark, detail button) and, in a table with
// single-line separators, the separator along its bottom.
void paintCellOverlay(cairo_t* cr, const TableViewCell& cell);

} // namespace ui::render
