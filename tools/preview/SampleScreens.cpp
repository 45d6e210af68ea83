/*
 * Builds the sample screens the catalogue pushes. Each make function returns a
 * SampleViewController made from a title and a builder lambda that gets the screen and its view.
 * Most builders lay out subviews from kTop downward, moving a running y by fixed steps within a
 * 320-point width: a 16-point margin on each side of a 288-point column. The table and picker
 * screens hand their data sources to the screen's keep before wiring them in. The text screen
 * borrows the global localization language to show one key in three languages.
 */
#include "tools/preview/SampleScreens.h"

#include "platform/core/Dates.h"
#include "platform/core/Localization.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"

#include <array>

namespace preview {

namespace {

using ui::Color;
using ui::Font;
using ui::Rect;

// 76: the 64 points of the status and navigation bars, plus a 12-point gap.
constexpr double kTop = 64 + 12; // below the status and navigation bars
// The background of the state buttons on the controls screen.
const Color kAccent = Color::fromRGB255(117, 199, 67);

std::shared_ptr<ui::Label> label(const Rect& frame, const std::string& text,
                                 const Font& font = Font::systemFont(15)) {
    auto view = std::make_shared<ui::Label>(frame);
    view->setText(text);
    view->setFont(font);
    return view;
}

// A 13-point grey caption across the 288-point column at x 16.
std::shared_ptr<ui::Label> heading(double y, const std::string& text) {
    auto view = label({16, y, 288, 18}, text, Font::systemFont(13));
    view->setTextColor(Color::gray());
    return view;
}

// The same key in each of the three tables, as the screens would show it in each language.
std::string inLanguage(const std::string& key, const std::string& language) {
    // Switches the global language just long enough to read one string, then restores the previous
    // language. Anything else reading localized text in between would see the borrowed language.
    const std::string previous = core::Localization::language();
    core::Localization::setLanguage(language);
    std::string text = core::localized(key);
    core::Localization::setLanguage(previous);
    return text;
}

// Two sections: 3 detail rows about the watch and 12 member rows. Each section has its own
// identifier, so a Value1 cell is never reused as a Subtitle cell.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfSections(ui::TableView&) override { return 2; }
    int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 3 : 12; }
    std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override {
        return section == 0 ? "Watch 手表" : "Members 成員";
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& at) override {
        const std::string identifier = at.section == 0 ? "detail" : "member";
        auto cell = table.dequeueReusableCellWithIdentifier(identifier);
        if (!cell) {
            cell = std::make_shared<ui::TableViewCell>(at.section == 0 ? ui::TableViewCellStyle::Value1
                                                                       : ui::TableViewCellStyle::Subtitle,
                                                       identifier);
        }
        // Indexed by row, which is safe because section 0 has exactly three rows.
        static const std::array<const char*, 3> settings = {"Name", "Bind number", "Firmware"};
        static const std::array<const char*, 3> values = {"Little Star", "861234567890", "K4-2.1"};
        if (at.section == 0) {
            cell->textLabel()->setText(settings[at.row]);
            cell->detailTextLabel()->setText(values[at.row]);
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        } else {
            cell->textLabel()->setText("Member " + std::to_string(at.row + 1));
            // Odd rows show the mother and even rows the grandpa.
            cell->detailTextLabel()->setText(at.row % 2 ? "Mother 妈妈" : "Grandpa 爺爺");
            // Cycles head_1 to head_8: row 9 gets head_2.
            cell->imageView()->setImage(gfx::Image::named("head_" + std::to_string(at.row % 8 + 1)));
            // Only the first member carries a checkmark.
            cell->setAccessoryType(at.row == 0 ? ui::TableViewCellAccessoryType::Checkmark
                                               : ui::TableViewCellAccessoryType::None);
        }
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& at) override {
        return at.section == 0 ? 44.0 : 66.0;
    }
};

// Two wheels: 3 modes, and 24 minute values counted from 1 (row 9 shows "10 min").
class Wheels : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
    int numberOfRowsInComponent(ui::PickerView&, int component) override { return component == 0 ? 3 : 24; }
    std::optional<std::string> titleForRow(ui::PickerView&, int row, int component) override {
        static const std::array<const char*, 3> modes = {"Normal", "Power saving", "Tracking 追蹤"};
        return component == 0 ? modes[row] : std::to_string(row + 1) + " min";
    }
};

} // namespace

