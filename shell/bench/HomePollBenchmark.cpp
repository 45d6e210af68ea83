// One cycle of the home screen's poll against the in-process simulated service, on virtual time:
// the 5-second tick sends "GetNotification" from the poll thread, the reply is read there, the
// watch's new position replaces its stored row on a queue of its own, the tick's address-cache
// upkeep adds a row, and the main thread shows the position and asks "GetAddress" for it (the
// walking watch is never at a position cached when the screen was built). Beside it, the process's
// peak resident memory while the screen polls many cycles, to show that polling does not grow it.

#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/Harness.h"
#include "shell/CenterViewController.h"
#include "shell/tests/HomeScreenStore.h"
#include "simulator/SimulatedService.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The demo account's first watch stored as sign-in leaves it, and its home screen shown and polling.
class PollingHomeScreen {
public:
    PollingHomeScreen() {
        if (!service_.start())
            return;
        service_.useAsServiceEndpoint();
        auto& settings = core::UserSettings::shared();
        settings.set("LoginId", "1001");
        settings.set("binnumber", shell::testing::demoWatch().BindNumber);
        shell::testing::storeForHomeScreen(shell::testing::demoWatch());

        // The start-up locate request's reply clears the icon badge: the last start-up reply to come.
        ui::Application::shared().setApplicationIconBadgeNumber(7);
        screen_ = std::make_shared<CenterViewController>();
        harness_.show(screen_);
        ready_ = core::RunLoop::main().runUntil([&] {
            return settings.string("AppleUrl").has_value() && !screen_->addressLabel()->text().empty() &&
                   ui::Application::shared().applicationIconBadgeNumber() == 0;
        });
        harness_.runPending();
        restingHolders_ = screen_.use_count();
        service_.clearRequests();
    }

    ~PollingHomeScreen() {
        if (!screen_)
            return;
        screen_->threadExit();
        core::RunLoop::main().runUntil([&] { return !screen_->isPolling(); });
        harness_.runPending();
    }

    bool ready() const { return ready_; }

    // One tick and all it causes. A request keeps the screen alive until it has ended, so the cycle
    // is over once the new position is shown and nothing but the test and the window holds the screen.
    bool pollOnce() {
        const device::Coordinate shown = screen_->locationCar();
        harness_.advance(CenterViewController::kPollSeconds);
        const bool done = core::RunLoop::main().runUntil(
            [&] { return screen_->locationCar() != shown && screen_.use_count() <= restingHolders_; });
        requests_ += service_.requestCount();
        service_.clearRequests();
        return done;
    }

    std::size_t requests() const { return requests_; }

private:
    ui::testing::Harness harness_;
    simulator::SimulatedService service_;
    std::shared_ptr<CenterViewController> screen_;
    bool ready_ = false;
    long restingHolders_ = 0;
    std::size_t requests_ = 0;
};

void HomeScreenPollCycle(benchmark::State& state) {
    PollingHomeScreen home;
    if (!home.ready()) {
        state.SkipWithError("the home screen did not start");
        return;
    }
    std::int64_t cycles = 0;
    for (auto _ : state) {
        if (!home.pollOnce()) {
            state.SkipWithError("a poll cycle did not complete");
            break;
        }
        ++cycles;
    }
    state.counters["requests per cycle"] =
        cycles ? static_cast<double>(home.requests()) / static_cast<double>(cycles) : 0.0;
}
BENCHMARK(HomeScreenPollCycle)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The high-water mark of the process after a warm-up, and again after the cycles.
void PeakMemoryWhilePolling(benchmark::State& state) {
    constexpr int kWarmUpCycles = 100;
    PollingHomeScreen home;
    if (!home.ready()) {
        state.SkipWithError("the home screen did not start");
        return;
    }
    for (int cycle = 0; cycle < kWarmUpCycles; ++cycle) {
        if (!home.pollOnce()) {
            state.SkipWithError("a warm-up cycle did not complete");
            return;
        }
    }
    const long before = peakResidentKiB();
    for (auto _ : state) {
        for (std::int64_t cycle = 0; cycle < state.range(0); ++cycle) {
            if (!home.pollOnce()) {
                state.SkipWithError("a poll cycle did not complete");
                return;
            }
        }
    }
    const long after = peakResidentKiB();
    state.counters["cycles"] = static_cast<double>(state.range(0));
    state.counters["maxrss before (KiB)"] = static_cast<double>(before);
    state.counters["maxrss after (KiB)"] = static_cast<double>(after);
    state.counters["maxrss growth (KiB)"] = static_cast<double>(after - before);
}
BENCHMARK(PeakMemoryWhilePolling)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
