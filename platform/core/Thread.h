#pragma once

#include "platform/core/RunLoop.h"

#include <functional>
#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace core {

// A thread with its own run loop. The body runs first on the new thread (it typically schedules
// timers or starts requests), and the constructor returns once it has run and the loop is running, so what it scheduled
// already counts from the same instant of (virtual) time; then the thread runs its loop until
// stopped or out of sources.
class Thread {
public:
    enum class Lifetime {
        UntilOutOfSources, // the loop ends once no timer, watch or task is left
        UntilStopped,      // the loop waits for work until stop() (a queue's worker)
    };

    explicit Thread(std::string name, std::function<void()> body = {},
                    Lifetime lifetime = Lifetime::UntilOutOfSources);
    ~Thread(); // stops the loop and joins
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // The thread's loop; valid from construction on.
    RunLoop& loop() { return *loop_; }
    const std::string& name() const { return name_; }
    std::thread::id id() const { return thread_.get_id(); }
    bool isFinished() const { return finished_.load(); }

    void stop();
    void join();

    // Starts a thread that nobody joins; it ends when its loop runs out of sources or is stopped.
    static void detachNewThread(std::string name, std::function<void()> body);

private:
    std::string name_;
    std::shared_ptr<RunLoop> loop_;
    std::atomic<bool> finished_{false};
    std::thread thread_;
};

} // namespace core
