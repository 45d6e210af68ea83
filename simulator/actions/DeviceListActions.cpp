#include "simulator/ActionRegistry.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/Replies.h"

namespace simulator {
namespace {

using nlohmann::json;

// "GetDeviceList": Code 1 with every watch bound to the account, or Code 2 when there is none.
json getDeviceList(const ServiceCall& call, SimulatorStore& store) {
    const std::vector<json> devices = store.devicesOf(call.value("loginId"));
    if (devices.empty())
        return reply(2, "no_device");
    json answer = reply(1);
    answer["deviceList"] = devices;
    return answer;
}

} // namespace

void addDeviceListActions(ActionRegistry& registry) {
    registry.add({"GetDeviceList", {{"loginId"}}, true, &getDeviceList});
}

} // namespace simulator
