/*
 * Builds a bottom sheet with a toolbar (Cancel, a disabled title item, Done) over two stacked
 * pickers, only one of them visible at a time. Which one shows depends on the style: a row picker
 * fed from `titles_`, or a date picker. The sheet is its own row-picker data source and delegate.
 * The static factory wires the toolbar buttons, sets the style to rows and presets the date.
 * `show` hands the sheet to a new `PickerSheetViewController`, which slides it up. Done and Cancel
 * report to the weakly held delegate and then slide the sheet away through that same controller.
 */
#include "widgets/PickerSheetView.h"

#include "platform/core/Dates.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"
#include "widgets/PickerSheetViewController.h"

namespace {
// The toolbar's width less these is the title's width, leaving room for Cancel, Done and margins.
constexpr double kCancelRoom = 66;
constexpr double kDoneRoom = 57;
constexpr double kMarginRoom = 16;
constexpr double kRowFontSize = 20;
constexpr double kTitleFontSize = 16;
} // namespace

PickerSheetView::PickerSheetView(const std::string& title)
    : toolbar_(std::make_shared<ui::Toolbar>()), titleLabel_(std::make_shared<ui::Label>()),
      pickerView_(std::make_shared<ui::PickerView>()), datePicker_(std::make_shared<ui::DatePicker>()) {
    toolbar_->setBarStyle(ui::BarStyle::Default);
    toolbar_->setTranslucent(false); // the rows beneath must not show through its buttons
    toolbar_->sizeToFit();
    // `sizeToFit` supplies the width, but the height is forced to 44 so the pickers can sit
    // exactly below it.
    toolbar_->setFrame({0, 0, toolbar_->frame().width(), kToolbarHeight});
    toolbar_->setAutoresizingMask(ui::FlexibleWidth);
    const double width = toolbar_->frame().width();

    // The title gets what Cancel, Done and the margins leave: on a 320-point toolbar that is 320 -
    // 66 - 57 - 16 = 181 points.
    titleLabel_->setFrame({0, 0, width - kCancelRoom - kDoneRoom - kMarginRoom, kToolbarHeight});
    titleLabel_->setFont(ui::Font::boldSystemFont(kTitleFontSize));
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setAutoresizingMask(ui::FlexibleWidth);
    titleLabel_->setText(title);

    // Both pickers share one frame directly under the toolbar (y 44, height 216), so the sheet
    // below ends up 260 high; visibility alone tells them apart.
    const ui::Rect pickerFrame{0, toolbar_->frame().maxY(), width, kPickerHeight};
    for (const std::shared_ptr<ui::View>& picker :
         std::initializer_list<std::shared_ptr<ui::View>>{pickerView_, datePicker_}) {
        picker->setFrame(pickerFrame);
        picker->setBackgroundColor(ui::Color::white());
        picker->setAutoresizingMask(ui::FlexibleWidth);
    }
    pickerView_->setShowsSelectionIndicator(true);

    setFrame({0, 0, pickerFrame.width(), pickerFrame.maxY()});
    // Opaque: its toolbar and picker cover it whole, and nothing beneath may show through the seam.
    setBackgroundColor(ui::Color::white());
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleTopMargin);
    addSubview(toolbar_);
    addSubview(pickerView_);
    addSubview(datePicker_);
}

std::shared_ptr<PickerSheetView>
PickerSheetView::initWithTitleDelegate(const std::string& title,
                                       std::weak_ptr<PickerSheetViewDelegate> delegate,
                                       std::optional<DeviceModel> watch) {
    // The picker's data source, its delegate and the button targets need the sheet's shared
    // pointer, so they are wired here rather than in the constructor.
    auto sheet = std::make_shared<PickerSheetView>(title);
    sheet->delegate_ = std::move(delegate);
    sheet->model_ = std::move(watch);
    sheet->pickerView_->setDataSource(sheet);
    sheet->pickerView_->setDelegate(sheet);

    auto cancel = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Cancel);
    cancel->addTarget(sheet, &PickerSheetView::pickerCancelClicked);
    auto titleItem = std::make_shared<ui::BarButtonItem>(sheet->titleLabel_);
    titleItem->setEnabled(false);
    auto done = std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::Done);
    done->addTarget(sheet, &PickerSheetView::pickerDoneClicked);
    sheet->toolbar_->setItems(
        {cancel, std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::FlexibleSpace), titleItem,
         std::make_shared<ui::BarButtonItem>(ui::BarButtonSystemItem::FlexibleSpace), done});

    // The date picker owns this action; capturing the sheet weakly keeps the sheet from owning
    // itself through its own subview.
    std::weak_ptr<PickerSheetView> weak = sheet;
    sheet->datePicker_->addAction(ui::ControlEventValueChanged, [weak](ui::Control&) {
        if (auto alive = weak.lock()) {
            // Date changes are re-sent as the sheet's own value-changed event, so targets on the
            // sheet hear both pickers alike.
            alive->sendActionsForControlEvents(ui::ControlEventValueChanged);
        }
    });
    // Style comes before the preset: the preset sets the date mode, and a later date style
    // overrides it again.
    sheet->setActionSheetPickerStyle(Rows);
    sheet->presetBirthday();
    return sheet;
}

void PickerSheetView::presetBirthday() {
    const core::WallTime now = core::wallNow();
    // Capping at now keeps future dates out; the cap is read once, here.
    datePicker_->setMaximumDate(now);
    // No watch, or a watch without a birthday, gives the empty string, and the picker stays on
    // today.
    const std::string birthday = model_ ? model_->Birthday.value_or("") : "";
    // A birthday that does not read as a date, like an empty one, leaves the picker on today.
    const std::optional<core::WallTime> stored =
        birthday.empty() ? std::nullopt : core::parseDate(birthday, "yyyy/MM/dd");
    datePicker_->setDate(stored.value_or(now));
    datePicker_->setDatePickerMode(ui::DatePickerMode::Date);
}

