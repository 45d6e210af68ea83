#pragma once

#include <string>

namespace simulator {

class SimulatorStore;

// The service's operators answer a feedback entry this long after it was sent (the service's clock),
// or at once when a test asks.
constexpr int kFeedbackAnswerSeconds = 60;

// Answers every open feedback entry of the account now.
void answerFeedback(SimulatorStore& store, const std::string& loginId);

} // namespace simulator
