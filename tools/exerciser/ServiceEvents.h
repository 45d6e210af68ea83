#pragma once

#include <string>

namespace exerciser {

class ExerciserWorld;
class SeededRandom;

// The events the simulated service raises for the demo account, as a step's value "kind:watch":
// another parent asks to be associated with a watch ("association-request"), a followed watch joins
// the account ("watch-added"), a watch's name changes ("watch-changed"), a binding is removed
// ("watch-unbound"), the watch says something ("chat-text", "chat-voice"), takes a photo ("photo"),
// or a notice arrives ("notice").
std::string pickServiceEvent(ExerciserWorld& world, SeededRandom& random);
// Raises the event and waits for its push to be handled; answers the event's kind, with " (not
// applied)" when the service's state did not let it happen.
std::string raiseServiceEvent(ExerciserWorld& world, const std::string& value);

} // namespace exerciser
