/*
 * Builds phone screens of controls in the fixture's window, then checks the pictures stored by
 * `keep` with pixel probes in points. `colorAt` reads one point, `near` compares colours within a
 * tolerance, and `pixelsUnlike` counts the pixels in a rect that differ from a colour. Pending
 * work is run or the harness is settled before a picture is kept. The table tests share one data
 * source, and the navigation tests push detail controllers onto a root titled "Devices".
 */
#include "RenderFixture.h"
#include "platform/core/Dates.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/kit/LoadingOverlay.h"
#include "platform/ui/kit/RefreshHeader.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/Style.h"
#include "platform/ui/render/TextFit.h"

// Every kind of view drawn on a phone screen, kept as pictures for a person to look at, with the
// pixels checked where a fault would show.

namespace ui::render::testing {
namespace {

// The window's background colour, used as the reference when counting drawn ink.
const Color kWhite = Color::white();

// Makes a small grey section heading in 13-point system type.
std::shared_ptr<Label> caption(const Rect& frame, const std::string& text) {
    auto label = std::make_shared<Label>(frame);
    label->setText(text);
    label->setFont(Font::systemFont(13));
    label->setTextColor(kSecondaryText);
    return label;
}

class GalleryTest : public RenderFixture {};

TEST_F(GalleryTest, ButtonsFieldsAndSwitches) {
    add(caption({16, 24, 288, 18}, "Buttons"));
    // Three buttons sit side by side: x 16..106, 116..206 and 216..306, from y 44 to 80.
    auto system = add(std::make_shared<Button>(Rect{16, 44, 90, 36}, ButtonType::System));
    system->setTitle("System");
    auto filled = add(std::make_shared<Button>(Rect{116, 44, 90, 36}));
    filled->setTitle("Filled");
    filled->setBackgroundColor(Color::fromRGB255(46, 125, 50));
    filled->layer().setCornerRadius(6);
    auto disabled = add(std::make_shared<Button>(Rect{216, 44, 90, 36}, ButtonType::System));
    disabled->setTitle("Disabled");
    disabled->setEnabled(false);
    auto pictured = add(std::make_shared<Button>(Rect{16, 90, 180, 40}, ButtonType::System));
    pictured->setTitle("Locate");
    pictured->setImage(gfx::Image::named("home_locate"));

    add(caption({16, 146, 288, 18}, "Text fields"));
    auto placeholder = add(std::make_shared<TextField>(Rect{16, 166, 288, 34}));
    placeholder->setPlaceholder("Phone number");
    placeholder->setBorderStyle(TextBorderStyle::RoundedRect);
    auto secure = add(std::make_shared<TextField>(Rect{16, 208, 288, 34}));
    secure->setBorderStyle(TextBorderStyle::RoundedRect);
    secure->setSecureTextEntry(true);
    secure->setText("secret");
    auto typed = add(std::make_shared<TextField>(Rect{16, 250, 288, 34}));
    typed->setBorderStyle(TextBorderStyle::Line);
    typed->setText("Typed text 输入");

    add(caption({16, 300, 288, 18}, "Switches"));
    // Zero width and height: the probes further down, at x 22 and x 106..132, rely on the switch
    // sizing itself.
    auto on = add(std::make_shared<Switch>(Rect{16, 322, 0, 0}));
    on->setOn(true);
    auto off = add(std::make_shared<Switch>(Rect{90, 322, 0, 0}));

    // The picture is the application's own, green on its white plate, which a gallery of the platform
    // shows as it is.
    const std::vector<Exemption> applicationPicture{
        {Rule::Contrast, "icon home_locate", "the application's green picture, shown as it is"}};
    // The same exemption is passed to the second picture, because the picture button is still on
    // screen there.
    const auto picture = keep("gallery-controls", applicationPicture);
    // (120, 48) lies inside the filled button, near its left edge and away from the title, so the
    // fill colour shows.
    EXPECT_TRUE(near(colorAt(*picture, {120, 48}), Color::fromRGB255(46, 125, 50)));
    // Half a point inside the top-left corner the 6-point radius has cut the fill away; a red of 1
    // means white, since the fill's red is 46/255.
    EXPECT_EQ(colorAt(*picture, {116.5, 44.5}).red, 1.0); // the rounded corner shows the white beneath
    EXPECT_GT(pixelsUnlike(*picture, system->frame(), kWhite), 50);
    // Only the left third of the 180-point button is probed, where the image sits before the
    // title.
    EXPECT_GT(pixelsUnlike(*picture, {16, 90, 60, 40}, kWhite), 50); // the picture left of the title
    // One point below the secure field's top edge, at x 30, is still white.
    EXPECT_TRUE(near(colorAt(*picture, {30, 209}), kWhite));
    // The 8-point inset stays clear of the border, so any ink counted is the hidden entry itself.
    EXPECT_GT(pixelsUnlike(*picture, secure->frame().insetBy(8, 8), kWhite), 50);
    const Color placeholderInk = colorAt(*picture, {16, 166});
    EXPECT_TRUE(near(placeholderInk, kWhite, 0.3)) << "no dark frame around a rounded field";
    // Inside the on switch's track the tint colour shows.
    EXPECT_TRUE(near(colorAt(*picture, {22, 337}), on->onTintColor()));
    // The off switch's track, 42 points into it, is white.
    EXPECT_TRUE(near(colorAt(*picture, {132, 337}), kWhite));
    EXPECT_TRUE(near(colorAt(*picture, {106, 337}), kWhite)); // the knob, at the left while off

    harness_.tap(*typed);
    const auto editing = keep("gallery-field-editing", applicationPicture);
    // Two points below the top of a keyboard 216 points high at the foot of the 568-point screen,
    // where the keyboard's grey background is expected.
    EXPECT_TRUE(near(colorAt(*editing, {160, 568 - 216 + 2}), Color::fromRGB255(209, 213, 219)));
}

// Acts as both data source and delegate: section 0 has 3 rows in Value1 style with a detail text,
// and section 1 has 6 rows in Default style.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfSections(TableView&) override { return 2; }
    int numberOfRowsInSection(TableView&, int section) override { return section == 0 ? 3 : 6; }
    std::optional<std::string> titleForHeaderInSection(TableView&, int section) override {
        return section == 0 ? "Watch" : "Settings 设置";
    }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath& at) override {
        auto cell = std::make_shared<TableViewCell>(at.section == 0 ? TableViewCellStyle::Value1
                                                                    : TableViewCellStyle::Default);
        cell->textLabel()->setText(at.section == 0 ? "Row " + std::to_string(at.row)
                                                   : "Option 選項 " + std::to_string(at.row));
        if (at.section == 0) {
            cell->detailTextLabel()->setText("Detail");
        }
        const TableViewCellAccessoryType kinds[] = {
            TableViewCellAccessoryType::DisclosureIndicator, TableViewCellAccessoryType::Checkmark,
            TableViewCellAccessoryType::DetailDisclosureButton, TableViewCellAccessoryType::DetailButton,
            TableViewCellAccessoryType::None};
        // The accessory cycles with row plus section; for example, row 1 of section 0 gives index
        // 1, a checkmark, and row 1 of section 1 gives index 2, a detail disclosure button.
        cell->setAccessoryType(kinds[(at.row + at.section) % 5]);
        if (at.section == 1 && at.row == 2) {
            // An accessory view is set on top of the accessory type for this one row.
            cell->setAccessoryView(std::make_shared<Switch>());
        }
        return cell;
    }
};

