/*
 * Tests a collection view whose flow layout puts four square items in each row, fed by a Grid
 * object that serves as both data source and delegate. The fixture builds the view inside a shown
 * screen and runs pending work, so the first rows already have cells when each test starts. Grid
 * counts the cells it has to construct and records the rows selected, and the tests read both to
 * check cell reuse and selection.
 */
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

// Stands in for an app's data source: count sets the number of items, made counts cells
// constructed rather than cells requested, and selected keeps the tapped rows in tap order.
class Grid : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    int numberOfItemsInSection(ui::CollectionView&, int) override { return count; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& indexPath) override {
        // Dequeuing first lets a reload hand back existing cells, so made only rises when no
        // reusable "cell" is available.
        auto cell = view.dequeueReusableCellWithReuseIdentifier("cell");
        if (!cell) {
            cell = std::make_shared<ui::CollectionViewCell>("cell");
            ++made;
        }
        // The tag is set on every call because a reused cell may last have shown another item.
        cell->setTag(indexPath.row);
        return cell;
    }
    void didSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) override {
        selected.push_back(indexPath.row);
    }
    int count = 10;
    int made = 0;
    std::vector<int> selected;
};

class CollectionViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::make_shared<ui::ViewController>();
        harness.show(screen);
        // Four items and three 3-point gaps fill the 320-point width: (320 - 9) / 4 = 77.75 points
        // a side.
        const double side = (320 - 9) / 4.0;
        grid = std::make_shared<ui::CollectionView>(ui::Rect{0, 64, 320, 200},
                                                    ui::CollectionViewFlowLayout{{side, side}, {}, 3, 3});
        grid->setDataSource(source);
        grid->setCollectionDelegate(source);
        screen->view()->addSubview(grid);
        harness.runPending();
    }
    ui::testing::Harness harness;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::CollectionView> grid;
    std::shared_ptr<Grid> source = std::make_shared<Grid>();
};

TEST_F(CollectionViewTest, FourSquaresFillARowAndOnlyItemsInViewHaveCells) {
    const double side = (320 - 9) / 4.0;
    // Item 3 ends the first row: 3 × (77.75 + 3) + 77.75 = 320.
    EXPECT_DOUBLE_EQ(grid->frameForItemAtIndexPath({0, 3}).maxX(), 320);
    EXPECT_DOUBLE_EQ(grid->frameForItemAtIndexPath({0, 4}).minY(), side + 3);
    // Ten items make rows of 4, 4 and 2, so the content is 3 × 77.75 + 2 × 3 = 239.25 points tall.
    EXPECT_DOUBLE_EQ(grid->contentSize().height, 3 * side + 6);
    EXPECT_EQ(grid->visibleCells().size(), 10u); // three rows reach into 200 points
    // x = 79.25 falls between item 0's right edge at 77.75 and item 1's left edge at 80.75.
    ASSERT_TRUE(grid->indexPathForItemAtPoint({side + 1.5, 1}).has_value() == false); // the gap
    EXPECT_EQ(grid->indexPathForItemAtPoint({side + 5, 1})->row, 1);
    // y = 250 lies below the 239.25-point content, so no item is hit.
    EXPECT_FALSE(grid->indexPathForItemAtPoint({100, 250}).has_value());

    const auto first = grid->cellForItemAtIndexPath({0, 0});
    const auto second = grid->cellForItemAtIndexPath({0, 1});
    // Shrinking to two items and reloading checks that no new cell is built and each surviving
    // item gets its old cell back.
    source->count = 2;
    grid->reloadData();
    EXPECT_EQ(grid->visibleCells().size(), 2u);
    EXPECT_EQ(source->made, 10); // reused
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 0}), first) << "each cell back at the item it showed";
    EXPECT_EQ(grid->cellForItemAtIndexPath({0, 1}), second);
}

TEST_F(CollectionViewTest, ATapSelectsOneItemAtATime) {
    harness.selectItem(*grid, {0, 5});
    // The second selection is expected to clear the first, while the delegate still hears of both
    // taps in order.
    harness.selectItem(*grid, {0, 2});
    EXPECT_EQ(source->selected, (std::vector<int>{5, 2}));
    EXPECT_TRUE(grid->cellForItemAtIndexPath({0, 2})->isSelected());
    EXPECT_FALSE(grid->cellForItemAtIndexPath({0, 5})->isSelected());
    // Row 2 no longer exists after the reload with one item, so the test expects the selection to
    // be dropped.
    source->count = 1;
    grid->reloadData();
    EXPECT_FALSE(grid->indexPathForSelectedItem().has_value());
}

} // namespace
