/*
 * Reads a push payload into a RemoteNotificationPayload, leaving empty whatever is missing or of
 * another JSON type. It also splits the requester text on its first comma into an id and a name.
 */
#include "shell/RemoteNotificationPayload.h"

#include "platform/core/Text.h"
#include "platform/net/Json.h"

#include <nlohmann/json.hpp>

long long RemoteNotificationPayload::typeCode() const {
    // No type gives 0; otherwise the text's leading integer is used.
    return type ? core::leadingInteger(*type) : 0;
}

std::string RemoteNotificationPayload::requesterId() const {
    // With no comma, find gives npos and substr returns the whole text: "12,Ann" gives "12", and
    // "12" also gives "12".
    return requester.substr(0, requester.find(','));
}

std::string RemoteNotificationPayload::requesterName() const {
    const auto comma = requester.find(',');
    // Only the first comma splits: "12,Ann,B" gives the name "Ann,B".
    return comma == std::string::npos ? std::string() : requester.substr(comma + 1);
}

RemoteNotificationPayload RemoteNotificationPayload::parse(const nlohmann::json& payload) {
    RemoteNotificationPayload parsed;
    if (!payload.is_object())
        return parsed;
    if (const auto aps = payload.find("aps"); aps != payload.end() && aps->is_object()) {
        if (const auto alert = aps->find("alert"); alert != aps->end() && alert->is_string())
            parsed.alert = alert->get<std::string>();
        if (const auto badge = aps->find("badge"); badge != aps->end())
            parsed.badge = net::jsonInteger(*badge);
    }
    const auto content = payload.find("Content");
    // Type stays absent here, which typeCode reads as 0.
    if (content == payload.end() || !content->is_array() || content->size() < 2)
        return parsed;
    const auto text = [](const nlohmann::json& value) {
        // Strings and numbers become text; null, objects and arrays become an empty string.
        return value.is_string() || value.is_number() ? net::jsonText(value).value_or("") : std::string();
    };
    parsed.type = text((*content)[0]);
    parsed.deviceId = text((*content)[1]);
    if (content->size() > 2)
        parsed.requester = text((*content)[2]);
    return parsed;
}
