#pragma once

#include "app/tests/SignedInWithPushTest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace ui {
class ViewController;
}

// The table of every screen that holds the watch it works for (a ScreenWatch), one program: each row
// opens its screen for Lily, then Tom is made current by the service's own push, and each of the
// screen's actions and a reply that lands after the change must still be Lily's.
class WatchScreensTest : public SignedInWithPushTest {
public:
    static constexpr const char* kLily = "860000000000001";
    static constexpr const char* kLilyId = "2001";
    static constexpr const char* kTom = "860000000000002";
    static constexpr const char* kTomId = "2002";

    ui::testing::Harness& person() { return harness; }
    simulator::SimulatedService& simulated() { return service; }
    ui::NavigationController& stack() { return *navigation; }

    // The screen a menu entry's notification opens, from the root container.
    std::shared_ptr<ui::ViewController> openRoute(const std::string& notification);
    // The screen pushed over the top one, as its opener pushes it.
    std::shared_ptr<ui::ViewController> pushed(std::shared_ptr<ui::ViewController> screen);
    std::shared_ptr<ui::ViewController> topScreen();
    // Lets every request under way end and what its reply starts run, with no virtual time passing.
    void answered();
    // Waits until an alert shows.
    bool waitForAlert();
    // The watch the latest request of the action named ("deviceId"), if any.
    std::optional<std::string> lastNamed(const std::string& action) const;

protected:
    void SetUp() override;

    // The replies the service holds back until virtual time passes.
    std::size_t heldBack_ = 0;
};

// One step a parent takes on the screen (or on what it opened for the watch), answered.
struct WatchScreenAction {
    const char* name;
    std::function<void(WatchScreensTest&, ui::ViewController& screen)> take;
    // The action whose reply the service holds back: the step is then taken while Lily is still
    // current, and its reply lands once Tom is current and the other steps were taken (which may
    // send that action too, answered at once). Empty: the step is taken after the change.
    const char* lateReplyOf = nullptr;
};

struct WatchScreenRow {
    const char* name;
    // The class that holds the ScreenWatch (a base class for the screens that share it).
    std::type_index holder;
    // Opens the screen for Lily, as its opener does, and lets it load.
    std::function<std::shared_ptr<ui::ViewController>(WatchScreensTest&)> open;
    std::vector<WatchScreenAction> actions;
    // That the screen shows Lily's rows, not Tom's.
    std::function<bool(WatchScreensTest&, ui::ViewController& screen)> showsLily;
};

void PrintTo(const WatchScreenRow& row, std::ostream* out);

// The rows, kept by the folder of the screens they open.
std::vector<WatchScreenRow> shellWatchScreenRows();
std::vector<WatchScreenRow> accountWatchScreenRows();
std::vector<WatchScreenRow> locationWatchScreenRows();
std::vector<WatchScreenRow> settingsWatchScreenRows();
std::vector<WatchScreenRow> messagesWatchScreenRows();
