#include "platform/ui/PickerView.h"

#include <gtest/gtest.h>

namespace {

struct Column : ui::PickerViewDataSource, ui::PickerViewDelegate {
    int rows = 0;
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int numberOfRowsInComponent(ui::PickerView&, int) override { return rows; }
};

// The rows a wheel shows from three above the selected one to three below (-1: none), by the
// column's length and the selected row: the wheel turns round, every row shows once, and the
// selected row has a neighbour above and below as soon as there are rows enough for both.
TEST(PickerView, TheWheelShowsEveryRowOnceAroundTheSelectedOneTurningRound) {
    struct Case {
        int rows;
        int selected;
        std::vector<int> shown; // offsets -3 to 3
    };
    const Case cases[] = {
        {0, 0, {-1, -1, -1, -1, -1, -1, -1}},
        {1, 0, {-1, -1, -1, 0, -1, -1, -1}},
        {2, 0, {-1, -1, 1, 0, -1, -1, -1}}, // boy and girl: the girl above the boy
        {2, 1, {-1, -1, 0, 1, -1, -1, -1}},
        {3, 0, {-1, -1, 2, 0, 1, -1, -1}},
        {4, 3, {-1, 1, 2, 3, 0, -1, -1}},
        {12, 0, {9, 10, 11, 0, 1, 2, 3}},
        {24, 12, {9, 10, 11, 12, 13, 14, 15}},
        {60, 59, {56, 57, 58, 59, 0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rows << " rows, row " << c.selected << " selected");
        auto column = std::make_shared<Column>();
        column->rows = c.rows;
        ui::PickerView picker;
        picker.setDataSource(column);
        picker.setDelegate(column);
        picker.selectRow(c.selected, 0);
        std::vector<int> shown;
        for (int offset = -3; offset <= 3; ++offset)
            shown.push_back(picker.rowAtOffset(offset, 0).value_or(-1));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(picker.rowAtOffset(0, 1), std::nullopt) << "no such column";
    }
}

} // namespace
