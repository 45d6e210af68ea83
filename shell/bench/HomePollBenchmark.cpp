// The home screen's poll, measured in two ways.
//
// As it runs in the application (HomePollTickInTheApplication): the screen shown and polling on the
// system clock, with the poll's own thread and timer, the store's queue and the service client,
// against the simulator program started beside this one, so that the process's CPU
// (every thread, those that ended included) is the application's alone. One iteration is one poll
// period of real time: the tick, its "GetNotification", the new position stored and shown, the
// address asked for it, and whatever else runs in the period. Beside it the bare baseline
// (BarePollTick): the same period's work done with the bare libraries on one thread (libcurl,
// libdeflate, pugixml, nlohmann::json, sqlite3): the two round trips, the position replacing its
// row in one transaction, and the row read back; and the same work back to back, with warm caches.
//
// On virtual time against the in-process simulated service (HomeScreenPollCycle): one cycle as fast
// as it goes, every thread's CPU by thread name (the service's own thread among them). Beside it,
// the process's peak resident memory while the screen polls many cycles, to show that polling does
// not grow it.

#include "platform/core/Configuration.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Compression.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/testing/Harness.h"
#include "platform/ui/testing/SystemClockScope.h"
#include "service/ServiceEnvelope.h"
#include "shell/CenterViewController.h"
#include "shell/HomePoll.h"
#include "shell/tests/HomeScreenStore.h"
#include "simulator/SimulatedService.h"
#include "tools/benchsupport/AllThreadsCpu.h"
#include "tools/benchsupport/BareSoapClient.h"
#include "tools/benchsupport/ThreadCpu.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The context switches of every thread of the process so far, voluntary and not.
long contextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// The home screen of the demo account's first watch, stored as sign-in leaves it, until it has made
// its start-up requests.
class HomeScreen {
public:
    HomeScreen() {
        auto& settings = core::UserSettings::shared();
        settings.set("LoginId", "1001");
        settings.set("binnumber", shell::testing::demoWatch().BindNumber);
        shell::testing::storeForHomeScreen(shell::testing::demoWatch());
    }

    // Shows it and waits for its start: the start-up locate request's reply, the last to come,
    // clears the icon badge.
    bool show(ui::testing::Harness& harness) {
        ui::Application::shared().setApplicationIconBadgeNumber(7);
        screen_ = std::make_shared<CenterViewController>();
        harness.show(screen_);
        const bool started = core::RunLoop::main().runUntil([&] {
            return core::UserSettings::shared().string("AppleUrl").has_value() &&
                   !screen_->addressLabel()->text().empty() &&
                   ui::Application::shared().applicationIconBadgeNumber() == 0;
        });
        harness.runPending();
        restingHolders_ = screen_.use_count();
        return started;
    }

    // Stops its poll and lets it end.
    void stop(ui::testing::Harness& harness) {
        if (!screen_)
            return;
        screen_->threadExit();
        core::RunLoop::main().runUntil([&] { return !screen_->isPolling(); });
        harness.runPending();
    }

    CenterViewController& screen() { return *screen_; }
    // A request keeps the screen alive until it has ended: once only the test and the window hold
    // it, nothing of a cycle is left to run.
    bool atRest() const { return screen_.use_count() <= restingHolders_; }

private:
    std::shared_ptr<CenterViewController> screen_;
    long restingHolders_ = 0;
};

// The demo account's home screen polling the in-process simulated service on virtual time.
class PollingHomeScreen {
public:
    PollingHomeScreen() {
        if (!service_.start())
            return;
        service_.useAsServiceEndpoint();
        ready_ = home_.show(harness_);
        service_.clearRequests();
    }
    ~PollingHomeScreen() { home_.stop(harness_); }

    bool ready() const { return ready_; }

    // One tick and all it causes: over once the new position is shown and the screen is at rest.
    bool pollOnce() {
        const device::Coordinate shown = home_.screen().locationCar();
        harness_.advance(HomePoll::kPollSeconds);
        const bool done = core::RunLoop::main().runUntil(
            [&] { return home_.screen().locationCar() != shown && home_.atRest(); });
        requests_ += service_.requestCount();
        service_.clearRequests();
        return done;
    }

    std::size_t requests() const { return requests_; }

private:
    ui::testing::Harness harness_;
    simulator::SimulatedService service_;
    HomeScreen home_;
    bool ready_ = false;
    std::size_t requests_ = 0;
};

