/*
 * Chooses and raises the simulated service's events for the demo account. pickServiceEvent draws a
 * kind and a watch from the seeded random and encodes them as "kind:watch", which the step log
 * keeps; raiseServiceEvent later decodes that string, calls the service, and waits either for the
 * push the event sends or for the replies it brings, so the next step sees its effect.
 */
#include "tools/exerciser/ServiceEvents.h"

#include "platform/core/Paths.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/WatchPhotos.h"
#include "tools/exerciser/ExerciserWorld.h"
#include "tools/exerciser/SeededRandom.h"
#include "tools/exerciser/TextSamples.h"

#include <array>
#include <vector>

namespace exerciser {

namespace {

// The demo fixture's: another parent, and the watch of another account that the demo parent follows.
constexpr const char* kOtherParent = "1002";
constexpr const char* kFollowedWatch = "2003";

// Each kind is drawn with equal chance by index; the strings must match the branches of
// raiseServiceEvent, where an unknown kind is reported as not applied.
constexpr std::array<const char*, 8> kKinds{"association-request", "watch-added", "watch-changed", "watch-unbound",
                                            "chat-text",           "chat-voice",  "photo",         "notice"};

std::string voice() {
    // Read once per process and kept; an unreadable file gives empty bytes.
    static const std::string bytes = core::readFile(simulator::SimulatedService::demoVoiceFile()).value_or("");
    return bytes;
}

} // namespace

std::string pickServiceEvent(ExerciserWorld& world, SeededRandom& random) {
    const std::string kind = kKinds[random.below(kKinds.size())];
    const auto held = world.heldDeviceIds();
    std::vector<std::string> watches(held.begin(), held.end());
    // A watch joining the account has to be one it does not hold yet, so it is always the followed
    // watch; that watch is also used when none is held.
    if (kind == "watch-added" || watches.empty())
        return kind + ":" + kFollowedWatch;
    return kind + ":" + watches[random.below(watches.size())];
}

std::string raiseServiceEvent(ExerciserWorld& world, const std::string& value) {
    const auto colon = value.find(':');
    const std::string kind = value.substr(0, colon);
    // Without a colon the whole value is the kind and the watch is empty.
    const std::string watch = colon == std::string::npos ? std::string() : value.substr(colon + 1);
    simulator::SimulatedService& service = world.service();
    // The count of pushes sent before the event, passed to the wait below; its parity also picks
    // the new name, e.g. 3 pushes give the astral sample.
    const std::size_t pushes = service.sentPushes().size();
    bool applied = false;
    bool pushed = true;
    if (kind == "association-request") {
        applied = service.requestAssociation(watch, kOtherParent);
    } else if (kind == "watch-added") {
        service.requestAssociation(watch, ExerciserWorld::kLoginId);
        // The request's own result is not checked; the event counts as applied when the approval
        // succeeds.
        applied = service.approveAssociation(watch, ExerciserWorld::kLoginId);
    } else if (kind == "watch-changed") {
        applied = service.changeWatch(watch, {{"BabyName", textSample(pushes % 2 ? "astral" : "ordinary")}});
    } else if (kind == "watch-unbound") {
        applied = service.removeBinding(ExerciserWorld::kLoginId, watch);
    } else if (kind == "chat-text") {
        applied = service.watchSendsText(watch, textSample("specials"));
        // Chat and photos send no push to wait for, so these wait for replies instead.
        pushed = false;
    } else if (kind == "chat-voice") {
        applied = service.watchSendsVoice(watch, voice(), 3);
        pushed = false;
    } else if (kind == "photo") {
        service.withStore([&](simulator::SimulatorStore& store) { simulator::scheduleWatchPhoto(store, watch); });
        applied = true;
        pushed = false;
    } else if (kind == "notice") {
        applied = service.sendPush(ExerciserWorld::kLoginId, 4, watch, "", "A notice about the watch");
    }
    if (applied && pushed)
        world.awaitPush(pushes);
    else
        world.awaitReplies();
    return applied ? kind : kind + " (not applied)";
}

} // namespace exerciser