// A style outside the four is still stored but changes no visibility, and Done then only
// dismisses.
void PickerSheetView::setActionSheetPickerStyle(unsigned style) {
    style_ = style;
    switch (style) {
    case Rows:
        pickerView_->setHidden(false);
        datePicker_->setHidden(true);
        break;
    case DateOnly:
    case DateAndTime:
    case TimeOnly:
        pickerView_->setHidden(true);
        datePicker_->setHidden(false);
        datePicker_->setDatePickerMode(style == DateOnly      ? ui::DatePickerMode::Date
                                       : style == DateAndTime ? ui::DatePickerMode::DateAndTime
                                                              : ui::DatePickerMode::Time);
        break;
    default:
        break;
    }
}

void PickerSheetView::show() {
    showWithCompletion(nullptr);
}

void PickerSheetView::showWithCompletion(std::function<void()> completion) {
    // Reloading here picks up titles set after the factory ran.
    pickerView_->reloadAllComponents();
    auto presenter = std::make_shared<PickerSheetViewController>();
    // Only a weak link is kept; the controller holds the sheet strongly while it is up.
    presenter_ = presenter;
    presenter->showPickerViewCompletion(std::static_pointer_cast<PickerSheetView>(shared_from_this()),
                                        std::move(completion));
}

void PickerSheetView::dismiss() {
    dismissWithCompletion(nullptr);
}

// When the sheet was never shown, or its controller is gone, nothing slides and the completion
// never runs.
void PickerSheetView::dismissWithCompletion(std::function<void()> completion) {
    if (auto presenter = presenter_.lock()) {
        presenter->dismissWithCompletion(std::move(completion));
    }
}

void PickerSheetView::pickerDoneClicked() {
    // Holds the sheet alive while the delegate runs, in case the delegate drops its last
    // reference.
    const auto keep = shared_from_this();
    auto watcher = delegate();
    if (style_ == DateOnly || style_ == DateAndTime || style_ == TimeOnly) {
        date_ = datePicker_->date();
        if (watcher) {
            // `date_` was assigned just above, so dereferencing it cannot meet an empty optional.
            watcher->actionSheetPickerViewDidSelectDate(*this, *date_);
        }
    } else if (style_ == Rows) {
        std::vector<std::optional<std::string>> chosen;
        // One entry per column. With two columns where rows 1 and -1 are selected, the result is
        // {titles_[0][1], none}; a row out of range also gives none.
        for (int component = 0; component < static_cast<int>(titles_.size()); ++component) {
            const int row = pickerView_->selectedRowInComponent(component);
            const auto& column = titles_[component];
            chosen.push_back(row >= 0 && row < static_cast<int>(column.size()) ? std::optional(column[row])
                                                                               : std::nullopt);
        }
        if (watcher) {
            watcher->actionSheetPickerViewDidSelectTitles(*this, chosen);
        }
    }
    dismiss();
}

// The delegate hears WillCancel before the slide and DidCancel in the completion after it.
void PickerSheetView::pickerCancelClicked() {
    const auto keep = shared_from_this();
    if (auto watcher = delegate()) {
        watcher->actionSheetPickerViewWillCancel(*this);
    }
    std::weak_ptr<PickerSheetView> weak = std::static_pointer_cast<PickerSheetView>(shared_from_this());
    // The completion captures the sheet weakly; if it has gone by then, DidCancel is skipped.
    dismissWithCompletion([weak] {
        auto sheet = weak.lock();
        if (auto watcher = sheet ? sheet->delegate() : nullptr) {
            watcher->actionSheetPickerViewDidCancel(*sheet);
        }
    });
}

int PickerSheetView::numberOfComponentsInPickerView(ui::PickerView&) {
    return static_cast<int>(titles_.size());
}

int PickerSheetView::numberOfRowsInComponent(ui::PickerView&, int component) {
    return component >= 0 && component < static_cast<int>(titles_.size())
               ? static_cast<int>(titles_[component].size())
               : 0;
}

// The reusable view is ignored, and a fresh label is built for every row.
std::shared_ptr<ui::View> PickerSheetView::viewForRow(ui::PickerView& picker, int row, int component,
                                                      const std::shared_ptr<ui::View>&) {
    auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, widthForComponent(picker, component).value_or(0),
                                                      picker.rowHeightForComponent(component)});
    // Without a title font, rows use bold 20-point.
    label->setFont(titleFont_.value_or(ui::Font::boldSystemFont(kRowFontSize)));
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Center);
    // A row or column out of range leaves the label blank instead of reading past `titles_`.
    if (component >= 0 && component < static_cast<int>(titles_.size()) && row >= 0 &&
        row < static_cast<int>(titles_[component].size())) {
        label->setText(titles_[component][row]);
    }
    return label;
}

// Columns share the picker width evenly after 20 points and a 2-point gap between neighbours: at
// 320 wide, two columns get (320 - 20 - 2) / 2 = 149 each.
std::optional<double> PickerSheetView::widthForComponent(ui::PickerView& picker, int) {
    const double columns = static_cast<double>(titles_.size());
    if (columns == 0) {
        return std::nullopt;
    }
    return (picker.bounds().width() - 20 - (2 * columns - 2)) / columns;
}

// A row change fires the sheet's value-changed event first, then tells the delegate which row and
// column moved.
void PickerSheetView::didSelectRow(ui::PickerView&, int row, int component) {
    const auto keep = shared_from_this();
    sendActionsForControlEvents(ui::ControlEventValueChanged);
    if (auto watcher = delegate()) {
        watcher->actionSheetPickerViewDidChangeRowInComponent(*this, row, component);
    }
}
