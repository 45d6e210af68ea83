/*
 * Sets up each history-screen test and supplies helpers to reach and inspect the screen. SetUp
 * fixes the clock and time zone, sets the phone language default and signs in as the demo account.
 * openFromLeftMenu, waitForTrack and pinCount then open the screen, wait for it and count its
 * track pins.
 */
#include "location/tests/HistoryScreenTest.h"

#include "location/CustomAnnotation.h"
#include "platform/core/Dates.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/map/MapView.h"
#include "platform/ui/NavigationController.h"

#include <cstdlib>

void HistoryScreenTest::SetUp() {
    // The zone is set to UTC and re-read before the date is parsed, so the noon wall time and the
    // day boundaries do not depend on the host's zone.
    setenv("TZ", "UTC", 1);
    tzset();
    harness.clock().setWallTime(*core::parseDate(std::string(kToday) + " 12:00:00", "yyyy/MM/dd HH:mm:ss"));
    ScreenTest::SetUp();
    defaults().set("currentLanguage_phone", "1");
    showSignIn();
    signInAsDemo();
}

std::shared_ptr<HistoryViewController> HistoryScreenTest::openFromLeftMenu() {
    core::NotificationCenter::shared().post("showLeft");
    harness.settle();
    harness.tap(core::localized("history_track"));
    // This is null when the tap did not leave a history screen on top.
    auto screen = std::dynamic_pointer_cast<HistoryViewController>(navigation->topViewController());
    if (!screen)
        return nullptr;
    if (!waitForTrack(*screen))
        return nullptr;
    return screen;
}

bool HistoryScreenTest::waitForTrack(HistoryViewController& screen) {
    // The result is kept while settle runs anyway, so pending work is flushed even when the panel
    // never appears.
    const bool shown = waitFor([&] { return !screen.replayPanel()->isHidden(); });
    harness.settle();
    return shown;
}

std::size_t HistoryScreenTest::pinCount(HistoryViewController& screen) {
    std::size_t pins = 0;
    for (const auto& annotation : screen.mapView()->annotations())
        pins += std::dynamic_pointer_cast<CustomAnnotation>(annotation) == nullptr;
    return pins;
}
