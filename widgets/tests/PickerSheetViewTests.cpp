/*
 * Tests PickerSheetView, a sheet with a toolbar above either a row picker or a date picker. The
 * tests use a recording delegate and a harness that shows a navigation controller in a window.
 * Each test makes a sheet with sheet(), which passes the fixture's delegate and an optional watch.
 * It then calls show(), lets the harness settle, and drives the pickers and the localized Done and
 * Cancel buttons as a person would. Several tests compare the delegate's whole list of calls,
 * because that list keeps the order of the callbacks.
 */
#include "platform/core/Dates.h"
#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Harness.h"
#include "store/DeviceModel.h"
#include "widgets/PickerSheetView.h"
#include "widgets/PickerSheetViewController.h"

#include <gtest/gtest.h>

namespace {

using Titles = std::vector<std::optional<std::string>>;

// Each callback adds one string to calls, in the order the callbacks arrive. The titles and dates
// handed with them go into lists of their own.
struct RecordingDelegate : PickerSheetViewDelegate {
    std::vector<std::string> calls;
    std::vector<Titles> titles;
    std::vector<core::WallTime> dates;

    void actionSheetPickerViewDidSelectTitles(PickerSheetView&, const Titles& chosen) override {
        calls.push_back("titles");
        titles.push_back(chosen);
    }
    void actionSheetPickerViewDidSelectDate(PickerSheetView&, core::WallTime date) override {
        calls.push_back("date");
        dates.push_back(date);
    }
    void actionSheetPickerViewDidChangeRowInComponent(PickerSheetView&, int row, int component) override {
        calls.push_back("row " + std::to_string(row) + " in " + std::to_string(component));
    }
    void actionSheetPickerViewWillCancel(PickerSheetView&) override { calls.push_back("will cancel"); }
    void actionSheetPickerViewDidCancel(PickerSheetView&) override { calls.push_back("did cancel"); }
};

class PickerSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen_ = std::make_shared<ui::ViewController>();
        navigation_ = harness_.showInNavigation(screen_);
    }

    std::shared_ptr<PickerSheetView> sheet(const std::string& title = "Gender",
                                           std::optional<DeviceModel> watch = std::nullopt) {
        // The sheet is made but not shown, so its geometry and its preset date can be read before
        // show().
        return PickerSheetView::initWithTitleDelegate(title, delegate_, std::move(watch));
    }

    // Parses dates written as yyyy/MM/dd. The dereference relies on the text parsing, which holds
    // for every caller here.
    static core::WallTime day(const std::string& text) { return *core::parseDate(text, "yyyy/MM/dd"); }

    ui::testing::Harness harness_;
    std::shared_ptr<RecordingDelegate> delegate_ = std::make_shared<RecordingDelegate>();
    std::shared_ptr<ui::ViewController> screen_;
    std::shared_ptr<ui::NavigationController> navigation_;
};

TEST_F(PickerSheetTest, GeometryAtThreeHundredTwentyPoints) {
    auto shown = sheet("Grade");
    // The sheet is 260 points tall: the 44-point toolbar above the 216-point picker, both as wide
    // as the 320-point window.
    EXPECT_EQ(shown->frame(), (ui::Rect{0, 0, 320, 260}));
    EXPECT_EQ(shown->backgroundColor(), ui::Color::white());
    EXPECT_EQ(shown->autoresizingMask(), ui::FlexibleWidth | ui::FlexibleTopMargin);
    EXPECT_EQ(shown->toolbar()->frame(), (ui::Rect{0, 0, 320, 44}));
    EXPECT_EQ(shown->titleLabel()->frame().size, (ui::Size{181, 44}));
    EXPECT_EQ(shown->titleLabel()->text(), "Grade");
    EXPECT_EQ(shown->titleLabel()->font(), ui::Font::boldSystemFont(16));
    EXPECT_EQ(shown->pickerView()->frame(), (ui::Rect{0, 44, 320, 216}));
    EXPECT_EQ(shown->datePicker()->frame(), shown->pickerView()->frame());
    EXPECT_TRUE(shown->pickerView()->showsSelectionIndicator());
    // The toolbar has five items, with the title in the middle at index 2 as a disabled item.
    EXPECT_EQ(shown->toolbar()->items().size(), 5u);
    EXPECT_FALSE(shown->toolbar()->items()[2]->isEnabled()) << "the title is a disabled item";
    EXPECT_FALSE(shown->pickerView()->isHidden());
    EXPECT_TRUE(shown->datePicker()->isHidden()) << "a new sheet is in the row style";
}

