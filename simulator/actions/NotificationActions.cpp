/*
 * Answers the application's poll for one account. It first moves due short messages and due watch
 * photos into their arrived state, which raises their unread counts. It then sums every watch's
 * unread counts into the badge, copies each watch's position state, and steps that watch's
 * simulated route. Last, it hands out the pending notifications. Doing the delivery steps first
 * means the badge and per-watch counts already include anything that fell due since the previous
 * poll.
 */
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/WatchRoutes.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/Replies.h"
#include "simulator/actions/ShortMessages.h"
#include "simulator/actions/WatchPhotos.h"

namespace simulator {
namespace {

using nlohmann::json;

// The position keys of a "GetNotification" state entry, taken from the watch's "DeviceState".
constexpr const char* kStateKeys[] = {
    "Altitude", "Course",   "LocationType", "DeviceTime", "Electricity",     "GSM",        "Step",
    "Health",   "Latitude", "Longitude",    "Online",     "SatelliteNumber", "ServerTime", "Speed"};

// "GetNotification": the badge number, the unread counts and last state of each of the account's
// watches, and the pending notification entries, each delivered once.
json getNotification(const ServiceCall& call, SimulatorStore& store) {
    const std::string& loginId = call.value("loginId");
    deliverDueShortMessages(store, loginId);
    takeDueWatchPhotos(store, loginId);
    json answer = reply(1);
    long long badge = 0;
    json newList = json::array();
    // The badge is the sum of all four counts over every watch. For example, one watch with 1
    // voice and 2 SMS plus another with 3 photos gives a badge of 6.
    for (const SimulatorStore::Unread& counts : store.unread(loginId)) {
        newList.push_back({{"DeviceID", counts.deviceId},
                           {"Voice", counts.voice},
                           {"Message", counts.message},
                           {"SMS", counts.sms},
                           {"Photo", counts.photo}});
        badge += counts.voice + counts.message + counts.sms + counts.photo;
    }
    json states = json::array();
    for (json& device : store.devicesOf(loginId)) {
        const json state = device.value("DeviceState", json::object());
        // A watch with no state object, or an empty one, is skipped entirely: it gets no entry and
        // its route is not advanced.
        if (!state.is_object() || state.empty())
            continue;
        json entry{{"DeviceID", net::jsonText(device, "DeviceID").value_or("")}};
        // Only the keys the state holds are copied, so a missing key is left out of the entry
        // rather than set to null.
        for (const char* key : kStateKeys) {
            if (state.contains(key))
                entry[key] = state[key];
        }
        states.push_back(std::move(entry));
        // The entry was built from a copy of the state taken before this call, so the answer
        // carries the position as it was before the advance.
        WatchRoutes::advance(store, device);
    }
    answer["New"] = badge;
    answer["NewList"] = std::move(newList);
    answer["DeviceState"] = std::move(states);
    answer["Notification"] = store.takeNotifications(loginId);
    return answer;
}

} // namespace

void addNotificationActions(ActionRegistry& registry) {
    registry.add({"GetNotification", {{"loginId"}}, true, &getNotification});
}

} // namespace simulator
