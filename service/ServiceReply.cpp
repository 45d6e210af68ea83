/*
 * Parses a result text as a JSON object and copies Code and Message out of it, keeping the whole
 * object for the action's own keys.
 */
#include "service/ServiceReply.h"

#include "platform/core/Localization.h"
#include "platform/net/Json.h"

std::optional<ServiceReply> ServiceReply::read(const std::optional<std::string>& resultText) {
    if (!resultText || resultText->empty())
        return std::nullopt;
    auto object = net::parseJsonObject(*resultText);
    if (!object)
        return std::nullopt;
    ServiceReply reply;
    reply.code = net::jsonInteger(*object, "Code");
    // A missing Message reads as an empty text.
    reply.message = net::jsonText(*object, "Message").value_or("");
    reply.object = std::move(*object);
    return reply;
}

std::string ServiceReply::shownMessage() const {
    return core::localized(message);
}