void HomeScreenPollCycle(benchmark::State& state) {
    PollingHomeScreen home;
    if (!home.ready()) {
        state.SkipWithError("the home screen did not start");
        return;
    }
    std::int64_t cycles = 0;
    const benchsupport::AllThreadsCpu cpu;
    for (auto _ : state) {
        if (!home.pollOnce()) {
            state.SkipWithError("a poll cycle did not complete");
            break;
        }
        ++cycles;
    }
    cpu.report(state);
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

// The simulator program on free loopback ports, with the demo account in memory, for one benchmark.
class SimulatorProgram {
public:
    SimulatorProgram() {
        int output[2];
        if (pipe(output) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addclose(&actions, output[0]);
        const std::string program = QUORVANE_SIMULATOR;
        std::vector<std::string> words = {program, "--port", "0", "--files-port", "0", "--push-port", "0"};
        std::vector<char*> arguments;
        for (std::string& word : words)
            arguments.push_back(word.data());
        arguments.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, arguments.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(output[1]);
        if (spawned != 0) {
            pid_ = 0;
            close(output[0]);
            return;
        }
        // It names its endpoints, the push channel last, once it listens.
        FILE* lines = fdopen(output[0], "r");
        char line[512];
        while (fgets(line, sizeof line, lines) != nullptr) {
            const std::string text(line);
            readEndpoint(text, "Simulated service listening on ", endpoint_);
            readEndpoint(text, "File server listening on ", fileServer_);
            if (text.starts_with("Push channel listening on "))
                break;
        }
        fclose(lines);
    }
    ~SimulatorProgram() {
        if (pid_ == 0)
            return;
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    SimulatorProgram(const SimulatorProgram&) = delete;
    SimulatorProgram& operator=(const SimulatorProgram&) = delete;

    bool listens() const { return !endpoint_.empty() && !fileServer_.empty(); }
    const std::string& endpoint() const { return endpoint_; }

    // Points the application's configuration at it.
    void useAsServiceEndpoint() const {
        core::Configuration configuration = core::Configuration::current();
        configuration.serviceEndpoint = endpoint_;
        configuration.serviceNamespace = simulator::SimulatedService::Options{}.serviceNamespace;
        configuration.fileServerHost = fileServer_;
        core::Configuration::set(configuration);
    }

private:
    static void readEndpoint(const std::string& line, const std::string& lead, std::string& into) {
        if (!line.starts_with(lead))
            return;
        into = line.substr(lead.size());
        into.erase(into.find_first_of(" \n"));
    }

    pid_t pid_ = 0;
    std::string endpoint_;
    std::string fileServer_;
};

constexpr auto kPeriod = std::chrono::duration<double>(HomePoll::kPollSeconds);
constexpr int kWarmUpPeriods = 2;

// Runs the body once per period of real time, from the end of the warm-up periods on, and reports
// the process's CPU and its context switches per period.
template <class Period> void timePeriods(benchmark::State& state, Period&& period) {
    for (int warmUp = 0; warmUp < kWarmUpPeriods; ++warmUp)
        period();
    const auto cpuAtStart = benchsupport::processCpuTime();
    const long switchesAtStart = contextSwitches();
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        if (!period()) {
            state.SkipWithError("a period's work did not complete");
            return;
        }
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    }
    const double periods = static_cast<double>(state.iterations());
    state.counters["CPU all threads per tick (us)"] =
        std::chrono::duration<double, std::micro>(benchsupport::processCpuTime() - cpuAtStart).count() /
        periods;
    state.counters["context switches per tick"] =
        static_cast<double>(contextSwitches() - switchesAtStart) / periods;
}

void HomePollTickInTheApplication(benchmark::State& state) {
    const SimulatorProgram simulator;
    if (!simulator.listens()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    ui::testing::Harness harness; // its temporary home, and its configuration
    simulator.useAsServiceEndpoint();
    const ui::testing::SystemClockScope systemClock(harness.clock());
    HomeScreen home;
    if (!home.show(harness)) {
        state.SkipWithError("the home screen did not start");
        return;
    }
    int positionsShown = 0;
    timePeriods(state, [&] {
        const device::Coordinate shown = home.screen().locationCar();
        core::RunLoop::main().runFor(std::chrono::duration_cast<core::Duration>(kPeriod));
        positionsShown += home.screen().locationCar() != shown;
        return true;
    });
    state.counters["positions shown per tick"] =
        static_cast<double>(positionsShown) / static_cast<double>(state.iterations());
    home.stop(harness);
}
BENCHMARK(HomePollTickInTheApplication)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);

// The bare tick's store: the position table in a file of its own, WAL as the store keeps it.
class BarePositionTable {
public:
    explicit BarePositionTable(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "create table if not exists position (Device, Latitude, Longitude, LocationType, "
                     "ServerTime, DeviceTime, Electricity, GSM, Step, Health, Online, SatelliteNumber, "
                     "Speed, Course, Altitude)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "delete from position where Device=?", -1, &delete_, nullptr);
        sqlite3_prepare_v2(db_, "insert into position values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &insert_,
                           nullptr);
        sqlite3_prepare_v2(db_, "select * from position where Device=?", -1, &select_, nullptr);
    }
    ~BarePositionTable() {
        for (sqlite3_stmt* statement : {delete_, insert_, select_})
            sqlite3_finalize(statement);
        sqlite3_close(db_);
    }
    BarePositionTable(const BarePositionTable&) = delete;
    BarePositionTable& operator=(const BarePositionTable&) = delete;

    // The watch's position replaced by the state's, in one transaction; answers its latitude as read back.
    std::string replace(const std::string& device, const nlohmann::json& deviceState) {
        static constexpr const char* kKeys[] = {
            "Latitude",        "Longitude", "LocationType", "ServerTime", "DeviceTime",
            "Electricity",     "GSM",       "Step",         "Health",     "Online",
            "SatelliteNumber", "Speed",     "Course",       "Altitude"};
        sqlite3_exec(db_, "begin", nullptr, nullptr, nullptr);
        bindText(delete_, 1, device);
        sqlite3_step(delete_);
        sqlite3_reset(delete_);
        bindText(insert_, 1, device);
        int index = 2;
        for (const char* key : kKeys) {
            const auto found = deviceState.find(key);
            if (found != deviceState.end() && found->is_string())
                bindText(insert_, index, found->get_ref<const std::string&>());
            else if (found != deviceState.end() && !found->is_null())
                bindText(insert_, index, found->dump());
            else
                sqlite3_bind_null(insert_, index);
            ++index;
        }
        sqlite3_step(insert_);
        sqlite3_reset(insert_);
        sqlite3_exec(db_, "commit", nullptr, nullptr, nullptr);
        bindText(select_, 1, device);
        std::string latitude;
        if (sqlite3_step(select_) == SQLITE_ROW)
            latitude = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
        sqlite3_reset(select_);
        return latitude;
    }

private:
    static void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
};

// One bare tick: "GetNotification", the watch's state stored, then "GetAddress" for its position.
// Answers whether both requests answered and a position was stored.
bool bareTick(benchsupport::BareSoapClient& client, BarePositionTable& positions, const std::string& device,
              const std::string& endpoint) {
    const std::string ns = simulator::SimulatedService::Options{}.serviceNamespace;
    const auto notification =
        client.call(ServiceEnvelope::text("GetNotification", {{"loginId", "1001"}}, endpoint, ns),
                    "GetNotificationResult");
    if (!notification)
        return false;
    const nlohmann::json reply = nlohmann::json::parse(*notification, nullptr, false);
    const auto states = reply.find("DeviceState");
    if (states == reply.end() || !states->is_array())
        return false;
    std::string latitude, longitude;
    for (const nlohmann::json& entry : *states) {
        if (entry.is_object() && entry.value("DeviceID", "") == device) {
            latitude = positions.replace(device, entry);
            longitude = entry.value("Longitude", "");
        }
    }
    if (latitude.empty())
        return false;
    const auto address = client.call(
        ServiceEnvelope::text("GetAddress",
                              {{"loginId", "1001"}, {"mapType", "1"}, {"lat", latitude}, {"lng", longitude}},
                              endpoint, ns),
        "GetAddressResult");
    return address && !nlohmann::json::parse(*address, nullptr, false).is_discarded();
}

void BarePollTick(benchmark::State& state) {
    const SimulatorProgram simulator;
    if (!simulator.listens()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    const auto folder =
        std::filesystem::temp_directory_path() / ("quorvane-bare-poll-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    {
        benchsupport::BareSoapClient client(simulator.endpoint(), net::kCompressionLevel);
        BarePositionTable positions(folder / "bare.data");
        const std::string device = shell::testing::demoWatch().DeviceID.value_or("");
        // A poll period between ticks, as the application waits; or none, to show what the same
        // work costs with warm caches.
        const bool waits = state.range(0) != 0;
        auto next = std::chrono::steady_clock::now();
        timePeriods(state, [&] {
            if (waits) {
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(kPeriod);
                std::this_thread::sleep_until(next);
            }
            return bareTick(client, positions, device, simulator.endpoint());
        });
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BarePollTick)
    ->ArgName("waits")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(12);
BENCHMARK(BarePollTick)
    ->ArgName("waits")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(200);

} // namespace