std::shared_ptr<SampleViewController> makeTextScreen() {
    return std::make_shared<SampleViewController>("Labels", [](SampleViewController&, ui::View& view) {
        // With kTop at 76, the heading sits at 76 and the labels at 98, 124, 150 and 176. The next
        // heading is at 212, the three-line label at 234, the cut label at 300 and the languages
        // heading at 336.
        double y = kTop;
        view.addSubview(heading(y, "Fonts, colours and alignment"));
        view.addSubview(label({16, y += 22, 288, 24}, "System 17", Font::systemFont(17)));
        view.addSubview(label({16, y += 26, 288, 24}, "Bold system 17", Font::boldSystemFont(17)));
        auto centred = label({16, y += 26, 288, 24}, "Centred in colour");
        centred->setTextAlignment(ui::TextAlignment::Center);
        centred->setTextColor(Color::fromRGB255(61, 180, 188));
        view.addSubview(centred);
        auto right = label({16, y += 26, 288, 24}, "Right aligned, underlined");
        right->setTextAlignment(ui::TextAlignment::Right);
        right->setUnderlined(true);
        view.addSubview(right);
        view.addSubview(heading(y += 36, "Several lines and truncation"));
        auto lines =
            label({16, y += 22, 288, 60},
                  "A label of three lines wraps its words at the edge of its frame and cuts the last "
                  "line short with an ellipsis when the text goes on for longer than that.");
        lines->setNumberOfLines(3);
        view.addSubview(lines);
        view.addSubview(label({16, y += 66, 160, 24}, "One line cut at the frame's edge"));
        view.addSubview(heading(y += 36, "Languages"));
        // One key read in each of the three languages, each on its own row 22 points lower.
        for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
            auto text = label({16, y += 22, 288, 22}, inLanguage("abnormal_login", language));
            view.addSubview(text);
        }
        view.addSubview(label({16, y += 26, 288, 22}, "简体：位置 历史轨迹 电子围栏"));
        view.addSubview(label({16, y += 24, 288, 22}, "繁體：位置 歷史軌跡 電子圍欄"));
    });
}

std::shared_ptr<SampleViewController> makeControlsScreen() {
    return std::make_shared<SampleViewController>("Controls", [](SampleViewController& screen,
                                                                 ui::View& view) {
        double y = kTop;
        view.addSubview(heading(y, "Buttons by state"));
        const std::array<const char*, 3> titles = {"Normal", "Selected", "Disabled"};
        for (int i = 0; i < 3; ++i) {
            // Three 90-point buttons at x 16, 114 and 212. Only the middle one is selected and
            // only the last one is disabled.
            auto button = std::make_shared<ui::Button>(Rect{16.0 + 98 * i, y + 22, 90, 36});
            button->setTitle(titles[i]);
            button->setBackgroundColor(kAccent);
            button->setTitleColor(Color::fromRGB255(255, 240, 120), ui::ControlStateSelected);
            button->setTitleColor(Color::white(0.6), ui::ControlStateDisabled);
            button->layer().setCornerRadius(6);
            button->setSelected(i == 1);
            button->setEnabled(i != 2);
            view.addSubview(button);
        }
        // y moves 66 past the row of buttons, which started 22 below the heading and are 36 tall.
        auto system = std::make_shared<ui::Button>(Rect{16, y += 66, 140, 36}, ui::ButtonType::System);
        system->setTitle("System button");
        view.addSubview(system);
        auto pictured = std::make_shared<ui::Button>(Rect{164, y, 140, 36}, ui::ButtonType::System);
        pictured->setTitle("Locate");
        pictured->setImage(gfx::Image::named("home_locate"));
        view.addSubview(pictured);
        auto login = std::make_shared<ui::Button>(Rect{16, y += 46, 288, 40});
        login->setBackgroundImage(gfx::Image::named("login_button"));
        login->setTitle("Sign in 登录");
        view.addSubview(login);

        view.addSubview(heading(y += 54, "Text fields"));
        auto phone = std::make_shared<ui::TextField>(Rect{16, y += 22, 288, 36});
        phone->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        phone->setPlaceholder("Phone number 手机号码");
        phone->setKeyboardType(ui::KeyboardType::PhonePad);
        view.addSubview(phone);
        auto password = std::make_shared<ui::TextField>(Rect{16, y += 44, 288, 36});
        password->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        password->setSecureTextEntry(true);
        password->setText("password");
        view.addSubview(password);
        auto name = std::make_shared<ui::TextField>(Rect{16, y += 44, 288, 36});
        name->setBorderStyle(ui::TextBorderStyle::Line);
        name->setText("Little Star 小星星");
        view.addSubview(name);

        view.addSubview(heading(y += 50, "Switches"));
        for (int i = 0; i < 3; ++i) {
            auto toggle = std::make_shared<ui::Switch>(Rect{16.0 + 70 * i, y + 22, 0, 0});
            toggle->setOn(i != 1);
            toggle->setEnabled(i != 2);
            view.addSubview(toggle);
        }
        // A 44-point bar at the bottom. FlexibleTopMargin keeps it at the bottom when the view
        // resizes.
        auto toolbar =
            std::make_shared<ui::Toolbar>(Rect{0, view.bounds().height() - 44, view.bounds().width(), 44});
        toolbar->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
        toolbar->setItems({std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Cancel),
                           std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::FlexibleSpace),
                           std::make_shared<ui::BarButtonItem>("Send", ui::BarButtonItemStyle::Bordered)});
        view.addSubview(toolbar);
        screen.navigationItem().setRightBarButtonItem(
            std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Save));
    });
}

