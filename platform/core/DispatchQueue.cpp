/*
 * Puts work on run loops: a queue without threads of its own uses the main run loop, any other
 * starts its threads once, on first use, and deals work to their loops in turn. sync waits on a
 * semaphore until the posted work has run, after arms a one-shot timer from the picked loop's
 * thread, and the destructor queues a stop behind each thread's pending work and joins it.
 */
#include "platform/core/DispatchQueue.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Thread.h"
#include "platform/core/Timer.h"

#include <cassert>
#include <semaphore>

namespace core {
namespace {
constexpr unsigned kGlobalThreads = 4;
}

DispatchQueue::DispatchQueue(std::string label) : DispatchQueue(std::move(label), 1) {}

DispatchQueue::DispatchQueue(std::string label, unsigned threads)
    : label_(std::move(label)), threadCount_(threads) {}

DispatchQueue::~DispatchQueue() {
    assert(!isCurrent() && "a queue destroyed from its own work would have to join its own thread");
    // Nothing to stop or join when no work ever started the threads.
    if (!started_.load(std::memory_order_acquire)) {
        return;
    }
    for (auto& thread : threads_) {
        thread->loop().post([] { RunLoop::current().stop(); }); // after the work already given
        thread->join();
    }
}

DispatchQueue& DispatchQueue::main() {
    static auto* queue = new DispatchQueue("main", 0);
    return *queue;
}

DispatchQueue& DispatchQueue::global() {
    // Never destroyed: its threads may still run work while the program exits.
    static auto* queue = new DispatchQueue("global", kGlobalThreads);
    return *queue;
}

void DispatchQueue::startThreads() {
    std::call_once(startOnce_, [this] {
        for (unsigned i = 0; i < threadCount_; ++i) {
            const std::string name = threadCount_ == 1 ? label_ : label_ + "-" + std::to_string(i);
            threads_.push_back(std::make_unique<Thread>(name, nullptr, Thread::Lifetime::UntilStopped));
        }
        // The release pairs with the acquire loads in isCurrent and the destructor, so a thread
        // that sees true also sees threads_ filled.
        started_.store(true, std::memory_order_release);
    });
}

RunLoop& DispatchQueue::pickLoop() {
    if (threadCount_ == 0) {
        return RunLoop::main();
    }
    startThreads();
    // With four threads the counter values 0 to 4 pick loops 0, 1, 2, 3, 0; a serial queue always
    // picks loop 0.
    return threads_[nextThread_.fetch_add(1) % threads_.size()]->loop();
}

bool DispatchQueue::isCurrent() const {
    if (threadCount_ == 0) {
        return RunLoop::isMainThread();
    }
    if (!started_.load(std::memory_order_acquire)) {
        return false; // no thread yet, so no caller runs on one
    }
    for (const auto& thread : threads_) {
        if (thread->id() == std::this_thread::get_id()) {
            return true;
        }
    }
    return false;
}

void DispatchQueue::async(Work work) {
    pickLoop().post(std::move(work));
}

void DispatchQueue::runOrAsync(Work work) {
    if (isCurrent()) {
        work();
        return;
    }
    async(std::move(work));
}

void DispatchQueue::sync(const Work& work) {
    assert(!isCurrent() && "sync onto the queue that is running the caller would never return");
    if (isCurrent()) {
        work(); // release builds: running inline beats hanging for ever
        return;
    }
    std::binary_semaphore done{0};
    // Capturing by reference holds because the caller blocks on done until the work has run.
    pickLoop().post([&] {
        work();
        done.release();
    });
    done.acquire();
}

void DispatchQueue::after(Duration delay, Work work) {
    pickLoop().post([delay, work = std::move(work)]() mutable {
        Timer::scheduledTimer(delay, false, [work = std::move(work)](Timer&) { work(); });
    });
}

} // namespace core
