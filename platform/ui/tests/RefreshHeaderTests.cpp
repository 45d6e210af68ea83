/*
 * Tests a pull-to-refresh header attached to a table. As the table is dragged down past its top
 * edge, the header moves from Pulling to ReadyToRelease and shows the matching text. When let go
 * beyond its height, it runs its action once and stays in the refreshing state until
 * endRefreshing. holdPulled and letGo drive raw touches through the window so a test can look at
 * the state mid-drag, while the harness's pullDown performs a whole pull in one step. The last
 * test checks that a plain table without a header stops its drag at the top edge.
 */
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/RefreshHeader.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

using ui::kit::RefreshHeader;

struct Rows : ui::TableViewDataSource {
    // Always three rows, with a fresh cell built for each request, since these tests look only at
    // the scroll edge.
    int numberOfRowsInSection(ui::TableView&, int) override { return 3; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&,
                                                             const ui::IndexPath& at) override {
        auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("row " + std::to_string(at.row));
        return cell;
    }
};

class RefreshHeaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        table_->setDataSource(rows_);
        screen_->view()->addSubview(table_);
        header_ =
            RefreshHeader::addToScrollView(table_, {"pull", "loading", "release"}, [this] { ++refreshes_; });
        harness_.show(screen_);
    }

    // Holds the touch down after dragging the table down by the distance.
    void holdPulled(double distance) {
        // Touches go to the window, so the table point is converted into window coordinates first.
        const ui::Point start = table_->convertPointToView({160, 20}, nullptr);
        harness_.window()->beginTouch(0, start);
        // Ten moves 0.1 seconds apart, each adding a tenth of the distance, so the drag has steps
        // and time to pass through its states.
        for (int step = 1; step <= 10; ++step) {
            harness_.advance(0.1);
            harness_.window()->moveTouch(0, {start.x, start.y + distance * step / 10});
        }
    }
    void letGo() {
        harness_.window()->endTouch(0, harness_.window()->convertPointToView({160, 20}, nullptr));
        // Pending work runs so the state change on release has taken effect before the test
        // checks.
        harness_.runPending();
    }

    ui::testing::Harness harness_;
    std::shared_ptr<Rows> rows_ = std::make_shared<Rows>();
    std::shared_ptr<ui::TableView> table_ = std::make_shared<ui::TableView>(ui::Rect{0, 64, 320, 440});
    std::shared_ptr<ui::ViewController> screen_ = std::make_shared<ui::ViewController>();
    std::shared_ptr<RefreshHeader> header_;
    int refreshes_ = 0;
};

TEST_F(RefreshHeaderTest, ShowsEachTextAsThePullGoesOnAndRefreshesOnceWhenLetGoPastItsHeight) {
    EXPECT_EQ(RefreshHeader::headerOf(*table_), header_);
    EXPECT_EQ(header_->frame().y(), -RefreshHeader::kHeight) << "just above the content";

    holdPulled(60); // half of it shows: 30 points
    EXPECT_EQ(header_->state(), RefreshHeader::State::Pulling);
    EXPECT_EQ(header_->shownText(), "pull");
    EXPECT_NE(harness_.findText("pull"), nullptr);

    // Five more moves of 24 points each take the drag 120 points further, far enough for the
    // offset to reach the header's height.
    for (int step = 1; step <= 5; ++step) {
        harness_.advance(0.1);
        harness_.window()->moveTouch(0, table_->convertPointToView({160, 20 + 60 + 24.0 * step}, nullptr));
    }
    EXPECT_LE(table_->contentOffset().y, -RefreshHeader::kHeight);
    EXPECT_EQ(header_->state(), RefreshHeader::State::ReadyToRelease);
    EXPECT_EQ(header_->shownText(), "release");
    EXPECT_EQ(refreshes_, 0) << "nothing runs before the person lets go";

    letGo();
    EXPECT_EQ(refreshes_, 1);
    EXPECT_TRUE(header_->isRefreshing());
    EXPECT_EQ(header_->shownText(), "loading");
    EXPECT_EQ(table_->contentOffset().y, -RefreshHeader::kHeight) << "the content waits below the header";

    // While refreshing, another full pull must not run the action again.
    harness_.pullDown(*table_);
    EXPECT_EQ(refreshes_, 1) << "a pull while refreshing asks nothing more";

    // Ending the refresh gives back the offset and the top inset and clears the text.
    header_->endRefreshing();
    EXPECT_FALSE(header_->isRefreshing());
    EXPECT_EQ(table_->contentOffset().y, 0);
    EXPECT_EQ(table_->contentInset().top, 0);
    EXPECT_EQ(header_->shownText(), "");
}

TEST_F(RefreshHeaderTest, AShortPullGoesBackWithoutRefreshing) {
    // The test expects an 80-point drag to fall short of the header's height, so releasing goes
    // back to Idle without running the action.
    holdPulled(80);
    letGo();
    EXPECT_EQ(refreshes_, 0);
    EXPECT_EQ(header_->state(), RefreshHeader::State::Idle);
    EXPECT_EQ(table_->contentOffset().y, 0) << "the edge goes back once the drag ends";
}

TEST_F(RefreshHeaderTest, ThePullStepAndBeginRefreshingEachRunTheActionOnce) {
    harness_.pullDown(*table_);
    EXPECT_EQ(refreshes_, 1);
    header_->endRefreshing();
    // A second begin while already refreshing does not run the action again.
    header_->beginRefreshing();
    header_->beginRefreshing();
    EXPECT_EQ(refreshes_, 2);
    EXPECT_EQ(table_->contentOffset().y, -RefreshHeader::kHeight);
    header_->endRefreshing();
    // A second end must not lower the top inset a second time.
    header_->endRefreshing();
    EXPECT_EQ(table_->contentInset().top, 0) << "a second end gives nothing back twice";
}

TEST(ScrollViewEdge, WithoutTheHeaderADragStopsAtTheTopEdge) {
    ui::testing::Harness harness;
    auto screen = std::make_shared<ui::ViewController>();
    auto rows = std::make_shared<Rows>();
    auto table = std::make_shared<ui::TableView>(ui::Rect{0, 64, 320, 440});
    table->setDataSource(rows);
    screen->view()->addSubview(table);
    harness.show(screen);
    double least = 0;
    // Tracks the smallest vertical offset reported during the drag, starting from 0.
    struct Watch : ui::ScrollViewDelegate {
        double* least;
        explicit Watch(double* l) : least(l) {}
        void scrollViewDidScroll(ui::ScrollView& scroll) override {
            *least = std::min(*least, scroll.contentOffset().y);
        }
    };
    auto watch = std::make_shared<Watch>(&least);
    table->addScrollObserver(watch);
    harness.pullDown(*table);
    // The smallest offset stays at 0: without a header, the drag never moves the content past its
    // top edge.
    EXPECT_EQ(least, 0);
    EXPECT_EQ(table->contentOffset().y, 0);
}

} // namespace
