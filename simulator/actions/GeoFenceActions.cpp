/*
 * Lets an account list, save and delete the fences of a watch bound to it, kept in the store's
 * geoFences table. Each handler checks the binding through boundDevice before touching a fence.
 * Saving also parses the centre and radius from "latAndLng" and checks the three switches and the
 * name. Unbound watches and fences of unbound watches get code 3 "no_permission", and malformed
 * save input gets code 3 "save_fail".
 */
#include "platform/core/Text.h"
#include "simulator/ActionRegistry.h"
#include "simulator/GeoFenceTable.h"
#include "simulator/ServiceNumbers.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace simulator {
namespace {

using nlohmann::json;

constexpr std::size_t kNameLimit = 32; // UTF-16 units
constexpr long long kLargestRadius = 100000;

json refused() {
    return reply(3, "no_permission");
}

struct Centre {
    std::string lat;
    std::string lng;
    long long radii = 0;
};

// "latitude,longitude-radius": the latitude before the first ",", the radius after the last "-", so
// that a negative longitude (or latitude) keeps its sign.
std::optional<Centre> centreOf(const std::string& latAndLng) {
    // Example: "22.5,-113.9-500" gives latitude "22.5", longitude "-113.9" and radius 500; the
    // dash check rejects an empty longitude, as in "22.5,-500".
    const std::size_t comma = latAndLng.find(',');
    const std::size_t dash = latAndLng.rfind('-');
    if (comma == std::string::npos || dash == std::string::npos || dash <= comma + 1)
        return std::nullopt;
    Centre centre{latAndLng.substr(0, comma), latAndLng.substr(comma + 1, dash - comma - 1)};
    const std::string radius = latAndLng.substr(dash + 1);
    const auto [end, error] = std::from_chars(radius.data(), radius.data() + radius.size(), centre.radii);
    const auto lat = strictDecimal(centre.lat);
    const auto lng = strictDecimal(centre.lng);
    // The radius must parse as a whole number over its full text and lie in 1..kLargestRadius;
    // both coordinates must be strict decimals within ±90 and ±180.
    if (radius.empty() || error != std::errc{} || end != radius.data() + radius.size() || centre.radii <= 0 ||
        centre.radii > kLargestRadius || !lat || !lng || std::fabs(*lat) > 90 || std::fabs(*lng) > 180)
        return std::nullopt;
    return centre;
}

bool isSwitch(const std::string& value) {
    return value == "0" || value == "1";
}

// The fence when its watch is bound to the account; another account's fence is not this one's to see.
std::optional<GeoFenceTable::Fence> ownFence(const ServiceCall& call, SimulatorStore& store) {
    // A fence that does not exist and a fence of an unbound watch both give none, so callers
    // cannot tell them apart.
    auto fence = store.geoFences().find(call.value("geoFenceId"));
    if (!fence || !boundDevice(store, call.value("loginId"), fence->deviceId))
        return std::nullopt;
    return fence;
}

// Code 2 tells that the watch has no fence.
json getGeoFenceList(const ServiceCall& call, SimulatorStore& store) {
    if (!boundDevice(call, store))
        return refused();
    json list = json::array();
    for (const GeoFenceTable::Fence& fence : store.geoFences().ofDevice(call.value("deviceId")))
        list.push_back(GeoFenceTable::listed(fence));
    if (list.empty())
        return reply(2, "no_fence");
    json answer = reply(1);
    answer["GeoFenceList"] = std::move(list);
    return answer;
}

// "geoFenceId" "0" makes a fence; any other id changes that fence, which must be the watch's.
json saveGeoFence(const ServiceCall& call, SimulatorStore& store) {
    const std::string& deviceId = call.value("deviceId");
    if (!boundDevice(store, call.value("loginId"), deviceId))
        return refused();
    const auto centre = centreOf(call.value("latAndLng"));
    const std::string& name = call.value("fenceName");
    if (!centre || !isSwitch(call.value("entry")) || !isSwitch(call.value("exit")) ||
        !isSwitch(call.value("enable")) || !core::isValidUtf8(name) || core::utf16Length(name) > kNameLimit)
        return reply(3, "save_fail");
    GeoFenceTable::Fence fence;
    // An existing fence keeps its id and must belong to the watch named in the call, so a save
    // cannot move a fence to another watch; with "0" the id is left at its default, and the id
    // that save returns is reported.
    if (call.value("geoFenceId") != "0") {
        const auto existing = ownFence(call, store);
        if (!existing || existing->deviceId != deviceId)
            return refused();
        fence.id = existing->id;
    }
    fence.deviceId = deviceId;
    fence.name = name;
    fence.entry = call.value("entry") == "1";
    fence.exit = call.value("exit") == "1";
    fence.enable = call.value("enable") == "1";
    fence.lat = centre->lat;
    fence.lng = centre->lng;
    fence.radii = centre->radii;
    const auto id = store.geoFences().save(fence);
    if (!id)
        return reply(3, "save_fail");
    json answer = reply(1);
    // The reply carries the saved id as the integer that leadingInteger reads from it.
    answer["GeofenceID"] = core::leadingInteger(*id);
    return answer;
}

json deleteGeoFence(const ServiceCall& call, SimulatorStore& store) {
    // An unknown fence id is refused in the same way as another account's fence.
    const auto fence = ownFence(call, store);
    if (!fence)
        return refused();
    store.geoFences().remove(fence->id);
    return reply(1);
}

} // namespace

void addGeoFenceActions(ActionRegistry& registry) {
    registry.add({"GetGeoFenceList", {{"loginId", "deviceId"}}, true, &getGeoFenceList});
    registry.add(
        {"SaveGeoFence",
         {{"loginId", "geoFenceId", "fenceName", "entry", "exit", "deviceId", "latAndLng", "enable"}},
         true,
         &saveGeoFence});
    registry.add({"DeleteGeoFence", {{"loginId", "geoFenceId"}}, true, &deleteGeoFence});
}

} // namespace simulator
