/*
 * Builds seven day buttons and lays them out as centred squares. show keeps chosen_ and each
 * button's look in step. A button's tag, firstTag plus the day, leads back to its day in
 * daySelect.
 */
#include "settings/WeekdayButtons.h"

#include "platform/core/Localization.h"
#include "platform/gfx/Image.h"

namespace {
constexpr const char* kTitles[] = {"monday", "thesday",  "wednesday", "thursday",
                                   "friday", "saturday", "sunday"};
}

WeekdayButtons::WeekdayButtons(const ui::Rect& frame, int firstTag) : ui::View(frame), firstTag_(firstTag) {
    for (std::size_t day = 0; day < buttons_.size(); ++day) {
        auto button = std::make_shared<ui::Button>();
        button->setTag(firstTag + static_cast<int>(day));
        button->setTitle(core::localized(kTitles[day]));
        button->titleLabel()->setFont(ui::Font::systemFont(12));
        button->addAction(ui::ControlEventTouchUpInside,
                          [this](ui::Control& sender) { daySelect(sender.tag()); });
        buttons_[day] = button;
        addSubview(button);
        // Every day starts unchosen.
        show(day, false);
    }
}

void WeekdayButtons::layoutSubviews() {
    // For a width of 350, side is min(40, 50) = 40 and gap is (350 - 280) / 7 = 10, so the first
    // button sits at x 5 and the next at 55.
    const double side = std::min(kHeight, bounds().width() / static_cast<double>(buttons_.size()));
    const double gap = (bounds().width() - side * static_cast<double>(buttons_.size())) /
                       static_cast<double>(buttons_.size());
    for (std::size_t day = 0; day < buttons_.size(); ++day)
        buttons_[day]->setFrame(
            {gap / 2 + static_cast<double>(day) * (side + gap), (bounds().height() - side) / 2, side, side});
}

void WeekdayButtons::show(std::size_t day, bool chosen) {
    chosen_[day] = chosen;
    buttons_[day]->setTitleColor(chosen ? ui::Color::white() : ui::Color::black());
    buttons_[day]->setBackgroundImage(chosen ? gfx::Image::named("circle") : nullptr);
}

void WeekdayButtons::daySelect(int tag) {
    const int day = tag - firstTag_;
    // A tag outside firstTag to firstTag + 6 does nothing.
    if (day < 0 || day >= static_cast<int>(buttons_.size()))
        return;
    show(static_cast<std::size_t>(day), !chosen_[static_cast<std::size_t>(day)]);
}

// Only sets days; a day that is already chosen stays chosen even when days leaves it out.
void WeekdayButtons::mark(const WeekdayDigits::Days& days) {
    for (std::size_t day = 0; day < days.size(); ++day) {
        if (days[day])
            show(day, true);
    }
}