TEST_F(GalleryTest, TableWithHeadersCellsAccessoriesAndSeparators) {
    auto rows = std::make_shared<Rows>();
    auto table = add(std::make_shared<TableView>(screen().bounds(), TableViewStyle::Grouped));
    table->setDataSource(rows);
    table->setDelegate(rows);
    // Runs the queued work before selecting or measuring, so the rows are there first.
    harness_.runPending();
    table->selectRowAtIndexPath(IndexPath{1, 1});
    const auto picture = keep("gallery-table");
    const Rect first = table->rectForRowAtIndexPath({0, 0});
    const double pixel = 0.5;
    // The separator is drawn half a point above the first row's bottom edge, and it is probed at x
    // 100.
    EXPECT_TRUE(near(colorAt(*picture, {100, first.maxY() - pixel}), style::kSeparator, 0.05));
    EXPECT_TRUE(near(colorAt(*picture, {5, first.maxY() - pixel}), kWhite)); // separators start inset
    const Rect selected = table->rectForRowAtIndexPath({1, 1});
    // The selection colour reaches x 5, past the inset where separators start.
    EXPECT_TRUE(near(colorAt(*picture, {5, selected.midY()}), style::kSelectedCell));
    // The header of section 1 is compared against the grouped background, so the counted pixels
    // are its title.
    EXPECT_GT(pixelsUnlike(*picture, table->rectForHeaderInSection(1), Color::fromRGB255(239, 239, 244)), 50);
    const Rect checked = table->rectForRowAtIndexPath({0, 1});
    // Row (0, 1) has the checkmark; the 20-point strip ending 10 points before its right edge must
    // hold ink.
    EXPECT_GT(
        pixelsUnlike(*picture, {checked.maxX() - 30, checked.y() + 5, 20, checked.height() - 10}, kWhite),
        10);
}

