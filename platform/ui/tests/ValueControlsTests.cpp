/*
 * Checks how the slider, progress view and search bar hold and report their values once added to a
 * shown screen. Table-driven rows feed each setter normal, out-of-range and non-finite values and
 * compare what the control keeps. The slider's drag and the search bar's return key go through the
 * harness, to show which changes send an action or reach a delegate.
 */
#include "platform/ui/ProgressView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/Harness.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

class ValueControlsTest : public ::testing::Test {
protected:
    void SetUp() override { harness_.show(screen_); }
    // Adds the view to the shown screen and lets pending work run, so the control is laid out
    // before the test touches it.
    template <typename Kind> std::shared_ptr<Kind> add(std::shared_ptr<Kind> view) {
        screen_->view()->addSubview(view);
        harness_.runPending();
        return view;
    }
    ui::testing::Harness harness_;
    std::shared_ptr<ui::ViewController> screen_ = std::make_shared<ui::ViewController>();
};

TEST_F(ValueControlsTest, TheSliderKeepsItsValueInsideItsRange) {
    auto slider = add(std::make_shared<ui::Slider>(ui::Rect{20, 100, 228, 31}));
    slider->setRange(10, 100);
    struct Row {
        float set;
        float kept;
    };
    // Values below 10 or above 100 are brought to the nearest end. The NaN and infinity rows
    // follow 250, which left the value at 100, so they pass whether such a value is clamped or
    // ignored.
    for (const Row& row :
         {Row{20, 20}, Row{5, 10}, Row{250, 100}, Row{std::numeric_limits<float>::quiet_NaN(), 100},
          Row{std::numeric_limits<float>::infinity(), 100}, Row{55.5f, 55.5f}}) {
        slider->setValue(row.set);
        EXPECT_EQ(slider->value(), row.kept) << row.set;
    }
    slider->setRange(60, 40); // swapped: ignored
    EXPECT_EQ(slider->minimumValue(), 10);
    // The value 55.5 lies below the new minimum of 70, so it is raised to 70.
    slider->setRange(70, 80);
    EXPECT_EQ(slider->value(), 70) << "the value follows a narrower range";
}

TEST_F(ValueControlsTest, DraggingTheSliderReportsEveryMoveUntilTheValue) {
    auto slider = add(std::make_shared<ui::Slider>(ui::Rect{20, 100, 228, 31}));
    slider->setRange(10, 100);
    slider->setValue(20);
    std::vector<float> reported;
    slider->addAction(ui::ControlEventValueChanged,
                      [&](ui::Control&) { reported.push_back(slider->value()); });

    harness_.slide(*slider, 80, 4);

    ASSERT_GE(reported.size(), 3u) << "sent while the finger moves, not only at lift-off";
    // Moving from 20 towards 80, each reported value is at least the one before it.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_NEAR(slider->value(), 80, 0.5);
    harness_.slide(*slider, 200); // past the end of the track
    EXPECT_EQ(slider->value(), 100);
    slider->setValue(30);
    EXPECT_NEAR(reported.back(), 100, 0.01) << "setting the value by code sends nothing";
}

TEST_F(ValueControlsTest, TheProgressStaysBetweenZeroAndOneAndIgnoresNonFiniteValues) {
    auto progress = add(std::make_shared<ui::ProgressView>(ui::Rect{20, 200, 200, 2}));
    struct Row {
        float set;
        bool animated;
        float kept;
    };
    // Out-of-range values are clamped to 0 or 1. The NaN and infinity rows keep the 0 left by the
    // -1 row, so they leave the progress unchanged.
    for (const Row& row : {Row{0.25f, false, 0.25f}, Row{1.5f, true, 1.0f}, Row{-1, false, 0},
                           Row{std::numeric_limits<float>::quiet_NaN(), true, 0},
                           Row{std::numeric_limits<float>::infinity(), false, 0}, Row{0.5f, true, 0.5f}}) {
        progress->setProgress(row.set, row.animated);
        EXPECT_EQ(progress->progress(), row.kept) << row.set;
    }
    EXPECT_TRUE(progress->lastChangeAnimated());
    harness_.settle();
    ASSERT_EQ(progress->subviews().size(), 1u);
    // After settling, the single fill subview spans the progress times the width: 0.5 * 200 = 100.
    EXPECT_DOUBLE_EQ(progress->subviews().front()->frame().width(), 100);
}

class SearchListener : public ui::SearchBarDelegate {
public:
    void searchBarSearchButtonClicked(ui::SearchBar& bar) override { searched.push_back(bar.text()); }
    std::vector<std::string> searched;
};

TEST_F(ValueControlsTest, TheSearchBarsSearchKeyGoesToItsDelegate) {
    auto bar = add(std::make_shared<ui::SearchBar>(ui::Rect{0, 64, 320, 44}));
    auto listener = std::make_shared<SearchListener>();
    bar->setDelegate(listener);
    bar->setPlaceholder("Find a place");

    // The field is found by the placeholder set above.
    harness_.typeInto("Find a place", "school");
    EXPECT_TRUE(listener->searched.empty()) << "typing alone searches nothing";
    harness_.pressReturn(*bar->textField());

    EXPECT_EQ(listener->searched, std::vector<std::string>{"school"});
    EXPECT_EQ(bar->textField()->returnKeyType(), ui::ReturnKeyType::Search);
    listener.reset();
    harness_.pressReturn(*bar->textField()); // a delegate that is gone hears nothing, and nothing breaks
}

} // namespace
