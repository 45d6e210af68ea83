#pragma once

#include <nlohmann/json.hpp>
#include <string>

// The one-line address of a "GetAddress" reply: Province, City, District and Road run together,
// then ",POI,POI" of the first two nearby places when there are at least two.
std::string formatAddressText(const nlohmann::json& reply);