TEST_F(GalleryTest, NavigationBarWithTitleItemsAndBackButtonAndAToolbar) {
    auto root = std::make_shared<ViewController>();
    root->setTitle("Devices");
    auto navigation = harness_.showInNavigation(root);
    auto detail = std::make_shared<ViewController>();
    detail->setTitle("Watch 手表设置");
    detail->navigationItem().setRightBarButtonItem(
        std::make_shared<BarButtonItem>(BarButtonSystemItem::Done));
    navigation->pushViewController(detail, false);
    // Lets the push finish before the views are changed and the picture is taken.
    harness_.settle();
    detail->view()->setBackgroundColor(kWhite);
    // 524 plus 44 reaches the foot of the 568-point screen.
    auto toolbar = std::make_shared<Toolbar>(Rect{0, 524, 320, 44});
    toolbar->setItems({std::make_shared<BarButtonItem>(BarButtonSystemItem::Cancel),
                       std::make_shared<BarButtonItem>(BarButtonSystemItem::FlexibleSpace),
                       std::make_shared<BarButtonItem>("Send", BarButtonItemStyle::Bordered)});
    detail->view()->addSubview(toolbar);
    const auto picture = keep("gallery-navigation");
    // Points 0..20 at the top are the status bar, which has the bar's own colour.
    EXPECT_TRUE(near(colorAt(*picture, {160, 5}), style::kBarBackground, 0.05));      // behind the status bar
    EXPECT_GT(pixelsUnlike(*picture, {90, 20, 140, 44}, style::kBarBackground), 100); // the title
    EXPECT_GT(pixelsUnlike(*picture, {0, 20, 80, 44}, style::kBarBackground), 50);    // the back button
    EXPECT_GT(pixelsUnlike(*picture, {250, 20, 70, 44}, style::kBarBackground), 50);  // Done
    EXPECT_GT(pixelsUnlike(*picture, toolbar->frame(), style::kBarBackground), 100);
}

// A title is centred on the bar while it fits there, moves towards the roomier side when it does not,
// and is cut only when longer than all the room between the back button and the right item.
TEST_F(GalleryTest, NavigationTitlesUseTheRoomBesideTheBarsItems) {
    struct Case {
        const char* title;
        bool centred;
        bool whole;
    };
    // Each case gives whether the title is centred and whether it is whole: "Change password" no
    // longer fits centred but still fits off-centre, and the last case fits nowhere, so it is cut.
    const Case cases[] = {{"Watch", true, true},
                          {"Watch settings", true, true},
                          {"Change password", false, true},
                          {"手表设置", true, true},
                          {"A title far longer than any bar has room for", false, false}};
    auto root = std::make_shared<ViewController>();
    root->setTitle("Devices");
    auto navigation = harness_.showInNavigation(root);
    for (const Case& c : cases) {
        auto detail = std::make_shared<ViewController>();
        detail->setTitle(c.title);
        detail->navigationItem().setRightBarButtonItem(
            std::make_shared<BarButtonItem>(BarButtonSystemItem::Done));
        navigation->pushViewController(detail, false);
        harness_.settle();
        NavigationBar& bar = navigation->navigationBar();
        const Rect title = bar.titleLabel()->frame();
        const Rect back = bar.backButton()->frame();
        // The Done item's view is where the title's room ends on the right.
        const Rect done = detail->navigationItem().rightBarButtonItems().front()->view()->frame();
        EXPECT_GE(title.minX(), back.maxX()) << c.title;
        EXPECT_LE(title.maxX(), done.minX()) << c.title;
        // Centred means the midpoints are less than half a point apart.
        EXPECT_EQ(std::abs(title.midX() - bar.bounds().midX()) < 0.5, c.centred) << c.title;
        bool cut = false;
        // The title counts as cut when any cut text belongs to the bar's own title label.
        for (const CutText& text : cutTexts(bar)) {
            cut = cut || text.view == bar.titleLabel().get();
        }
        EXPECT_EQ(!cut, c.whole) << c.title;
        if (std::string(c.title) == "Change password") {
            keep("gallery-navigation-title");
        }
        // Popping back to the root before the next case keeps the back button the same for every
        // title.
        navigation->popViewController(false);
        harness_.settle();
    }
}