TEST_F(PickerSheetTest, ColumnWidths) {
    auto shown = sheet();
    struct Case {
        std::size_t columns;
        double width;
    } cases[] = {{1, 300}, {2, 149}, {3, (320.0 - 20 - 4) / 3}};
    for (const Case& c : cases) {
        // Every column holds a single row. reloadAllComponents makes the picker ask the sheet
        // again for the new count of columns.
        shown->setTitlesForComponents(std::vector<std::vector<std::string>>(c.columns, {"a"}));
        shown->pickerView()->reloadAllComponents();
        EXPECT_DOUBLE_EQ(shown->pickerView()->widthForComponent(0), c.width) << c.columns;
    }
}

TEST_F(PickerSheetTest, RowsAreFreshLabelsInTheTitleFont) {
    auto shown = sheet();
    shown->setTitlesForComponents({{"boy", "girl"}});
    shown->pickerView()->reloadAllComponents();
    // Row 1 of column 0 is asked for, so the label shows the second title. Its font starts as bold
    // 20 and follows setTitleFont after a reload.
    auto row = std::dynamic_pointer_cast<ui::Label>(shown->pickerView()->viewForRow(1, 0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(), "girl");
    EXPECT_EQ(row->font(), ui::Font::boldSystemFont(20));
    EXPECT_EQ(row->textAlignment(), ui::TextAlignment::Center);
    shown->setTitleFont(ui::Font::systemFont(16));
    shown->pickerView()->reloadAllComponents();
    row = std::dynamic_pointer_cast<ui::Label>(shown->pickerView()->viewForRow(1, 0));
    EXPECT_EQ(row->font(), ui::Font::systemFont(16));
}

// The preset is the birthday of the watch the caller hands, whatever the current watch is.
TEST_F(PickerSheetTest, BirthdayPresetFromTheWatchHanded) {
    const core::WallTime now = core::wallNow();
    struct Case {
        std::string name;
        // The outer optional says whether a watch is handed at all, and the inner one whether that
        // watch's Birthday is set. "absent" and "no watch" are therefore separate cases.
        std::optional<std::optional<std::string>> handedBirthday; // none: no watch handed
        core::WallTime expected;
    } cases[] = {
        {"past date", std::optional<std::string>("2012/03/04"), day("2012/03/04")},
        {"empty", std::optional<std::string>(""), now},
        {"absent", std::optional<std::string>(), now},
        {"no watch", std::nullopt, now},
        {"unparsable", std::optional<std::string>("2012-03-04"), now},
        {"after today", std::optional<std::string>("2099/01/01"), now},
    };
    // The current watch in the user settings differs from every watch handed here, so a preset
    // taken from it would not match the expected dates.
    core::UserSettings::shared().set("binnumber", "another watch");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<DeviceModel> watch;
        if (c.handedBirthday) {
            watch.emplace();
            watch->BindNumber = "B1";
            watch->Birthday = *c.handedBirthday;
        }
        auto shown = sheet("Birthday", watch);
        // An empty, missing, unparsable (dashes instead of slashes) or future birthday falls back
        // to now.
        EXPECT_EQ(shown->datePicker()->date(), c.expected);
        EXPECT_EQ(shown->datePicker()->maximumDate(), now);
        EXPECT_EQ(shown->datePicker()->datePickerMode(), ui::DatePickerMode::Date);
        // model() holds a watch exactly when one was handed.
        EXPECT_EQ(shown->model().has_value(), c.handedBirthday.has_value());
    }
}

TEST_F(PickerSheetTest, DatesAfterTheSheetWasMadeCannotBeChosen) {
    auto shown = sheet();
    const core::WallTime made = core::wallNow();
    shown->setActionSheetPickerStyle(PickerSheetView::DateOnly);
    shown->show();
    harness_.settle();
    // A date three days after the sheet was made is clamped back to the maximum, which is the time
    // the sheet was made.
    harness_.pickDate(*shown->datePicker(), made + std::chrono::hours(24 * 3));
    EXPECT_EQ(shown->datePicker()->date(), made);
}

