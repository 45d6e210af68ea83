/*
 * Builds the bottom panel for picking a time. The constructor lays out the button bar and the
 * wheel from the given size, attaches an HourMinutePicker as the wheel's data and leaves the panel
 * hidden. openFor then tags the wheel, presets it and shows the panel on top.
 */
#include "settings/TimePickerPanel.h"

#include "platform/core/Localization.h"

namespace {
constexpr double kButtonWidth = 70;
}

// The panel sits flush with the bottom: y is the height minus kHeight, which is the 44-point bar
// plus the picker's height.
TimePickerPanel::TimePickerPanel(ui::Size within)
    : ui::View(ui::Rect{0, within.height - kHeight, within.width, kHeight}),
      pickView_(
          std::make_shared<ui::PickerView>(ui::Rect{0, kBarHeight, within.width, ui::PickerView::kHeight})),
      cancelBtn_(std::make_shared<ui::Button>(ui::Rect{10, 0, kButtonWidth, kBarHeight})),
      confirmBtn_(std::make_shared<ui::Button>(
          ui::Rect{within.width - 10 - kButtonWidth, 0, kButtonWidth, kBarHeight})) {
    setBackgroundColor(ui::Color::fromRGB255(239, 239, 244));
    // A line along the top sets the panel's bar apart from a screen of the same grey.
    auto edge = std::make_shared<ui::View>(ui::Rect{0, 0, within.width, 1});
    edge->setBackgroundColor(ui::Color::fromRGB255(200, 199, 204));
    edge->setAutoresizingMask(ui::FlexibleWidth);
    addSubview(edge);
    // A flexible top margin keeps the panel at the bottom when the superview's height changes.
    setAutoresizingMask(ui::FlexibleTopMargin | ui::FlexibleWidth);
    // Holding the returned pointer keeps the wheel's data object alive for as long as the panel
    // lives.
    data_ = HourMinutePicker::attach(*pickView_);
    pickView_->setBackgroundColor(ui::Color::white());
    pickView_->setShowsSelectionIndicator(true);
    pickView_->setAutoresizingMask(ui::FlexibleWidth);
    cancelBtn_->setTitle(core::localized("cancel"));
    confirmBtn_->setTitle(core::localized("OK"));
    confirmBtn_->setAutoresizingMask(ui::FlexibleLeftMargin);
    for (const auto& button : {cancelBtn_, confirmBtn_}) {
        button->setTitleColor(ui::Color::fromRGB255(0, 122, 255));
        addSubview(button);
    }
    addSubview(pickView_);
    // The panel stays hidden until openFor.
    setHidden(true);
}

void TimePickerPanel::openFor(int tag, const HourMinute& preset) {
    pickView_->setTag(tag);
    HourMinutePicker::preset(*pickView_, preset);
    setHidden(false);
    // Raising the panel puts it above any sibling added after it. Without a superview, the panel
    // is only unhidden.
    if (const auto above = superview())
        above->bringSubviewToFront(this);
}
