#include "platform/core/RunLoop.h"

#include "platform/core/Timer.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace core {

// Captured by static initialisation, which runs on the thread that starts the program.
static const std::thread::id kMainThreadId = std::this_thread::get_id();

class RunLoopRegistry {
public:
    static RunLoopRegistry& shared() {
        static auto* registry = new RunLoopRegistry(); // never destroyed: threads may end after main
        return *registry;
    }

    std::shared_ptr<RunLoop> mainLoop() {
        std::lock_guard lock(mutex_);
        if (!main_) {
            main_ = std::shared_ptr<RunLoop>(new RunLoop(kMainThreadId));
            loops_.push_back(main_);
        }
        return main_;
    }

    std::shared_ptr<RunLoop> create() {
        auto loop = std::shared_ptr<RunLoop>(new RunLoop(std::this_thread::get_id()));
        std::lock_guard lock(mutex_);
        loops_.push_back(loop);
        return loop;
    }

    std::vector<std::shared_ptr<RunLoop>> all() {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<RunLoop>> alive;
        std::erase_if(loops_, [&](const std::weak_ptr<RunLoop>& weak) {
            if (auto loop = weak.lock()) {
                alive.push_back(std::move(loop));
                return false;
            }
            return true;
        });
        return alive;
    }

private:
    std::mutex mutex_;
    std::shared_ptr<RunLoop> main_;
    std::vector<std::weak_ptr<RunLoop>> loops_;
};

namespace {
thread_local std::shared_ptr<RunLoop> threadLoop;
}

// One run of the loop, for as long as it lasts: the work left to the end of its turn is done as it
// ends, whichever way it ends (out of sources, stopped, its deadline reached).
class RunLoop::Turn {
public:
    explicit Turn(RunLoop& loop) : loop_(loop) { ++loop_.turns_; }
    ~Turn() {
        --loop_.turns_;
        loop_.endTurn();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    RunLoop& loop_;
};

RunLoop::RunLoop(std::thread::id owner) : threadId_(owner), wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    assert(wakeFd_ >= 0);
}

RunLoop::~RunLoop() {
    // A timer left on an ending loop never fires: it lets go of its callback now, since what that
    // holds (a request holding its own time-out, say) may hold the timer in turn.
    std::multimap<MonoTime, std::shared_ptr<Timer>> left;
    {
        std::lock_guard lock(mutex_);
        left.swap(timers_);
    }
    for (const auto& [deadline, timer] : left) {
        timer->invalidate();
    }
    if (wakeFd_ >= 0) {
        ::close(wakeFd_);
    }
}

std::shared_ptr<RunLoop> RunLoop::currentShared() {
    if (!threadLoop) {
        threadLoop =
            isMainThread() ? RunLoopRegistry::shared().mainLoop() : RunLoopRegistry::shared().create();
    }
    return threadLoop;
}

RunLoop& RunLoop::current() {
    return *currentShared();
}

RunLoop& RunLoop::main() {
    static RunLoop* loop = RunLoopRegistry::shared().mainLoop().get();
    return *loop;
}

bool RunLoop::isMainThread() {
    return std::this_thread::get_id() == kMainThreadId;
}

std::vector<std::shared_ptr<RunLoop>> RunLoop::allLoops(RunLoopHookKey) {
    return RunLoopRegistry::shared().all();
}

void RunLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    if (!isCurrent()) // the loop's own thread looks at its tasks before it next waits
        wakeUp();
}

void RunLoop::wakeUp() {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
}

void RunLoop::stop() {
    stopped_.store(true);
    wakeUp();
}

bool RunLoop::hasSources() const {
    std::lock_guard lock(mutex_);
    return !tasks_.empty() || !timers_.empty() || !watches_.empty();
}

void RunLoop::run() {
    assert(isCurrent());
    const Turn turn(*this);
    ++runDepth_;
    while (!stopped_.load() && hasSources()) {
        iterate(std::nullopt);
    }
    stopped_.store(false);
    --runDepth_;
}

void RunLoop::runUntilStopped() {
    assert(isCurrent());
    const Turn turn(*this);
    ++runDepth_;
    while (!stopped_.load()) {
        iterate(std::nullopt);
    }
    stopped_.store(false);
    --runDepth_;
}

