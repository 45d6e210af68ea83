// The home screen's poll, measured in two ways.
//
// As it runs in the application, beside the bare baseline in the same run
// (HomePollTickBesideTheBareTick): the screen shown and polling on the system clock, with the poll's
// own thread and timer, the store's queue and the service client, against the simulator program
// started beside this one, so that the process's CPU (every thread, those that ended included) is
// the benchmark's alone. One iteration is one poll period of real time: the tick, its
// "GetNotification", the new position stored and shown, the address asked for it, and whatever else
// runs in the period. Half a period after each of the application's ticks, the bare tick runs on a
// thread of its own: the same period's work done with the bare libraries (libcurl, libdeflate,
// pugixml, nlohmann::json, sqlite3): the two round trips, the position replacing its row in one
// transaction, and the row read back. Its CPU and context switches (its thread's) are taken out of
// the process's, which leaves the application's; each period gives one ratio of the two, so that
// the load of a shared machine falls on both alike. BarePollTick is the bare tick back to back, with
// warm caches.
//
// On virtual time against the in-process simulated service (HomeScreenPollCycle): one cycle as fast
// as it goes, every thread's CPU by thread name (the service's own thread among them). Beside it,
// the process's peak resident memory while the screen polls many cycles, to show that polling does
// not grow it.

#include "platform/core/Configuration.h"
#include "platform/core/Paths.h"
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

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <pthread.h>
#include <spawn.h>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

constexpr auto kPeriod = std::chrono::duration<double>(HomePoll::kPollSeconds);
constexpr int kWarmUpPeriods = 2;

std::chrono::nanoseconds ownCpu() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The context switches of the calling thread so far, voluntary and not.
long ownContextSwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The bare tick on a thread of its own, once a period of real time from the first on; after each
// tick it publishes what its thread has spent so far (the wake that started the tick included).
class BareTicker {
public:
    struct Spent {
        std::chrono::nanoseconds cpu{0};
        long switches = 0;
        int ticks = 0;
        int failed = 0;
    };

    BareTicker(const SimulatorProgram& simulator, std::filesystem::path file,
               std::chrono::steady_clock::time_point first)
        : thread_([this, &simulator, file = std::move(file), first] { run(simulator, file, first); }) {}
    ~BareTicker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    BareTicker(const BareTicker&) = delete;
    BareTicker& operator=(const BareTicker&) = delete;

