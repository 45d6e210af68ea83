/*
 * Numbers sessions from a process-wide atomic counter that starts at 0, so the first begin returns
 * 1. A threadExit post stops a session's poll when its object is that Id, or is not an Id at all.
 */
#include "screenkit/SignInSession.h"

#include "platform/core/NotificationCenter.h"

#include <any>
#include <atomic>

namespace screenkit {
namespace {

std::atomic<SignInSession::Id>& currentSession() {
    static std::atomic<SignInSession::Id> session{0};
    return session;
}

} // namespace

SignInSession::Id SignInSession::begin() {
    return ++currentSession();
}

SignInSession::Id SignInSession::current() {
    return currentSession();
}

bool SignInSession::stopsPollOf(const core::Notification& threadExit, Id session) {
    const auto* named = std::any_cast<Id>(&threadExit.object);
    return !named || *named == session;
}

} // namespace screenkit
