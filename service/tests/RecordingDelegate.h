/*
 * Records each callback under a mutex into a growing list. Tests can then read copies of the
 * events, count them, or list their texts in arrival order.
 */
#pragma once

#include "platform/core/Clock.h"
#include "service/WebService.h"

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace service::testing {

// A delegate that notes every callback: which, for which tag, with what, on which thread, when.
class RecordingDelegate : public WebServiceProtocol {
public:
    struct Event {
        std::string what; // "completed" or the error text
        std::int64_t tag = 0;
        std::optional<std::string> soapResults{};
        std::thread::id thread{};
        core::MonoTime at{};
    };

    void WebServiceGetCompleted(WebService& request) override {
        // soapResults is copied when the callback arrives, so later changes to the request don't
        // alter the event.
        note({"completed", request.tag(), request.soapResults()});
    }
    void WebServiceGetErrorError(WebService& request, const std::string& error) override {
        note({error, request.tag(), request.soapResults()});
    }

    std::vector<Event> events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::size_t count() const {
        std::lock_guard lock(mutex_);
        return events_.size();
    }
    std::vector<std::string> whats() const {
        std::vector<std::string> list;
        // Walks a copy taken by events(), so the lock is held only while copying.
        for (const Event& event : events())
            list.push_back(event.what);
        return list;
    }

private:
    void note(Event event) {
        // Thread and time are stamped before locking, so waiting on the mutex does not delay the
        // recorded time.
        event.thread = std::this_thread::get_id();
        event.at = core::monotonicNow();
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }

    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

} // namespace service::testing
