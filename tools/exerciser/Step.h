#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace exerciser {

// What one step of a run does. The first kinds act on a control of the top screen, named by its
// target; the others act on the whole application (time, the service's events, the menu, the account).
enum class StepKind {
    Tap,
    LongPress,
    SwipeToDelete,
    PullDown,
    TypeText,
    Slide,
    PickRow,
    Back,
    AdvanceTime,
    RaiseEvent,
    ChangeWatch,
    SignOutAndIn,
};

std::string_view nameOf(StepKind kind);
std::optional<StepKind> stepKindNamed(std::string_view name);

// One step: its kind, the control it acts on (as ControlSurvey names it; empty for the kinds that act
// on the whole application) and what it does there (the text's kind, the seconds, the event, the row,
// the slider's value, the watch's place in the list).
struct Step {
    StepKind kind = StepKind::Tap;
    std::string target;
    std::string value;

    bool operator==(const Step&) const = default;
};

// One line of a step log: the kind, the target and the value, tab-separated, with tabs, line ends
// and backslashes escaped.
std::string lineOf(const Step& step);
std::optional<Step> stepFromLine(std::string_view line);

} // namespace exerciser
