#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace layers {

// The shared settings that name the current watch or the association step ("binnumber",
// "NODeviceID", "NOUseID", "editWatch", "selectIndex") are read only by their owners, and only the
// owners of the current watch and a screen's own watch issue the watch a request names
// (NamedWatch::Issuer). Any other screen works for the watch its opener handed it: a read of those
// settings at a tap or a reply finds whatever another screen, a push or a poll entry wrote last.
// Writes stay free: the screens write them where another screen reads them afterwards.

// Whether the file (a path from the project root) is code of the screens that the rule covers: the
// screen folders, screenkit and widgets, outside their test programs.
bool coveredBySharedSettingsRule(std::string_view path);

// Why each use of a guarded name in the file's text breaks the rule, as "line: reason".
std::vector<std::string> sharedSettingsViolations(std::string_view path, std::string_view text);

} // namespace layers