std::shared_ptr<SampleViewController> makeTableScreen() {
    return std::make_shared<SampleViewController>("Table", [](SampleViewController& screen, ui::View& view) {
        // The data source is also passed to the screen's keep before the table takes it as data
        // source and delegate.
        auto rows = std::make_shared<Rows>();
        screen.keep(rows);
        auto table = std::make_shared<ui::TableView>(view.bounds(), ui::TableViewStyle::Grouped);
        table->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        table->setContentInset({64, 0, 0, 0});
        table->setContentOffset({0, -64});
        table->setDataSource(rows);
        table->setDelegate(rows);
        view.addSubview(table);
    });
}

std::shared_ptr<SampleViewController> makePickersScreen() {
    return std::make_shared<SampleViewController>(
        "Pickers", [](SampleViewController& screen, ui::View& view) {
            auto wheels = std::make_shared<Wheels>();
            screen.keep(wheels);
            auto picker =
                std::make_shared<ui::PickerView>(Rect{0, 64, view.bounds().width(), ui::PickerView::kHeight});
            picker->setDataSource(wheels);
            picker->setDelegate(wheels);
            // Starts on "Power saving" in the first wheel and "10 min" in the second.
            picker->selectRow(1, 0);
            picker->selectRow(9, 1);
            view.addSubview(picker);
            // Placed 232 points below the top of the row picker.
            auto dates = std::make_shared<ui::DatePicker>(
                Rect{0, 64 + 232, view.bounds().width(), ui::DatePicker::kHeight});
            dates->setDatePickerMode(ui::DatePickerMode::Date);
            // The date is set only when the text parses; otherwise the picker keeps its own date.
            if (const auto birthday = core::parseDate("2012/06/18", "yyyy/MM/dd")) {
                dates->setDate(*birthday);
            }
            view.addSubview(dates);
        });
}

std::shared_ptr<SampleViewController> makeImagesScreen() {
    return std::make_shared<SampleViewController>("Images", [](SampleViewController&, ui::View& view) {
        auto scroller = std::make_shared<ui::ScrollView>(view.bounds());
        scroller->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
        view.addSubview(scroller);
        static const std::array<const char*, 24> names = {
            "home_locate", "home_chat",  "home_call",  "home_find",  "home_record",  "home_album",
            "home_school", "home_menu",  "head_1",     "head_2",     "baby_head",    "watch_icon",
            "bat_0",       "bat_1",      "bat_2",      "bat_3",      "gps_icon",     "lbs_icon",
            "WIFI_icon",   "school_pin", "progress_1", "rotating_1", "hud_bg_image", "login_button"};
        // A four-column grid of 72-point cells, each picture 64 points with an 8-point gap. For
        // example, i = 5 lands in column 1, row 1, at x 88 and y 148.
        const double cell = 72;
        for (std::size_t i = 0; i < names.size(); ++i) {
            const Rect frame{16 + (i % 4) * cell, 76 + static_cast<double>(i / 4) * cell, cell - 8, cell - 8};
            auto picture = std::make_shared<ui::ImageView>(frame);
            picture->setImage(gfx::Image::named(names[i]));
            picture->setContentMode(ui::ContentMode::ScaleAspectFit);
            picture->setBackgroundColor(Color::fromRGB255(239, 239, 244));
            picture->layer().setCornerRadius(8);
            picture->setClipsToBounds(true);
            scroller->addSubview(picture);
        }
        // The content height covers all six rows of the grid plus a margin: 76 + 6 × 72 + 16 =
        // 524.
        scroller->setContentSize(
            {view.bounds().width(), 76 + static_cast<double>(names.size() / 4) * cell + 16});
    });
}

} // namespace preview
