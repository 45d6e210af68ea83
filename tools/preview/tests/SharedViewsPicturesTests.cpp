// The shared overlay, spinner and picker sheet drawn on a phone screen and kept as pictures for a
// person to look at, with the pixels checked where a fault would show.

#include "PictureChecks.h"
#include "platform/core/Localization.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/MediaTime.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/render/TextLayout.h"
#include "platform/ui/render/testing/CheckedPicture.h"
#include "platform/ui/testing/Harness.h"
#include "widgets/PickerSheetView.h"
#include "widgets/PulseSpinnerView.h"
#include "widgets/StatusHUDView.h"

#include <gtest/gtest.h>

namespace preview::testing {
namespace {

using ui::Color;
using ui::Rect;

const Color kWhite = Color::white();

// Each test starts from a fresh harness showing a plain view controller with a white view; the
// font measurer is installed before anything is shown so the widgets' text can be measured.
class SharedViewsPictures : public ::testing::Test {
protected:
    SharedViewsPictures() : screen_(std::make_shared<ui::ViewController>()) {
        ui::render::TextLayout::installAsFontMeasurer();
        screen_->view()->setBackgroundColor(kWhite);
        harness_.show(screen_);
    }

    // Pending work is run first so the picture shows the current state; a given media time is
    // passed to the screenshot, so time-driven drawing can be sampled at chosen instants without
    // advancing the harness.
    gfx::ImagePtr picture(std::optional<double> mediaTime = std::nullopt) {
        harness_.runPending();
        ui::render::ScreenshotOptions options;
        options.mediaTime = mediaTime;
        return ui::render::Screenshot::image(*harness_.window(), options);
    }

    // Stores the screen under the name for a person to look at, then returns a separate screenshot
    // of the same state for the pixel checks.
    gfx::ImagePtr keep(const std::string& name) {
        harness_.runPending();
        ui::render::testing::keepTestPicture(*harness_.window(), name);
        return picture();
    }

