#pragma once

#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <thread>
#include <vector>

namespace core {

class Timer;

// The key to the run loop's hooks for timers and the manual clock: only they can make one, so no
// other code reaches the loop's timer queue or its idleness.
class RunLoopHookKey {
    friend class Timer;
    friend class ManualClock;
    RunLoopHookKey() = default;
};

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
    // Runs until stop(), waiting for work when there is none (a queue's worker thread).
    void runUntilStopped();
    // Runs until the clock reaches the deadline (virtual time: returns once nothing else is due).
    void runUntil(MonoTime deadline);
    void runFor(Duration duration) { runUntil(monotonicNow() + duration); }
    // Runs until the condition holds, or until realTimeout of real time has passed (a guard for
    // tests against a peer that never answers). Answers whether the condition held.
    bool runUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds realTimeout = std::chrono::seconds(10));
    // Runs what is ready now, without waiting.
    void runPending();
    // One pass: runs what is ready, or else waits at most this long (real time) for work to arrive
    // and runs that.
    void runOnce(std::chrono::milliseconds maxWait);
    void stop();

    WatchId watchFd(int fd, unsigned events, FdCallback callback);
    void changeFdEvents(WatchId id, unsigned events);
    void unwatchFd(WatchId id);

    // How many tasks, timer firings and readiness callbacks the loop has run: the state its thread
    // serves can have changed only when this has grown. Read on the loop's own thread.
    std::uint64_t workRun() const { return workRun_; }
    // Runs on the loop's own thread each time the loop has run out of ready work, before it waits for
    // more (and at the end of runPending): where the results of a turn's work are shown, once. It may
    // schedule timers. One observer; an empty function removes it.
    void setIdleObserver(std::function<void()> observer) { idleObserver_ = std::move(observer); }
    // Leaves the work to the end of the turn the calling thread's loop is running: it runs once, on
    // that thread, when the loop has run out of ready work (before the idle observer) or as the run
    // ends, however it ends, so that what a turn asked for many times is done once for all of it.
    // Answers false, keeping nothing, when the thread's loop runs no turn (or it has no loop): the
    // caller then does the work at once.
    static bool atEndOfTurn(std::function<void()> work);

    std::thread::id threadId() const { return threadId_; }
    bool isCurrent() const { return std::this_thread::get_id() == threadId_; }

    // Hooks of timers and the manual clock, callable from any thread.
    void addTimer(RunLoopHookKey, std::shared_ptr<Timer> timer);
    void removeTimer(RunLoopHookKey, const Timer* timer);
    std::optional<MonoTime> nextTimerDeadlineAfter(RunLoopHookKey, MonoTime after) const;
    // Whether the loop has finished what it had to do, that is it is not running, or it waits for
    // work with no task queued and no timer due.
    bool isIdle(RunLoopHookKey) const;
    // Whether a task is queued or a timer is due at the clock's present time.
    bool hasWorkDue(RunLoopHookKey) const { return hasWorkDue(); }
    void wakeUp(RunLoopHookKey) { wakeUp(); }
    // The loops alive in the process.
    static std::vector<std::shared_ptr<RunLoop>> allLoops(RunLoopHookKey);

private:
    struct Watch {
        int fd;
        unsigned events;
        std::shared_ptr<FdCallback> callback;
    };

    friend class RunLoopRegistry;
    class Turn;
    explicit RunLoop(std::thread::id owner);

    bool hasSources() const;
    bool isRunning() const { return runDepth_.load() > 0; }
    bool hasWorkDue() const;
    void wakeUp();
    std::optional<MonoTime> nextTimerDeadline() const;
    // Fires every timer due at the clock's present time; answers how many fired.
    int fireDueTimers();
    // One pass: run tasks, fire due timers, then wait for readiness, at most for the real time given
    // (nullopt: until woken) and never past the next timer deadline on a real clock.
    void iterate(std::optional<std::chrono::milliseconds> maxWait);
    int runPostedTasks();
    int pollWatches(int timeoutMs);
    std::optional<std::chrono::milliseconds> timerWait() const;
    // Runs the work left to the end of the turn (not what that work leaves in its turn).
    void endTurn();

    std::thread::id threadId_;
    int wakeFd_ = -1;
    std::atomic<bool> stopped_{false};
    std::atomic<int> runDepth_{0};
    std::atomic<bool> waiting_{false}; // blocked in poll(2) for work

    mutable std::mutex mutex_; // guards tasks_ and timers_
    std::vector<std::function<void()>> tasks_;
    std::multimap<MonoTime, std::shared_ptr<Timer>> timers_;

    std::map<WatchId, Watch> watches_;
    WatchId nextWatchId_ = 1;
    // The arrays of the last pass over the posted tasks and over the watched descriptors, kept
    // empty for the next one, so that a pass allocates nothing (a pass nested in one takes its own).
    std::vector<std::function<void()>> spareTasks_;
    std::vector<pollfd> spareFds_;
    std::vector<WatchId> spareIds_;
    std::uint64_t workRun_ = 0;
    std::function<void()> idleObserver_;
    int turns_ = 0; // runs under way, nested ones included
    std::vector<std::function<void()>> endOfTurn_;
};

} // namespace core