TEST_F(PickerSheetTest, StylesChooseThePicker) {
    auto shown = sheet();
    struct Case {
        unsigned style;
        bool rowsShown;
        ui::DatePickerMode mode;
    } cases[] = {{1, false, ui::DatePickerMode::Date},
                 {2, false, ui::DatePickerMode::DateAndTime},
                 {3, false, ui::DatePickerMode::Time},
                 {0, true, ui::DatePickerMode::Time},
                 {9, true, ui::DatePickerMode::Time}};
    for (const Case& c : cases) {
        // Each style hides one picker and shows the other. For 0 and 9, which are not date styles,
        // the row picker shows. The date picker keeps the mode of the last date style set, so the
        // Time expected for 0 and 9 comes from style 3 just before them.
        shown->setActionSheetPickerStyle(c.style);
        EXPECT_EQ(shown->actionSheetPickerStyle(), c.style);
        EXPECT_EQ(shown->pickerView()->isHidden(), !c.rowsShown) << c.style;
        EXPECT_EQ(shown->datePicker()->isHidden(), c.rowsShown) << c.style;
        EXPECT_EQ(shown->datePicker()->datePickerMode(), c.mode) << c.style;
    }
}

TEST_F(PickerSheetTest, ShowingRisesOverTheTopScreenAndDimsIt) {
    auto shown = sheet();
    shown->setTitlesForComponents({{"boy", "girl"}});
    ui::ViewAnimation::clearRecorded();
    shown->show();
    auto presenter = shown->presenter();
    ASSERT_TRUE(presenter);
    // The sheet goes over the top controller, here the navigation controller at the key window's
    // root, and the presenter becomes that controller's child.
    EXPECT_EQ(presenter->parentViewController(), navigation_)
        << "the key window's root is the top controller";
    const auto& backdrop = presenter->view();
    EXPECT_EQ(backdrop->superview(), navigation_->view());
    EXPECT_EQ(backdrop->frame(), navigation_->view()->bounds());
    EXPECT_EQ(shown->superview(), backdrop);
    // 308 is 568 less the sheet's 260 points, and 568 is the window's height in these tests. The
    // frame is already at the end of the rise, while the rise itself is recorded as one 0.3-second
    // animation.
    EXPECT_EQ(shown->frame(), (ui::Rect{0, 308, 320, 260})) << "the end state is applied at once";
    EXPECT_EQ(backdrop->backgroundColor(), ui::Color::black(0.5));
    ASSERT_EQ(ui::ViewAnimation::recorded().size(), 1u);
    EXPECT_DOUBLE_EQ(ui::ViewAnimation::recorded()[0].duration, 0.3);
    EXPECT_EQ(ui::ViewAnimation::recorded()[0].curve(), 7u);

    // A point above the sheet hits the half-black backdrop, not the screen beneath it.
    auto* below = harness_.window()->hitTest({160, 100});
    EXPECT_EQ(below, backdrop.get()) << "the backdrop catches the touches around the sheet";
}

TEST_F(PickerSheetTest, PlacedOverAModallyPresentedController) {
    auto modal = std::make_shared<ui::ViewController>();
    screen_->presentViewController(modal, true);
    harness_.settle();
    auto shown = sheet();
    shown->show();
    ASSERT_TRUE(shown->presenter());
    // With a modal controller presented, the presenter and the backdrop go into the modal
    // controller instead, and Done removes the presenter from it again.
    EXPECT_EQ(shown->presenter()->parentViewController(), modal);
    EXPECT_EQ(shown->presenter()->view()->superview(), modal->view());
    harness_.tap(core::localized("ui_done"));
    harness_.settle();
    EXPECT_TRUE(modal->childViewControllers().empty());
}

