/*
 * Keeps one process-wide list of requests, each marked answered or not, behind one mutex. ask adds
 * an unanswered entry only once; answer marks an entry answered, or adds an answered one, and then
 * announces it. forgetAll empties the list.
 */
#include "screenkit/AssociationRequests.h"

#include "platform/core/NotificationCenter.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Known {
    AssociationRequest request;
    bool answered = false;
};

// A handful a run. Never destroyed, since the poll's thread may ask while the process ends.
struct Requests {
    std::mutex mutex;
    std::vector<Known> known;

    // Searches linearly with isSameAs and returns the first match. Callers hold the mutex, and the
    // pointer is valid only while they do.
    Known* find(const AssociationRequest& request) {
        const auto found = std::find_if(known.begin(), known.end(),
                                        [&](const Known& one) { return one.request.isSameAs(request); });
        return found == known.end() ? nullptr : &*found;
    }
};

Requests& requests() {
    static auto* const kept = new Requests();
    return *kept;
}

} // namespace

bool AssociationRequests::ask(const AssociationRequest& request) {
    Requests& all = requests();
    const std::lock_guard lock(all.mutex);
    if (all.find(request))
        return false;
    all.known.push_back({request, false});
    return true;
}

bool AssociationRequests::isAnswered(const AssociationRequest& request) {
    Requests& all = requests();
    const std::lock_guard lock(all.mutex);
    const Known* known = all.find(request);
    return known && known->answered;
}

void AssociationRequests::answer(const AssociationRequest& request) {
    {
        Requests& all = requests();
        const std::lock_guard lock(all.mutex);
        // An answer to a request that was never asked is kept too, so a later ask of it returns
        // false.
        if (Known* known = all.find(request))
            known->answered = true;
        else
            all.known.push_back({request, true});
    }
    // Posted after the lock is released, so observers may call ask or isAnswered without locking
    // the mutex again on the same thread.
    core::NotificationCenter::shared().post(kAnswered, request);
}

void AssociationRequests::forgetAll() {
    Requests& all = requests();
    const std::lock_guard lock(all.mutex);
    all.known.clear();
}
