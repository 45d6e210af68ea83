#include "RenderFixture.h"
#include "platform/core/Dates.h"
#include "platform/ui/Button.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/kit/MonthCalendar.h"

// The slider, the progress bar, the search bar and the month calendar as a person sees them.

namespace ui::render::testing {
namespace {

class EveryDayMarked : public kit::MonthCalendarDataSource {
public:
    bool calendarHaveEvent(kit::MonthCalendar&, const kit::CalendarDate& date) override {
        return date.day == 20;
    }
};

class ValueControlsGalleryTest : public RenderFixture {};

TEST_F(ValueControlsGalleryTest, SliderProgressSearchBarAndCalendar) {
    harness_.clock().setWallTime(*core::parseDate("2026/12/15 10:00:00", "yyyy/MM/dd HH:mm:ss"));
    auto bar = add(std::make_shared<SearchBar>(Rect{0, 20, 320, 44}));
    bar->setPlaceholder("Search");
    auto slider = add(std::make_shared<Slider>(Rect{16, 80, 288, 31}));
    slider->setRange(10, 100);
    slider->setValue(55);
    auto progress = add(std::make_shared<ProgressView>(Rect{16, 130, 288, 4}));
    progress->setProgressTintColor(Color::fromRGB255(255, 0, 0));
    progress->setProgress(0.5);
    auto menu = add(std::make_shared<View>(Rect{10, 150, 300, 40}));
    auto grid = add(std::make_shared<View>(Rect{10, 190, 300, 260}));
    auto source = std::make_shared<EveryDayMarked>();
    kit::MonthCalendar calendar;
    calendar.setDataSource(source);
    calendar.placeIn(menu, grid);

    const auto picture = keep("value-controls");

    // The progress is red up to its middle and grey after it.
    EXPECT_TRUE(near(colorAt(*picture, {16 + 72, 132}), Color::fromRGB255(255, 0, 0)));
    EXPECT_FALSE(near(colorAt(*picture, {16 + 216, 132}), Color::fromRGB255(255, 0, 0)));
    // The slider's thumb stands at the value; the track left of it is tinted.
    const Point thumb = slider->pointForValue(55);
    EXPECT_TRUE(near(colorAt(*picture, {16 + thumb.x, 80 + thumb.y}), Color::white()));
    EXPECT_TRUE(near(colorAt(*picture, {16 + 20, 80 + thumb.y}), slider->minimumTrackTintColor(), 0.1));
    // The selected day (today) is filled.
    const Rect today = calendar.cellForDay(15)->frame();
    EXPECT_TRUE(near(colorAt(*picture, {10 + today.minX() + 3, 190 + today.midY()}),
                     Color::fromRGB255(46, 125, 50)));
    // The search bar's field is white on the grey bar.
    EXPECT_TRUE(near(colorAt(*picture, {160, 42}), Color::white()));
    EXPECT_FALSE(near(colorAt(*picture, {160, 22}), Color::white()));
}

} // namespace
} // namespace ui::render::testing
