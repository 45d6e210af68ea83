/*
 * Exercises the table view against a fake that is both its data source and its delegate. The
 * fixture fills the fake with 100 one-line rows, attaches it to a 320x440 table and shows that
 * table through the test harness. Each test then drives the table by scrolling, changing row
 * heights, tapping or swiping. It checks what the fake recorded (cells built, cells asked for,
 * selections) together with the table's cells and geometry.
 */
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

// Serves every section from the same texts and reuses cells through the table's queue under the
// identifier "row". It records its calls so the tests can count them.
struct Rows : ui::TableViewDataSource, ui::TableViewDelegate {
    std::vector<std::string> texts;
    // cellsMade counts only cells built because the queue was empty; cellsAsked counts every
    // request, whether the cell was reused or not.
    int cellsMade = 0;
    int cellsAsked = 0;
    std::map<int, double> heights; // rows of another height than the table's
    std::vector<ui::IndexPath> selected;

    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(texts.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& at) override {
        ++cellsAsked;
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
            ++cellsMade;
        }
        cell->textLabel()->setText(texts[at.row]);
        return cell;
    }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle,
                            const ui::IndexPath& at) override {
        // The text is removed before the table is told, so the row count the data source reports
        // already matches the deletion: 99 after one of 100.
        texts.erase(texts.begin() + at.row);
        table.deleteRowsAtIndexPaths({at});
    }
    void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& at) override { selected.push_back(at); }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& at) override {
        const auto found = heights.find(at.row);
        // No entry means the row keeps the table's own height.
        return found == heights.end() ? std::nullopt : std::optional(found->second);
    }
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 100; ++i) {
            rows_->texts.push_back("row " + std::to_string(i));
        }
        table_->setDataSource(rows_);
        table_->setDelegate(rows_);
        // The table has to be on the shown screen for the harness to lay it out and find rows by
        // their text.
        screen_->view()->addSubview(table_);
        harness_.show(screen_);
    }

    ui::testing::Harness harness_;
    std::shared_ptr<Rows> rows_ = std::make_shared<Rows>();
    std::shared_ptr<ui::TableView> table_ = std::make_shared<ui::TableView>(ui::Rect{0, 0, 320, 440});
    std::shared_ptr<ui::ViewController> screen_ = std::make_shared<ui::ViewController>();
};

TEST_F(TableViewTest, OnlyRowsInViewHaveCellsAndScrolledOutCellsAreReused) {
    EXPECT_EQ(table_->visibleCells().size(), 10u) << "440 points of 44-point rows";
    EXPECT_EQ(table_->contentSize().height, 4400);
    EXPECT_EQ(rows_->cellsMade, 10);
    // An offset of 2200 is 50 rows of 44 points down, so rows 50 to 59 come into view and the ten
    // cells of rows 0 to 9 are dequeued for them.
    table_->setContentOffset({0, 2200});
    EXPECT_EQ(rows_->cellsMade, 10) << "the cells that left are dequeued again";
    ASSERT_TRUE(table_->cellForRowAtIndexPath({0, 50}));
    EXPECT_EQ(table_->cellForRowAtIndexPath({0, 50})->textLabel()->text(), "row 50");
    EXPECT_EQ(table_->cellForRowAtIndexPath({0, 0}), nullptr);
}

TEST_F(TableViewTest, NewRowHeightsMoveTheCellsInViewWithoutAskingForThemAgain) {
    const auto first = table_->cellForRowAtIndexPath({0, 0});
    const auto second = table_->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(first && second);
    const int asked = rows_->cellsAsked;
    // Row 0 grows by 76 points. Rows 1 to 7 now end at 120 + 7 * 44 = 428, row 8 still starts
    // inside the 440-point view at 428, and row 9, now starting at 472, leaves it.
    rows_->heights[0] = 120;
    table_->updateRowHeights();
    EXPECT_EQ(rows_->cellsAsked, asked) << "the cells in view stay; the last one left the view";
    EXPECT_EQ(table_->cellForRowAtIndexPath({0, 0}), first);
    EXPECT_EQ(first->frame(), (ui::Rect{0, 0, 320, 120}));
    EXPECT_EQ(second->frame(), (ui::Rect{0, 120, 320, 44}));
    EXPECT_EQ(table_->cellForRowAtIndexPath({0, 9}), nullptr);
    EXPECT_EQ(table_->contentSize().height, 4400 + 76);

    // At the end of the list, rows that shrink pull the offset back within the content.
    table_->setContentOffset({0, table_->contentSize().height - 440});
    rows_->heights.clear();
    table_->updateRowHeights();
    // With 44-point rows again the content is 4400 high, so the offset of 4036 lies past the
    // largest allowed, 4400 - 440 = 3960, and is brought back to it.
    EXPECT_EQ(table_->contentOffset().y, 4400 - 440);
    EXPECT_EQ(table_->cellForRowAtIndexPath({0, 99})->frame().y(), 4400 - 44);
}

TEST_F(TableViewTest, ATapSelectsTheRow) {
    harness_.tap("row 3");
    EXPECT_EQ(rows_->selected, (std::vector<ui::IndexPath>{{0, 3}}));
    // Row 70 is off screen; selecting it through the harness still reaches both the delegate and
    // the table's selection.
    harness_.selectRow(*table_, {0, 70});
    EXPECT_EQ(rows_->selected.back(), (ui::IndexPath{0, 70}));
    EXPECT_EQ(table_->indexPathForSelectedRow(), (ui::IndexPath{0, 70}));
}

TEST_F(TableViewTest, SwipeToDeleteAsksTheDataSource) {
    harness_.swipeToDelete(*table_, {0, 1});
    EXPECT_EQ(table_->numberOfRowsInSection(0), 99);
    EXPECT_EQ(table_->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "row 2");
}

} // namespace