void RunLoop::runUntil(MonoTime deadline) {
    assert(isCurrent());
    const Turn turn(*this);
    ++runDepth_;
    if (Clock::current().isManual()) {
        runPending(); // virtual time only moves when a test advances it
    } else {
        while (!stopped_.load()) {
            const auto now = monotonicNow();
            if (now >= deadline) {
                break;
            }
            iterate(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
        }
    }
    stopped_.store(false);
    --runDepth_;
}

bool RunLoop::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds realTimeout) {
    assert(isCurrent());
    const Turn turn(*this);
    ++runDepth_;
    const auto giveUp = std::chrono::steady_clock::now() + realTimeout;
    bool held = condition();
    while (!held && !stopped_.load()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(giveUp - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            break;
        }
        iterate(std::min(left, std::chrono::milliseconds(50)));
        held = condition();
    }
    stopped_.store(false);
    --runDepth_;
    return held;
}

void RunLoop::runPending() {
    assert(isCurrent());
    const Turn turn(*this);
    // Tasks may post further tasks; a bound keeps a task that re-posts itself from spinning here.
    for (int pass = 0; pass < 64; ++pass) {
        const int ran = runPostedTasks() + fireDueTimers() + pollWatches(0);
        if (ran == 0) {
            break;
        }
    }
    endTurn();
    if (idleObserver_) {
        idleObserver_();
    }
}

void RunLoop::runOnce(std::chrono::milliseconds maxWait) {
    assert(isCurrent());
    const Turn turn(*this);
    iterate(maxWait);
}

bool RunLoop::atEndOfTurn(std::function<void()> work) {
    RunLoop* loop = isMainThread() ? &main() : threadLoop.get();
    if (!loop || loop->turns_ == 0) {
        return false;
    }
    loop->endOfTurn_.push_back(std::move(work));
    return true;
}

void RunLoop::endTurn() {
    std::vector<std::function<void()>> work;
    work.swap(endOfTurn_);
    for (auto& piece : work) {
        piece();
    }
}

void RunLoop::iterate(std::optional<std::chrono::milliseconds> maxWait) {
    if (runPostedTasks() + fireDueTimers() > 0) {
        pollWatches(0);
        return;
    }
    endTurn();
    if (idleObserver_) {
        idleObserver_(); // before the wait is reckoned, so that a timer it schedules counts
    }
    std::optional<std::chrono::milliseconds> wait = maxWait;
    if (auto timers = timerWait()) {
        wait = wait ? std::min(*wait, *timers) : *timers;
    }
    if (!endOfTurn_.empty()) {
        wait = std::chrono::milliseconds(0); // left meanwhile: this turn ends at once too
    }
    pollWatches(wait ? static_cast<int>(std::max<long long>(0, wait->count())) : -1);
}

std::optional<std::chrono::milliseconds> RunLoop::timerWait() const {
    auto next = nextTimerDeadline();
    if (!next) {
        return std::nullopt;
    }
    const auto now = monotonicNow();
    if (*next <= now) {
        return std::chrono::milliseconds(0);
    }
    if (Clock::current().isManual()) {
        return std::nullopt; // woken by the clock when it moves
    }
    return std::chrono::ceil<std::chrono::milliseconds>(*next - now);
}

int RunLoop::runPostedTasks() {
    std::vector<std::function<void()>> batch = std::move(spareTasks_);
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    for (auto& task : batch) {
        task();
        ++workRun_;
    }
    const int ran = static_cast<int>(batch.size());
    batch.clear();
    spareTasks_ = std::move(batch);
    return ran;
}

