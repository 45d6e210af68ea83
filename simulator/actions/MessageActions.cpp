#include "simulator/ActionRegistry.h"
#include "simulator/MessageRecords.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

namespace simulator {
namespace {

using nlohmann::json;

// "GetMessage": the record entries about the watch not yet delivered to the account, each once.
json getMessage(const ServiceCall& call, SimulatorStore& store) {
    if (!isBound(store, call.value("loginId"), call.value("deviceId")))
        return reply(2, "device_not_found");
    json answer = reply(1);
    answer["List"] = MessageRecords(store).take(call.value("loginId"), call.value("deviceId"));
    return answer;
}

} // namespace

void addMessageActions(ActionRegistry& registry) {
    registry.add({"GetMessage", {{"loginId", "deviceId"}}, true, &getMessage});
}

} // namespace simulator