// Two wheels: the first has 2 rows and the second has 12, titled "Grade 1" to "Grade 12".
class Wheels : public PickerViewDataSource, public PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(PickerView&) override { return 2; }
    int numberOfRowsInComponent(PickerView&, int component) override { return component == 0 ? 2 : 12; }
    std::optional<std::string> titleForRow(PickerView&, int row, int component) override {
        return component == 0 ? (row == 0 ? "Boy 男" : "Girl 女") : "Grade " + std::to_string(row + 1);
    }
};

TEST_F(GalleryTest, RowAndDatePickers) {
    auto wheels = std::make_shared<Wheels>();
    auto picker = add(std::make_shared<PickerView>(Rect{0, 20, 320, PickerView::kHeight}));
    picker->setDataSource(wheels);
    picker->setDelegate(wheels);
    // Row 5 can only belong to the second wheel, the only one with that many rows.
    picker->selectRow(5, 1);
    auto dates = add(std::make_shared<DatePicker>(Rect{0, 260, 320, DatePicker::kHeight}));
    dates->setDatePickerMode(DatePickerMode::Date);
    // A fixed date keeps the kept picture the same from run to run.
    dates->setDate(*core::parseDate("2015/06/18", "yyyy/MM/dd"));
    const auto picture = keep("gallery-pickers");
    const double middle = picker->frame().midY();
    // The wheels are probed as two 149-point columns, at x 10 and x 161, each across the 24 points
    // around the middle.
    EXPECT_GT(pixelsUnlike(*picture, {10, middle - 12, 149, 24}, kWhite), 50);
    EXPECT_GT(pixelsUnlike(*picture, {161, middle - 12, 149, 24}, kWhite), 50);
    // The wheel turns round: above the first of two rows its other row, and no more.
    EXPECT_GT(pixelsUnlike(*picture, {10, middle - PickerView::kRowHeight - 12, 149, 24}, kWhite), 30);
    // 90 points above the middle, the two-row wheel is empty.
    EXPECT_EQ(pixelsUnlike(*picture, {10, middle - 90, 149, 20}, kWhite), 0);
    EXPECT_EQ(pixelsUnlike(*picture, {10, middle + PickerView::kRowHeight - 12, 149, 24}, kWhite), 0);
    EXPECT_GT(pixelsUnlike(*picture, {161, middle - 90, 149, 20}, kWhite), 30); // twelve rows fill the wheel
    EXPECT_GT(pixelsUnlike(*picture, {10, dates->frame().midY() - 12, 300, 24}, kWhite), 100);
}

TEST_F(GalleryTest, AlertsOverADimmedScreen) {
    add(caption({16, 40, 288, 18}, "Beneath the alert"));
    // The alert has no delegate: the empty weak pointer.
    auto alert = std::make_shared<AlertView>(
        "Unbind the watch?", "The watch's records on this phone go too. 解除绑定？",
        std::weak_ptr<AlertViewDelegate>(), "Cancel", std::vector<std::string>{"OK"});
    alert->show();
    auto picture = keep("gallery-alert");
    // The white screen shows as 0.6 grey beneath the dimming.
    EXPECT_TRUE(near(colorAt(*picture, {5, 5}), {0.6, 0.6, 0.6, 1}, 0.02));
    // The alert's box is its first subview; the button frames below are relative to it and are
    // offset into window points.
    const Rect box = alert->subviews().front()->frame();
    EXPECT_TRUE(near(colorAt(*picture, {box.minX() + 3, box.midY()}), {0.97, 0.97, 0.97, 1}, 0.02));
    EXPECT_GT(pixelsUnlike(*picture, box, {0.97, 0.97, 0.97, 1}), 300);
    const Rect cancel = alert->buttonAtIndex(0)->frame().offsetBy(box.x(), box.y());
    // Along the top edge of the Cancel button something other than the box colour is drawn.
    EXPECT_FALSE(near(colorAt(*picture, {cancel.minX() + 5, cancel.minY()}), {0.97, 0.97, 0.97, 1}, 0.05));
    // Dismissed before the second alert is shown, so the two alerts are never on screen together.
    alert->dismissWithClickedButtonIndex(0);

    auto login = std::make_shared<AlertView>("Sign in", "", std::weak_ptr<AlertViewDelegate>(), "Cancel",
                                             std::vector<std::string>{"Sign in"});
    login->setAlertViewStyle(AlertViewStyle::LoginAndPasswordInput);
    login->show();
    const auto typing = keep("gallery-alert-login");
    // Above the keyboard: the buttons are drawn on the box, not hidden under the keys.
    const Rect loginBox = login->subviews().front()->frame();
    const Rect signIn = login->buttonAtIndex(1)->frame().offsetBy(loginBox.x(), loginBox.y());
    // The login style brings up the keyboard, and the Sign in button must end above its top edge.
    EXPECT_LE(signIn.maxY(), Keyboard::frame().minY());
    // The button's bottom-right corner shows the box colour, not keys.
    EXPECT_TRUE(near(colorAt(*typing, {signIn.maxX() - 4, signIn.maxY() - 4}), {0.97, 0.97, 0.97, 1}, 0.02));
    EXPECT_GT(pixelsUnlike(*typing, signIn, {0.97, 0.97, 0.97, 1}), 30);
    login->dismissWithClickedButtonIndex(0);
}