int RunLoop::pollWatches(int timeoutMs) {
    std::vector<pollfd> fds = std::move(spareFds_);
    std::vector<WatchId> ids = std::move(spareIds_);
    struct GiveBack {
        RunLoop& loop;
        std::vector<pollfd>& fds;
        std::vector<WatchId>& ids;
        ~GiveBack() {
            fds.clear();
            ids.clear();
            loop.spareFds_ = std::move(fds);
            loop.spareIds_ = std::move(ids);
        }
    } giveBack{*this, fds, ids};
    fds.clear();
    ids.clear();
    fds.push_back({wakeFd_, POLLIN, 0});
    ids.push_back(0);
    for (const auto& [id, watch] : watches_) {
        short events = 0;
        if (watch.events & Readable) {
            events |= POLLIN;
        }
        if (watch.events & Writable) {
            events |= POLLOUT;
        }
        fds.push_back({watch.fd, events, 0});
        ids.push_back(id);
    }
    // Set before poll(2) and cleared after it, so that a loop seen waiting with nothing queued and
    // nothing due has really finished its work (isIdle reads the flag after the queues).
    waiting_.store(timeoutMs != 0);
    const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
    waiting_.store(false);
    if (ready <= 0) {
        return 0;
    }
    if (fds[0].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] auto got = ::read(wakeFd_, &count, sizeof count);
    }
    int handled = 0;
    for (std::size_t i = 1; i < fds.size(); ++i) {
        if (fds[i].revents == 0) {
            continue;
        }
        auto found = watches_.find(ids[i]);
        if (found == watches_.end()) {
            continue; // removed by an earlier callback of this pass
        }
        unsigned events = 0;
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
            events |= Readable;
        }
        if (fds[i].revents & (POLLOUT | POLLERR)) {
            events |= Writable;
        }
        auto callback = found->second.callback; // keeps it alive if the callback unwatches itself
        (*callback)(events);
        ++handled;
        ++workRun_;
    }
    return handled;
}

RunLoop::WatchId RunLoop::watchFd(int fd, unsigned events, FdCallback callback) {
    assert(isCurrent());
    const WatchId id = nextWatchId_++;
    watches_.emplace(id, Watch{fd, events, std::make_shared<FdCallback>(std::move(callback))});
    return id;
}

void RunLoop::changeFdEvents(WatchId id, unsigned events) {
    assert(isCurrent());
    if (auto found = watches_.find(id); found != watches_.end()) {
        found->second.events = events;
    }
}

void RunLoop::unwatchFd(WatchId id) {
    assert(isCurrent());
    watches_.erase(id);
}

void RunLoop::addTimer(RunLoopHookKey, std::shared_ptr<Timer> timer) {
    {
        std::lock_guard lock(mutex_);
        timers_.emplace(timer->fireDate(), std::move(timer));
    }
    if (!isCurrent()) // the loop's own thread looks at its timers before it next waits
        wakeUp();
}

void RunLoop::removeTimer(RunLoopHookKey, const Timer* timer) {
    std::lock_guard lock(mutex_);
    auto found = std::find_if(timers_.begin(), timers_.end(),
                              [&](const auto& entry) { return entry.second.get() == timer; });
    if (found != timers_.end()) {
        timers_.erase(found);
    }
}

bool RunLoop::hasWorkDue() const {
    const MonoTime now = monotonicNow();
    std::lock_guard lock(mutex_);
    return !tasks_.empty() || (!timers_.empty() && timers_.begin()->first <= now);
}

bool RunLoop::isIdle(RunLoopHookKey) const {
    if (!isRunning()) {
        return true;
    }
    // The flag is read after the queues: a loop that took a task or a timer has cleared it by then.
    return !hasWorkDue() && waiting_.load();
}

std::optional<MonoTime> RunLoop::nextTimerDeadline() const {
    std::lock_guard lock(mutex_);
    if (timers_.empty()) {
        return std::nullopt;
    }
    return timers_.begin()->first;
}

std::optional<MonoTime> RunLoop::nextTimerDeadlineAfter(RunLoopHookKey, MonoTime after) const {
    std::lock_guard lock(mutex_);
    auto found = timers_.upper_bound(after);
    if (found == timers_.end()) {
        return std::nullopt;
    }
    return found->first;
}

int RunLoop::fireDueTimers() {
    int fired = 0;
    for (;;) {
        const MonoTime now = monotonicNow();
        std::shared_ptr<Timer> timer;
        {
            std::lock_guard lock(mutex_);
            if (timers_.empty() || timers_.begin()->first > now) {
                break;
            }
            timer = std::move(timers_.begin()->second);
            timers_.erase(timers_.begin());
        }
        MonoTime next;
        if (timer->fireAndReschedule(now, next)) {
            std::lock_guard lock(mutex_);
            timers_.emplace(next, std::move(timer));
        }
        ++fired;
        ++workRun_;
    }
    return fired;
}

} // namespace core
