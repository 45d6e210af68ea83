/*
 * Plays the demo timeline once, for the first account that signs in: each step becomes a one-shot
 * timer that, when it fires, runs against the service's state at that moment and logs whether it
 * applied. The helpers read the store only inside withStore and copy out what they need.
 */
#include "simulator/PushDemo.h"

#include "platform/core/Paths.h"
#include "platform/core/Timer.h"
#include "platform/net/Json.h"
#include "simulator/ServiceWording.h"
#include "simulator/SimulatedService.h"
#include "simulator/SimulatorStore.h"

namespace simulator {

namespace {
constexpr const char* kRequester = "1002";
constexpr const char* kOfferedWatch = "2003";
} // namespace

PushDemo::~PushDemo() {
    // The timers capture this, so they are invalidated to keep a pending step from running on a
    // destroyed demo.
    for (const auto& timer : timers_)
        timer->invalidate();
}

void PushDemo::accountSignedIn(const std::string& loginId) {
    // Later sign-ins, by this account or any other, start nothing.
    if (started_)
        return;
    started_ = true;
    log_ << "Push demo: playing for account " << loginId << std::endl;
    at(10, "an association request for the first watch", [this, loginId] {
        // The first watch is looked up when the step fires, so bindings changed by earlier steps
        // are seen.
        const std::string firstWatch = firstWatchOf(loginId);
        return !firstWatch.empty() && service_.requestAssociation(firstWatch, kRequester);
    });
    at(15, "the first watch sends a voice", [this, loginId] {
        const auto voice = core::readFile(SimulatedService::demoVoiceFile());
        const std::string watch = firstWatchOf(loginId);
        return voice && !watch.empty() && service_.watchSendsVoice(watch, *voice, 2);
    });
    at(20, "the first watch sends a text", [this, loginId] {
        const std::string watch = firstWatchOf(loginId);
        return !watch.empty() && service_.watchSendsText(watch, "Hello from the watch");
    });
    at(22, "the first watch raises an alarm in the message record", [this, loginId] {
        const std::string watch = firstWatchOf(loginId);
        return !watch.empty() && service_.recordMessage(watch, 120, "22.54-114.05",
                                                        wordedFor(loginId, wordings::kSosAlarm, watch));
    });
    at(25, "watch 2003 joins the watch list", [this, loginId] {
        // Approval is attempted only when the request went through.
        return service_.requestAssociation(kOfferedWatch, loginId) &&
               service_.approveAssociation(kOfferedWatch, loginId);
    });
    at(40, "a notice about watch 2003", [this, loginId] {
        return service_.sendPush(loginId, 4, kOfferedWatch, "",
                                 wordedFor(loginId, wordings::kBatteryLow, kOfferedWatch));
    });
    at(55, "watch 2003 is unbound again",
       [this, loginId] { return service_.removeBinding(loginId, kOfferedWatch); });
}

std::string PushDemo::wordedFor(const std::string& loginId, const Wording& wording,
                                const std::string& deviceId) {
    std::string sentence;
    service_.withStore([&](SimulatorStore& store) {
        const auto watch = store.device(deviceId);
        // An unknown watch leaves the name empty rather than skipping the sentence.
        sentence =
            worded(store, loginId, wording, "", watch ? net::jsonText(*watch, "BabyName").value_or("") : "");
    });
    return sentence;
}

std::string PushDemo::firstWatchOf(const std::string& loginId) {
    std::string firstWatch;
    service_.withStore([&](SimulatorStore& store) {
        const auto watches = store.devicesOf(loginId);
        if (!watches.empty())
            firstWatch = net::jsonText(watches.front(), "DeviceID").value_or("");
    });
    return firstWatch;
}

void PushDemo::at(double seconds, std::string description, std::function<bool()> step) {
    // Each delay counts from when at is called, that is from sign-in and not from the previous
    // step.
    timers_.push_back(core::Timer::scheduledTimer(
        seconds, false, [this, description = std::move(description), step = std::move(step)](core::Timer&) {
            // A step that answers false logs, for example, "Push demo: the first watch sends a
            // text (skipped: not in this state)".
            log_ << "Push demo: " << description << (step() ? "" : " (skipped: not in this state)")
                 << std::endl;
        }));
}

} // namespace simulator
