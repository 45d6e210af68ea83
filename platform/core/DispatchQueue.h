#pragma once

#include "platform/core/Clock.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace core {

class RunLoop;
class Thread;

// Serial queues on threads of their own, the main queue over the main run loop, and a global queue.
// A queue's threads start with the first work given to it, so that a queue made early (the image
// loader's, the global one) costs no thread until something uses it.
//
// Threads: async, after and sync may be called from any thread (sync not from the queue's own work).
// Destruction: a serial queue belongs to whoever created it, who destroys it from any thread but the
// queue's own: the destructor lets the work already given run, drops what waits for a later deadline
// (after), and joins the worker, which a thread cannot do to itself (it asserts). So no work may own
// its queue. The main and the global queue are never destroyed: threads still running at exit may
// post to them.
class DispatchQueue {
public:
    using Work = std::function<void()>;

    // A serial queue with its own thread; work runs in the order it was given.
    explicit DispatchQueue(std::string label);
    // Not from the queue's own work (see above).
    ~DispatchQueue();
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    static DispatchQueue& main();
    static DispatchQueue& global();

    void async(Work work);
    // Runs the work at once when called on the queue's own thread (the main thread for the main
    // queue), else gives it to the queue like async.
    void runOrAsync(Work work);
    // Runs the work on the queue and returns once it ran. Calling it from the queue's own work is a
    // programming error: it asserts instead of hanging.
    void sync(const Work& work);
    // Runs the work once the clock has moved on by the delay (virtual time in tests).
    void after(Duration delay, Work work);
    void after(double delaySeconds, Work work) { after(seconds(delaySeconds), std::move(work)); }

    bool isCurrent() const;
    const std::string& label() const { return label_; }

private:
    DispatchQueue(std::string label, unsigned threads);
    RunLoop& pickLoop();
    void startThreads();

    std::string label_;
    const unsigned threadCount_; // 0 for the main queue
    std::once_flag startOnce_;
    std::vector<std::unique_ptr<Thread>> threads_; // filled once, before started_ is set
    std::atomic<bool> started_{false};
    std::atomic<unsigned> nextThread_{0};
};

} // namespace core
