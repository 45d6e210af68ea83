#pragma once

#include "location/HistoryViewController.h"
#include "shell/tests/ScreenTest.h"

#include <memory>
#include <string>

// The history screen opened as a person opens it: the demo account signed in at noon of
// 2026/12/15 (UTC), the left menu shown and its history row tapped.
class HistoryScreenTest : public ScreenTest {
protected:
    static constexpr const char* kToday = "2026/12/15";

    void SetUp() override;

    // Opens the screen from the left menu; answers it once its first track has been shown.
    std::shared_ptr<HistoryViewController> openFromLeftMenu();
    // Waits for the screen's replay panel after a load (a successful reply).
    bool waitForTrack(HistoryViewController& screen);
    // The pins of track points on the map (the marker not counted).
    static std::size_t pinCount(HistoryViewController& screen);
};
