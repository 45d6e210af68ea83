#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "settings/WeekdayDigits.h"

#include <array>
#include <memory>

// A row of seven day buttons, Monday to Sunday, tagged from a first tag on ("monday" to "sunday"
// titles). A chosen day shows a white title on the image "circle", an unchosen one a black title
// alone; a tap turns the day over. Shared by the alarm editor and the class-time editors.
class WeekdayButtons : public ui::View {
public:
    static constexpr double kHeight = 40;

    WeekdayButtons(const ui::Rect& frame, int firstTag);

    const std::array<std::shared_ptr<ui::Button>, 7>& buttons() const { return buttons_; }
    const WeekdayDigits::Days& chosen() const { return chosen_; }

    // What the day button with the tag does (other tags do nothing).
    void daySelect(int tag);
    // Marks the days (none unmarked).
    void mark(const WeekdayDigits::Days& days);

    void layoutSubviews() override;

private:
    void show(std::size_t day, bool chosen);

    int firstTag_;
    std::array<std::shared_ptr<ui::Button>, 7> buttons_;
    WeekdayDigits::Days chosen_{};
};
