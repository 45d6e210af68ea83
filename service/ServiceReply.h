#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The JSON object that a result text carries: "Code" (1 success, 0 the sign-in is no longer valid,
// others per action), "Message" (a localisation key or a ready text) and the action's own keys.
struct ServiceReply {
    static constexpr long long kSuccess = 1;
    static constexpr long long kSignInInvalid = 0;

    nlohmann::json object;
    // A number, or a text read by its leading digits; a missing key reads as 0.
    long long code = 0;
    std::string message;

    // The Message looked up: its text in the localisation table, or the Message itself when it is no
    // key of the table (a ready text). The screens that show it as it came read `message`.
    std::string shownMessage() const;

    // Nothing for a missing or empty text, for text that is no JSON and for JSON that is no object.
    static std::optional<ServiceReply> read(const std::optional<std::string>& resultText);
};
