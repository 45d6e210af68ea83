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

DispatchQueue::DispatchQueue(std::string label) : label_(std::move(label)) {
    threads_.push_back(std::make_unique<Thread>(label_, nullptr, Thread::Lifetime::UntilStopped));
}

DispatchQueue::DispatchQueue(MainTag) : label_("main") {}

DispatchQueue::~DispatchQueue() {
    assert(!isCurrent() && "a queue destroyed from its own work would have to join its own thread");
    for (auto& thread : threads_) {
        thread->loop().post([] { RunLoop::current().stop(); }); // after the work already given
        thread->join();
    }
}

DispatchQueue& DispatchQueue::main() {
    static auto* queue = new DispatchQueue(MainTag{});
    return *queue;
}

DispatchQueue& DispatchQueue::global() {
    // Never destroyed: its threads may still run work while the program exits.
    static auto* queue = [] {
        auto* pool = new DispatchQueue(MainTag{});
        pool->label_ = "global";
        for (unsigned i = 0; i < kGlobalThreads; ++i) {
            pool->threads_.push_back(
                std::make_unique<Thread>("global-" + std::to_string(i), nullptr, Thread::Lifetime::UntilStopped));
        }
        return pool;
    }();
    return *queue;
}

RunLoop& DispatchQueue::pickLoop() {
    if (threads_.empty()) {
        return RunLoop::main();
    }
    return threads_[nextThread_.fetch_add(1) % threads_.size()]->loop();
}

bool DispatchQueue::isCurrent() const {
    if (threads_.empty()) {
        return RunLoop::isMainThread();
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
