#pragma once

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace core {
class Timer;
}

namespace simulator {

class SimulatedService;
struct Wording;

// The timeline of pushes that `quorvane-simulator --push-demo` plays once, for the first account
// that signs in with a push token, so that a person trying the application sees each kind arrive:
//   +10 s  type 2: account 1002 asks to be associated with the account's first watch; the watch's
//          administrator gets the alert, the pending phone-book row and the message record's entry
//          (the demo account 1001 administers its watches; 1005 does not, 1006 does Zoe's);
//   +15 s  the first watch sends a voice (fixtures/voices/watch-hello.amr, a tone our converter
//          made) and, at +20 s, a text: the poll's unread voice count brings the chat's refresh;
//   +25 s  type 3: the account's own request to follow watch 2003 (of account 1003) is approved,
//          and 2003 joins its watch list (the application re-imports it and shows it);
//   +40 s  type 4: a notice about watch 2003 (a banner, nothing else);
//   +55 s  type 9: 2003's binding to the account is removed again (the application returns to
//          sign-in when 2003 is its current watch).
// The ids are the demo fixture's; a step that does not apply to the state is reported as skipped.
// The service's own sentences are in the language the account signed in with.
// Runs on the service's thread, on its clock.
class PushDemo {
public:
    PushDemo(SimulatedService& service, std::ostream& log) : service_(service), log_(log) {}
    ~PushDemo();
    PushDemo(const PushDemo&) = delete;
    PushDemo& operator=(const PushDemo&) = delete;

    void accountSignedIn(const std::string& loginId);

private:
    void at(double seconds, std::string description, std::function<bool()> step);
    std::string firstWatchOf(const std::string& loginId);
    // The sentence about the watch, in the account's language.
    std::string wordedFor(const std::string& loginId, const Wording& wording, const std::string& deviceId);

    SimulatedService& service_;
    std::ostream& log_;
    bool started_ = false;
    std::vector<std::shared_ptr<core::Timer>> timers_;
};

} // namespace simulator