    Spent spent() const {
        std::lock_guard lock(mutex_);
        return spent_;
    }

private:
    void run(const SimulatorProgram& simulator, const std::filesystem::path& file,
             std::chrono::steady_clock::time_point next) {
        pthread_setname_np(pthread_self(), "bare tick");
        benchsupport::BareSoapClient client(simulator.endpoint(), net::kCompressionLevel);
        BarePositionTable positions(file);
        const std::string device = shell::testing::demoWatch().DeviceID.value_or("");
        std::unique_lock lock(mutex_);
        while (!wake_.wait_until(lock, next, [this] { return stopping_; })) {
            lock.unlock();
            const bool done = bareTick(client, positions, device, simulator.endpoint());
            const Spent now{ownCpu(), ownContextSwitches(), spent_.ticks + 1, spent_.failed + (done ? 0 : 1)};
            lock.lock();
            spent_ = now;
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(kPeriod);
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    Spent spent_;
    std::thread thread_; // last: it starts once the rest is there
};

// What the process and the bare tick's thread have spent so far.
struct Spending {
    std::chrono::nanoseconds processCpu{0};
    long processSwitches = 0;
    BareTicker::Spent bare;
};

// The voluntary switches (each one a wake) of the process's threads from the first list to the
// second, by thread name, the bare tick's left out; per period.
void reportWakesByThread(benchmark::State& state, const std::vector<benchsupport::ThreadSwitches>& before,
                         const std::vector<benchsupport::ThreadSwitches>& after) {
    std::map<int, long long> startOf;
    for (const auto& thread : before)
        startOf[thread.tid] = thread.voluntary;
    std::map<std::string, long long> byName;
    for (const auto& thread : after) {
        if (thread.name == "bare tick")
            continue;
        const auto start = startOf.find(thread.tid);
        const long long wakes = thread.voluntary - (start == startOf.end() ? 0 : start->second);
        if (wakes > 0)
            byName[thread.name] += wakes;
    }
    for (const auto& [name, wakes] : byName)
        state.counters["wakes " + name + " per tick"] =
            static_cast<double>(wakes) / static_cast<double>(state.iterations());
}

void HomePollTickBesideTheBareTick(benchmark::State& state) {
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
    const auto period = std::chrono::duration_cast<core::Duration>(kPeriod);
    const auto runPeriod = [&] {
        const device::Coordinate shown = home.screen().locationCar();
        core::RunLoop::main().runFor(period);
        return home.screen().locationCar() != shown;
    };
    {
        // The poll ticks a period after the screen's building began: the bare tick half a period
        // after it.
        const BareTicker bare(
            simulator, core::Paths::documents() / "bare.data",
            std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(kPeriod / 2));
        for (int warmUp = 0; warmUp < kWarmUpPeriods; ++warmUp)
            runPeriod();
        const auto spending = [&] {
            return Spending{benchsupport::processCpuTime(), contextSwitches(), bare.spent()};
        };
        const auto threadsAtStart = benchsupport::threadSwitches();
        const Spending start = spending();
        Spending last = start;
        std::vector<double> ratios;
        int positionsShown = 0;
        for (auto _ : state) {
            const auto began = std::chrono::steady_clock::now();
            positionsShown += runPeriod();
            const Spending now = spending();
            state.SetIterationTime(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
            const auto bareCpu = now.bare.cpu - last.bare.cpu;
            const auto applicationCpu = now.processCpu - last.processCpu - bareCpu;
            if (bareCpu.count() > 0)
                ratios.push_back(static_cast<double>(applicationCpu.count()) /
                                 static_cast<double>(bareCpu.count()));
            last = now;
        }
        reportWakesByThread(state, threadsAtStart, benchsupport::threadSwitches());
        if (last.bare.failed > start.bare.failed)
            state.SkipWithError("a bare tick's work did not complete");
        const double periods = static_cast<double>(state.iterations());
        const auto bareCpu = last.bare.cpu - start.bare.cpu;
        const auto applicationCpu = last.processCpu - start.processCpu - bareCpu;
        const long bareSwitches = last.bare.switches - start.bare.switches;
        const auto perTick = [&](std::chrono::nanoseconds cpu) {
            return std::chrono::duration<double, std::micro>(cpu).count() / periods;
        };
        state.counters["application CPU per tick (us)"] = perTick(applicationCpu);
        state.counters["bare CPU per tick (us)"] = perTick(bareCpu);
        state.counters["ratio"] = median(ratios);
        state.counters["CPU ratio of totals"] =
            bareCpu.count() > 0
                ? static_cast<double>(applicationCpu.count()) / static_cast<double>(bareCpu.count())
                : 0.0;
        state.counters["application switches per tick"] =
            static_cast<double>(last.processSwitches - start.processSwitches - bareSwitches) / periods;
        state.counters["bare switches per tick"] = static_cast<double>(bareSwitches) / periods;
        state.counters["bare ticks per period"] =
            static_cast<double>(last.bare.ticks - start.bare.ticks) / periods;
        state.counters["positions shown per tick"] = static_cast<double>(positionsShown) / periods;
    }
    home.stop(harness);
}
BENCHMARK(HomePollTickBesideTheBareTick)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(12);

// The bare tick back to back, with warm caches: what the same work costs when nothing else ran
// between two ticks.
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
        const auto cpuAtStart = benchsupport::processCpuTime();
        const long switchesAtStart = contextSwitches();
        for (auto _ : state) {
            if (!bareTick(client, positions, device, simulator.endpoint())) {
                state.SkipWithError("a tick's work did not complete");
                break;
            }
        }
        const double ticks = static_cast<double>(state.iterations());
        state.counters["CPU all threads per tick (us)"] =
            std::chrono::duration<double, std::micro>(benchsupport::processCpuTime() - cpuAtStart).count() /
            ticks;
        state.counters["context switches per tick"] =
            static_cast<double>(contextSwitches() - switchesAtStart) / ticks;
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BarePollTick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

} // namespace
