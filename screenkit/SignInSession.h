#pragma once

#include <cstdint>

namespace core {
struct Notification;
}

namespace screenkit {

// One signed-in stretch of the run: it begins with the home screen that a sign-in (or the start-up
// of an account left signed in) makes, and ends when the next one begins. What a request of a
// session does when its reply lands late, such as a sign-out leaving for the sign-in screen, it does
// to that session alone; the next session's home screen goes on. Main thread.
class SignInSession {
public:
    using Id = std::uint64_t;

    // A new session, for the home screen being made.
    static Id begin();
    static Id current();

    // Whether a threadExit stops the poll of the session: the post names it, or names no session
    // (a poster that stops every poll).
    static bool stopsPollOf(const core::Notification& threadExit, Id session);
};

} // namespace screenkit