TEST_F(PickerSheetTest, DoneInTheRowStyleGivesOneEntryPerColumn) {
    auto shown = sheet();
    shown->setTitlesForComponents({{"boy", "girl"}, {}});
    shown->show();
    harness_.settle();
    harness_.pickRow(*shown->pickerView(), 1, 0);
    harness_.tap(core::localized("ui_done"));
    ASSERT_EQ(delegate_->titles.size(), 1u);
    // The second column has no rows, so its entry is nullopt rather than left out. The delegate
    // sees the row change first, then the titles, and no cancel calls.
    EXPECT_EQ(delegate_->titles[0], (Titles{"girl", std::nullopt})) << "one null entry for the empty column";
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"row 1 in 0", "titles"})) << "Done cancels nothing";
    harness_.settle();
    EXPECT_EQ(shown->superview(), nullptr);
    EXPECT_EQ(shown->presenter(), nullptr) << "the presenter lives until the end of the dismissal";
    // After the dismissal settles, the navigation controller is left with just one child.
    EXPECT_TRUE(navigation_->childViewControllers().size() == 1);
}

TEST_F(PickerSheetTest, DoneInTheDateStylesGivesThePickersDate) {
    // Styles 1 to 3 are the date styles. In each, Done sends the picked date and nothing else, and
    // date() returns that date. The delegate is shared across styles, so its lists are cleared
    // each time.
    for (unsigned style : {1u, 2u, 3u}) {
        SCOPED_TRACE(style);
        delegate_->calls.clear();
        delegate_->dates.clear();
        auto shown = sheet();
        shown->setActionSheetPickerStyle(style);
        shown->show();
        harness_.settle();
        const core::WallTime chosen = day("2015/06/07");
        harness_.pickDate(*shown->datePicker(), chosen);
        harness_.tap(core::localized("ui_done"));
        harness_.settle();
        EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"date"}));
        EXPECT_EQ(delegate_->dates, (std::vector<core::WallTime>{chosen}));
        EXPECT_EQ(shown->date(), chosen);
    }
}

TEST_F(PickerSheetTest, DoneInAnotherStyleOnlyCloses) {
    auto shown = sheet();
    // Style 7 is none of 0 to 3, and there Done only closes the sheet, with no delegate call.
    shown->setActionSheetPickerStyle(7);
    shown->show();
    harness_.settle();
    harness_.tap(core::localized("ui_done"));
    harness_.settle();
    EXPECT_TRUE(delegate_->calls.empty());
    EXPECT_EQ(shown->superview(), nullptr);
}

TEST_F(PickerSheetTest, CancelTellsBeforeAndAfterTheSlide) {
    auto shown = sheet();
    shown->show();
    harness_.settle();
    harness_.tap(core::localized("ui_cancel"));
    // "will cancel" is sent at the tap, before the slide. The frame is already at its end, the
    // window's bottom edge at y 568.
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"will cancel"}));
    EXPECT_EQ(shown->frame().y(), 568) << "sliding down";
    // 0.29 seconds is still inside the 0.3-second slide, so "did cancel" has not come yet. 0.02
    // seconds more passes the end of the slide, when "did cancel" arrives and the sheet is
    // removed.
    harness_.advance(0.29);
    EXPECT_EQ(delegate_->calls.size(), 1u);
    harness_.advance(0.02);
    EXPECT_EQ(delegate_->calls, (std::vector<std::string>{"will cancel", "did cancel"}));
    EXPECT_EQ(shown->superview(), nullptr);
}

TEST_F(PickerSheetTest, ChangesSendValueChanged) {
    auto shown = sheet();
    shown->setTitlesForComponents({{"a", "b", "c"}});
    int changes = 0;
    // One pick of a row and one pick of a date make two ValueChanged events in all.
    shown->addAction(ui::ControlEventValueChanged, [&](ui::Control&) { ++changes; });
    shown->show();
    harness_.settle();
    harness_.pickRow(*shown->pickerView(), 2, 0);
    EXPECT_EQ(changes, 1);
    shown->setActionSheetPickerStyle(PickerSheetView::DateOnly);
    harness_.pickDate(*shown->datePicker(), day("2010/01/01"));
    EXPECT_EQ(changes, 2);
}

TEST_F(PickerSheetTest, ADelegateThatIsGoneOnlySeesTheSheetClose) {
    auto shown = sheet();
    // The delegate is released before the sheet is shown. Cancel still closes the sheet, with no
    // one to tell.
    delegate_.reset();
    shown->show();
    harness_.settle();
    harness_.tap(core::localized("ui_cancel"));
    harness_.settle();
    EXPECT_EQ(shown->superview(), nullptr);
}

} // namespace
