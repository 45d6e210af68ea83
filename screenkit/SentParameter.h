#pragma once

#include <optional>
#include <string>
#include <string_view>

class WebService;

// The value a finished request sent under the key, so that a reply stores exactly what the service
// accepted, whatever the screen shows by then.
std::optional<std::string> sentParameter(const WebService& request, std::string_view key);

// The bind number of the watch whose DeviceID the request sent, so that a late reply is stored for
// the watch it was about even when the current watch has changed since; none for an unknown watch.
std::optional<std::string> sentBindNumber(const WebService& request);