TEST_F(GalleryTest, ActionSheetToastAndLoadingOverlay) {
    add(caption({16, 40, 288, 18}, "Beneath the sheet"));
    auto sheet = std::make_shared<kit::ActionSheet>(
        "Choose a picture", std::weak_ptr<kit::ActionSheetDelegate>(), "Cancel", "Delete",
        std::vector<std::string>{"Camera", "Album 相册"});
    sheet->showInView(controller_->view());
    const auto picture = keep("gallery-action-sheet");
    const Rect panel = sheet->subviews().front()->frame();
    // Title, Delete, Camera, Album and Cancel make the panel taller than three button heights.
    EXPECT_GT(panel.height(), 3 * kit::ActionSheet::kButtonHeight);
    int red = 0;
    // Samples every half point across x 100..220 on the row 40 points below the panel's top and
    // half a button height down, where the destructive title is expected.
    for (double x = 100; x < 220; x += 0.5) {
        const Color c = colorAt(*picture, {x, panel.y() + 40 + kit::ActionSheet::kButtonHeight / 2});
        // A sample counts as red when its red is above 0.8 and its green below 0.6.
        red += c.red > 0.8 && c.green < 0.6;
    }
    EXPECT_GT(red, 3); // the destructive choice's title is red
    sheet->cancel();

    kit::Toast::show("Saved 已保存");
    kit::LoadingOverlay::showInView(controller_->view(), "Loading");
    const auto busy = keep("gallery-toast-and-overlay");
    // The toast is taken to be the window's last subview.
    const Rect toast = harness_.window()->subviews().back()->frame();
    EXPECT_TRUE(near(colorAt(*busy, {toast.minX() + 2, toast.midY()}), {0.25, 0.25, 0.25, 1}, 0.03));
    EXPECT_GT(pixelsUnlike(*busy, toast.insetBy(4, 4), {0.25, 0.25, 0.25, 1}), 30);
    // (115, 240) lies inside the overlay's box, 0.3 grey over the white screen.
    EXPECT_TRUE(near(colorAt(*busy, {115, 240}), {0.3, 0.3, 0.3, 1}, 0.03)); // the dark box over white
}

TEST_F(GalleryTest, TableRefreshHeaderWhilePulledAndWhileRefreshing) {
    auto rows = std::make_shared<Rows>();
    auto table = add(std::make_shared<TableView>(Rect{0, 0, 320, 568}));
    table->setDataSource(rows);
    table->setDelegate(rows);
    const auto header =
        kit::RefreshHeader::addToScrollView(table, {"Pull to refresh", "Loading...", "Release to refresh"}, {});
    harness_.runPending();
    const Rect arrow{50, 10, 20, 60};
    const Point start{160, 200};
    harness_.window()->beginTouch(0, start);
    // Ten moves of 16 points, 0.1 seconds apart, drag the table down by 160 points, which is
    // enough to reach ReadyToRelease.
    for (int step = 1; step <= 10; ++step) {
        harness_.advance(0.1);
        harness_.window()->moveTouch(0, {start.x, start.y + 16.0 * step});
    }
    ASSERT_EQ(header->state(), kit::RefreshHeader::State::ReadyToRelease);
    const auto pulled = keep("gallery-refresh-pulled");
    EXPECT_GT(pixelsUnlike(*pulled, arrow, kWhite), 20) << "the arrow";

    harness_.window()->endTouch(0, {start.x, start.y + 160});
    // Runs the work the release queued before the state is read.
    harness_.runPending();
    ASSERT_TRUE(header->isRefreshing());
    const auto refreshing = keep("gallery-refresh-loading");
    EXPECT_GT(pixelsUnlike(*refreshing, arrow, kWhite), 20) << "the turning circle where the arrow was";
    EXPECT_GT(pixelsUnlike(*refreshing, {90, 20, 140, 20}, kWhite), 20) << "the refreshing text";
    // Ends the refresh, which the test itself started by releasing the pull.
    header->endRefreshing();
}

} // namespace
} // namespace ui::render::testing
