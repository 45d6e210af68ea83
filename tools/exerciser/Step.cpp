/*
 * Converts steps to and from step-log lines. A table pairs each kind with its log name and is
 * searched both ways, and targets and values are escaped so that a line holds exactly two field
 * tabs and no line end.
 */
#include "tools/exerciser/Step.h"

#include <array>
#include <utility>

namespace exerciser {

namespace {

// These names are the log's format: renaming one makes earlier logs unreadable.
constexpr std::array<std::pair<StepKind, std::string_view>, 12> kNames{{
    {StepKind::Tap, "tap"},
    {StepKind::LongPress, "long-press"},
    {StepKind::SwipeToDelete, "swipe-to-delete"},
    {StepKind::PullDown, "pull-down"},
    {StepKind::TypeText, "type"},
    {StepKind::Slide, "slide"},
    {StepKind::PickRow, "pick"},
    {StepKind::Back, "back"},
    {StepKind::AdvanceTime, "advance"},
    {StepKind::RaiseEvent, "event"},
    {StepKind::ChangeWatch, "change-watch"},
    {StepKind::SignOutAndIn, "sign-out-and-in"},
}};

std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        // Backslashes are doubled so that a literal backslash followed by t comes back as those
        // two characters rather than a tab.
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A lone backslash at the end, or one followed by anything else, makes the text
        // unreadable.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

} // namespace

std::string_view nameOf(StepKind kind) {
    for (const auto& [known, name] : kNames) {
        if (known == kind)
            return name;
    }
    // stepKindNamed rejects "?", so a line written for an unlisted kind does not read back.
    return "?";
}

std::optional<StepKind> stepKindNamed(std::string_view name) {
    for (const auto& [kind, known] : kNames) {
        if (known == name)
            return kind;
    }
    return std::nullopt;
}

std::string lineOf(const Step& step) {
    return std::string(nameOf(step.kind)) + '\t' + escaped(step.target) + '\t' + escaped(step.value);
}

std::optional<Step> stepFromLine(std::string_view line) {
    const auto first = line.find('\t');
    // Without a second tab there is no value field; npos carries through when even the first is
    // missing.
    const auto second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto kind = stepKindNamed(line.substr(0, first));
    auto target = unescaped(line.substr(first + 1, second - first - 1));
    // The value runs to the line's end; escaping keeps any tab out of it.
    auto value = unescaped(line.substr(second + 1));
    if (!kind || !target || !value)
        return std::nullopt;
    return Step{*kind, std::move(*target), std::move(*value)};
}

} // namespace exerciser
