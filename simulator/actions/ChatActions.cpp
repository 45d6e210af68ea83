/*
 * Answers the watch chat actions. sendDeviceVoice checks the binding, the length and the message
 * type, decodes and checks voices, and hands the message to ChatMessages. getDeviceVoice lists
 * what ChatMessages::take gives for the account and watch.
 */
#include "platform/core/Text.h"
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/ChatMessages.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

#include <algorithm>

namespace simulator {
namespace {

using nlohmann::json;

// Accepts one to six ASCII digits only: "007" gives 7, while "", "-1" and "1234567" are refused.
std::optional<long long> wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return core::leadingInteger(text);
}

// A voice is an AMR file as hexadecimal text (msgtype "0"), a text message the text itself ("1").
json sendDeviceVoice(const ServiceCall& call, SimulatorStore& store) {
    if (!isBound(store, call.value("loginId"), call.value("deviceId")))
        return reply(2, "device_not_found");
    const auto length = wholeNumber(call.value("length"));
    const std::string& type = call.value("msgtype");
    if (!length || (type != "0" && type != "1"))
        return reply(3, "send_fail");
    std::string body = call.value("voice");
    // A voice must decode from hexadecimal, be an AMR file and have a length of at most 15. Its
    // stored body becomes the raw bytes, while a text keeps what was sent.
    if (type == "0") {
        auto bytes = core::bytesFromHex(body);
        if (!bytes || !ChatMessages::isAmrFile(*bytes) || *length > 15)
            return reply(3, "send_fail");
        body = std::move(*bytes);
    }
    ChatMessages chat(store);
    // A refusal from ChatMessages answers Code 2, like an unbound watch.
    if (!chat.add(call.value("deviceId"), call.value("loginId"),
                  type == "0" ? ChatMessages::Kind::Voice : ChatMessages::Kind::Text, body, *length))
        return reply(2, "device_not_found");
    return reply(1);
}

json getDeviceVoice(const ServiceCall& call, SimulatorStore& store) {
    if (!isBound(store, call.value("loginId"), call.value("deviceId")))
        return reply(2, "device_not_found");
    json answer = reply(1);
    answer["VoiceList"] = ChatMessages(store).take(call.value("loginId"), call.value("deviceId"));
    return answer;
}

} // namespace

void addChatActions(ActionRegistry& registry) {
    registry.add(
        {"SendDeviceVoice", {{"loginId", "deviceId", "voice", "length", "msgtype"}}, true, &sendDeviceVoice});
    registry.add({"GetDeviceVoice", {{"loginId", "deviceId"}}, true, &getDeviceVoice});
}

} // namespace simulator
