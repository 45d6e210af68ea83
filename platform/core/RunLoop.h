#pragma once

#include "platform/core/Clock.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace core {

class Timer;

// One event loop per thread, created on first use. It runs posted tasks, due timers and
// file-descriptor readiness until stopped or out of sources. post() and stop() may be called from
// any thread; everything else belongs to the loop's own thread.
class RunLoop : public std::enable_shared_from_this<RunLoop> {
public:
    enum FdEvent : unsigned { Readable = 1, Writable = 2 };
    using FdCallback = std::function<void(unsigned events)>;
    using WatchId = std::uint64_t;

    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    static RunLoop& current();
    static std::shared_ptr<RunLoop> currentShared();
    // The loop of the process's main thread (the thread that started the program).
    static RunLoop& main();
    static bool isMainThread();

    void post(std::function<void()> task);

    // Runs until stop() or until no timer, watch or task is left.
    void run();
    // Runs until the clock reaches the deadline (virtual time: returns once nothing else is due).
    void runUntil(MonoTime deadline);
    void runFor(Duration duration) { runUntil(monotonicNow() + duration); }
    // Runs until the condition holds, or until realTimeout of real time has passed (a guard for
    // tests against a peer that never answers). Answers whether the condition held.
    bool runUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds realTimeout = std::chrono::seconds(10));
    // Runs what is ready now, without waiting.
    void runPending();
    void stop();

    WatchId watchFd(int fd, unsigned events, FdCallback callback);
    void changeFdEvents(WatchId id, unsigned events);
    void unwatchFd(WatchId id);

    std::thread::id threadId() const { return threadId_; }
    bool isCurrent() const { return std::this_thread::get_id() == threadId_; }

    // For the clock and timers.
    void addTimer(std::shared_ptr<Timer> timer);
    void removeTimer(const Timer* timer);
    std::optional<MonoTime> nextTimerDeadline() const;
    void wakeUp();
    // Fires every timer due at the clock's present time; answers how many fired.
    int fireDueTimers();

    // The loops alive in the process, for the manual clock.
    static std::vector<std::shared_ptr<RunLoop>> allLoops();

private:
    RunLoop();
    struct Watch {
        int fd;
        unsigned events;
        std::shared_ptr<FdCallback> callback;
    };

    bool hasSources() const;
    // One pass: run tasks, fire due timers, wait for readiness at most until the wait deadline.
    void iterate(std::optional<MonoTime> waitUntil, bool mayBlock);
    int runPostedTasks();

    std::thread::id threadId_;
    int wakeFd_ = -1;
    bool stopped_ = false;

    mutable std::mutex mutex_; // guards tasks_ and timers_
    std::vector<std::function<void()>> tasks_;
    std::multimap<MonoTime, std::shared_ptr<Timer>> timers_;

    std::map<WatchId, Watch> watches_;
    WatchId nextWatchId_ = 1;
};

} // namespace core