    ui::testing::Harness harness_;
    std::shared_ptr<ui::ViewController> screen_;
};

TEST_F(SharedViewsPictures, StatusOverlayShowsItsPictureTurningIconAndTitle) {
    auto box = StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(
        screen_->view(), "Waiting for the admin", 0, "1", true);
    const auto first = keep("status-overlay");
    const Rect frame = box->frame();
    // The 260 by 120 box is centred on the 320 by 568 screen: (320 − 260) / 2 = 30 and (568 − 120)
    // / 2 = 224.
    EXPECT_EQ(frame, (Rect{30, 224, 260, 120}));
    EXPECT_FALSE(near(colorAt(*first, {frame.minX() + 4, frame.midY()}), kWhite)); // the background picture
    // The title band is the 30 points starting 80 below the box's top, beneath the 60-point icon
    // square that starts 10 down.
    const Rect title{frame.minX(), frame.minY() + 80, frame.width(), 30};
    EXPECT_GT(pixelsLike(*first, title, Color::fromRGB255(61, 180, 188), 0.15), 40);
    const Rect icon{frame.midX() - 30, frame.minY() + 10, 60, 60};
    harness_.advance(0.45); // the fifth of eight frames
    const auto later = picture();
    // Counts the points of the icon square whose colour moved by more than 0.1 between the two
    // pictures; over 20 shows the icon turned.
    int changed = 0;
    for (double y = icon.minY(); y < icon.maxY(); y += 1) {
        for (double x = icon.minX(); x < icon.maxX(); x += 1) {
            changed += !near(colorAt(*first, {x, y}), colorAt(*later, {x, y}), 0.1);
        }
    }
    EXPECT_GT(changed, 20);

    StatusHUDView::setOnViewWithTitleAndTimeWithTypeAnimated(screen_->view(), "No icon", 0, "7", true);
    keep("status-overlay-without-icon");
}

TEST_F(SharedViewsPictures, SpinnerCirclesPulseWithTheMediaTime) {
    auto spinner = std::make_shared<PulseSpinnerView>();
    spinner->setCenter({160, 284});
    const double start = ui::currentMediaTime();
    spinner->startAnimating();
    screen_->view()->addSubview(spinner);
    const Color bounce = spinner->bounceColor();
    // The bounce colour composited over white with its alpha, each channel c·a + (1 − a); the
    // green term has no c·a part, so it matches a bounce colour without green.
    const Color onWhite{bounce.red * bounce.alpha + (1 - bounce.alpha), (1 - bounce.alpha),
                        bounce.blue * bounce.alpha + (1 - bounce.alpha), 1};
    // At the start no circle has grown, so the centre is white; half a second later the circle
    // covers the centre but not the point 15 above it, and at one second it covers that point too.
    EXPECT_TRUE(near(colorAt(*picture(start), {160, 284}), kWhite));
    const auto half = picture(start + 0.5);
    EXPECT_TRUE(near(colorAt(*half, {160, 284}), onWhite));
    EXPECT_TRUE(near(colorAt(*half, {160, 284 - 15}), kWhite)); // half grown: radius 10 of 20
    const auto full = picture(start + 1.0);
    EXPECT_TRUE(near(colorAt(*full, {160, 284 - 15}), onWhite));
    harness_.advance(1.5); // the first circle shrinking, the second growing: both show
    keep("spinner");
    spinner->stopAnimating();
    // Once stopped, every pixel of the spinner's frame is white; at scale 2 a frame of w by h
    // points holds w·h·4 pixels, e.g. 6400 for 40 by 40.
    EXPECT_EQ(pixelsLike(*picture(), spinner->frame(), kWhite, 0.02),
              static_cast<int>(spinner->frame().width() * spinner->frame().height() * 4));
}

TEST_F(SharedViewsPictures, PickerSheetRisesOverADimmedScreenWithItsWheels) {
    // An empty weak_ptr leaves the sheet without a delegate.
    auto rows = PickerSheetView::initWithTitleDelegate("Grade", std::weak_ptr<PickerSheetViewDelegate>(), std::nullopt);
    rows->setTitlesForComponents({{"Boy", "Girl"}, {"Grade 1", "Grade 2", "Grade 3"}});
    rows->show();
    harness_.settle();
    const auto shown = keep("picker-sheet-rows");
    // A point left of and above the sheet shows the screen dimmed from white to mid grey.
    EXPECT_TRUE(near(colorAt(*shown, {5, 100}), {0.5, 0.5, 0.5, 1}));
    const Rect sheet = rows->convertRectToView(rows->bounds(), nullptr);
    // The sheet is the bottom 260 points of the screen, from y 308 down.
    EXPECT_EQ(sheet, (Rect{0, 568 - 260, 320, 260}));
    // A 24-point band centred 44 + 108 points below the sheet's top, y 448 to 472; fewer than 97%
    // near-white pixels out of 300·24·4 = 28800 (under 27936) means the wheels draw something
    // there.
    const Rect middleRow{10, sheet.minY() + 44 + 108 - 12, 300, 24};
    EXPECT_LT(pixelsLike(*shown, middleRow, kWhite, 0.2), static_cast<int>(300 * 24 * 4 * 0.97));
    rows->dismiss();
    harness_.settle();

    auto date = PickerSheetView::initWithTitleDelegate("Birthday", std::weak_ptr<PickerSheetViewDelegate>(), std::nullopt);
    date->setActionSheetPickerStyle(PickerSheetView::DateOnly);
    date->show();
    harness_.settle();
    const auto dated = keep("picker-sheet-date");
    // The date style is checked in the same band, since the sheet has the same size and place.
    EXPECT_LT(pixelsLike(*dated, middleRow, kWhite, 0.2), static_cast<int>(300 * 24 * 4 * 0.97));
    date->dismiss();
}

// Cancel, the title of its fixed width and Done all lie inside the bar, whole, in each language:
// the birthday sheet as the child's profile titles it in that language.
TEST_F(SharedViewsPictures, PickerSheetToolbarShowsCancelTitleAndDoneWhole) {
    // The title, Cancel and Done are checked in each language, since their widths change with the
    // language.
    for (const char* language : {"en", "zh-Hans", "zh-Hant"}) {
        core::Localization::setLanguage(language);
        auto sheet = PickerSheetView::initWithTitleDelegate(core::localized("birthday"),
                                                            std::weak_ptr<PickerSheetViewDelegate>(), std::nullopt);
        sheet->show();
        harness_.settle();
        EXPECT_NE(harness_.findText(core::localized("birthday"), sheet.get()), nullptr) << language;
        EXPECT_NE(harness_.findText(core::localized("cancel"), sheet.get()), nullptr) << language;
        const ui::Toolbar& bar = *sheet->toolbar();
        // The title keeps the same width whatever the language.
        EXPECT_EQ(sheet->titleLabel()->frame().width(), 181) << language;
        // Walks the bar's items left to right: each drawn item must start at or after the end of
        // the one before, so none overlap; items without a view are skipped.
        double previousEnd = 0;
        for (const auto& item : bar.items()) {
            const auto view = item->view();
            if (!view)
                continue;
            EXPECT_GE(view->frame().minX(), previousEnd) << language;
            previousEnd = view->frame().maxX();
        }
        // The last drawn item must end inside the bar, short of its edge margin.
        EXPECT_LE(previousEnd, bar.bounds().width() - ui::Toolbar::kEdgeMargin) << language;
        keep(std::string("picker-sheet-toolbar_") + language);
        sheet->dismiss();
        harness_.settle();
    }
    // The language is global, so it is set back for the tests that run after this one.
    core::Localization::setLanguage("en");
}

} // namespace
} // namespace preview::testing
