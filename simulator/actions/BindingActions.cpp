#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/Replies.h"

#include <algorithm>

namespace simulator {
namespace {

using nlohmann::json;

std::string textOf(const json& object, const char* key) {
    return net::jsonText(object, key).value_or("");
}

// Where a bind number stands for the account asking: no such watch (3), the account's own (4),
// a watch nobody has bound yet (2: the first parent names it and becomes its administrator), or a
// watch with an administrator (1: another parent may ask to be associated with it).
struct BindingState {
    std::optional<json> watch;
    std::vector<std::string> accounts;
    int code = 3;
};

BindingState bindingState(const ServiceCall& call, SimulatorStore& store) {
    BindingState state;
    state.watch = store.deviceByBindNumber(call.value("bindNumber"));
    if (!state.watch)
        return state;
    state.accounts = store.accountsOf(textOf(*state.watch, "DeviceID"));
    if (std::ranges::find(state.accounts, call.value("loginId")) != state.accounts.end())
        state.code = 4;
    else
        state.code = state.accounts.empty() ? 2 : 1;
    return state;
}

// The bound account whose "UserId" is the watch's, else the first bound.
std::string administratorOf(const BindingState& state, SimulatorStore& store) {
    const std::string administrator = textOf(*state.watch, "UserId");
    for (const std::string& loginId : state.accounts) {
        const auto account = store.account(loginId);
        if (account && !administrator.empty() && textOf(account->record, "UserId") == administrator)
            return loginId;
    }
    return state.accounts.front();
}

json refusal(int code) {
    return reply(code, code == 3 ? "device_no_exist" : "equipment_has_been_associated");
}

// "LinkDeviceCheck": whether the watch of the bind number can be bound, and how.
json linkDeviceCheck(const ServiceCall& call, SimulatorStore& store) {
    const BindingState state = bindingState(call, store);
    switch (state.code) {
    case 1: {
        json answer = reply(1, "device_can_be_bound");
        answer["DeviceId"] = textOf(*state.watch, "DeviceID");
        return answer;
    }
    case 2:
        return reply(2, "device_needs_name");
    default:
        return refusal(state.code);
    }
}

// "LinkDevice": a watch nobody has bound becomes the account's, which administers it (named, in the
// form with a name alone); for a watch with an administrator the request waits for that parent's
// approval (Code 2), who finds it in the next "GetNotification" as an entry of type 2.
json linkDevice(const ServiceCall& call, SimulatorStore& store) {
    const BindingState state = bindingState(call, store);
    if (state.code == 3 || state.code == 4)
        return refusal(state.code);
    const std::string loginId = call.value("loginId");
    const auto account = store.account(loginId);
    json watch = *state.watch;
    const std::string deviceId = textOf(watch, "DeviceID");
    if (state.code == 2) {
        watch["UserId"] = account ? textOf(account->record, "UserId") : loginId;
        if (!call.has("photo") && !call.value("name").empty())
            watch["BabyName"] = call.value("name");
        store.saveDevice(watch);
        store.bindDevice(loginId, deviceId);
        return reply(1, "bind_success");
    }
    store.addAssociationRequest(deviceId, loginId);
    const std::string userId = account ? textOf(account->record, "UserId") : loginId;
    const std::string name = account ? textOf(account->record, "Name") : "";
    const std::string watchName = textOf(watch, "BabyName");
    store.addNotification(administratorOf(state, store),
                          {{"Type", 2},
                           {"DeviceID", deviceId},
                           {"Content", userId + "," + name},
                           {"Message", (name.empty() ? "Someone" : name) + " asks to be associated with " +
                                           (watchName.empty() ? "the watch" : watchName)}});
    return reply(2, "wait_admin_confirm");
}

} // namespace

void addBindingActions(ActionRegistry& registry) {
    registry.add({"LinkDeviceCheck", {{"loginId", "bindNumber"}}, true, &linkDeviceCheck});
    registry.add({"LinkDevice",
                  {{"loginId", "name", "bindNumber", "language", "timeZone"},
                   {"loginId", "photo", "name", "bindNumber", "language", "timeZone"}},
                  true,
                  &linkDevice});
}

} // namespace simulator
