#include "platform/core/Thread.h"

#include <pthread.h>
#include <semaphore>

namespace core {
namespace {

void nameThisThread(const std::string& name) {
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str()); // the kernel keeps 15 characters
}

void runLoopFor(Thread::Lifetime lifetime) {
    if (lifetime == Thread::Lifetime::UntilStopped) {
        RunLoop::current().runUntilStopped();
    } else {
        RunLoop::current().run();
    }
}

} // namespace

Thread::Thread(std::string name, std::function<void()> body, Lifetime lifetime) : name_(std::move(name)) {
    std::binary_semaphore ready{0};
    thread_ = std::thread([this, &ready, body = std::move(body), lifetime] {
        nameThisThread(name_);
        loop_ = RunLoop::currentShared();
        if (body) {
            body();
        }
        // Released from inside the loop, so that once the constructor returns the loop is running
        // and the manual clock waits for its timers.
        loop_->post([&ready] { ready.release(); });
        runLoopFor(lifetime);
        finished_.store(true);
    });
    ready.acquire();
}

Thread::~Thread() {
    stop();
    join();
}

void Thread::stop() {
    loop_->stop();
}

void Thread::join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

void Thread::detachNewThread(std::string name, std::function<void()> body) {
    std::thread([name = std::move(name), body = std::move(body)] {
        nameThisThread(name);
        body();
        RunLoop::current().run();
    }).detach();
}

} // namespace core
