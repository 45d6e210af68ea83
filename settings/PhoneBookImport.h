#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// Stores a "GetDeviceContact" reply as the watch's phone book: the watch's contact_tal rows (the
// pending association row too) are replaced, in one transaction, by one row per entry of
// "ContactArr" in array order. A reply whose "ContactArr" is missing or no array changes nothing;
// only an empty array empties the book. Answers whether the book was replaced.
namespace PhoneBookImport {

bool replace(const std::optional<std::string>& bindNumber, const nlohmann::json& reply);

} // namespace PhoneBookImport
