/*
 * Answers a signed-in account's questions about one of its watches, and carries out its commands.
 * Each watch handler first resolves the watch through boundDevice and answers code 2 when that
 * fails. Otherwise it builds the answer from reply(1) plus fields copied from the stored watch
 * entry. addWatchActions registers each handler under its action name, together with the parameter
 * sets the action accepts.
 */
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/Gazetteer.h"
#include "simulator/ServiceNumbers.h"
#include "simulator/SimulatorStore.h"
#include "simulator/WatchRoutes.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"
#include "simulator/actions/WatchPhotos.h"

#include <optional>

namespace simulator {
namespace {

using nlohmann::json;

// The nested parts of a watch entry, which "GetDeviceDetail" leaves out.
constexpr const char* kNestedKeys[] = {"DeviceSet", "DeviceState", "ContactArr"};
// What "SendDeviceCommand" carries out.
constexpr const char* kCommands[] = {"Monitor", "PowerOff", "Find", "DeviceReset", "DeviceRecovery", "TakePhoto"};

json noSuchDevice() { return reply(2, "device_not_found"); }

// Copies every top-level field of the watch entry into the answer. It then removes the nested
// settings, state and contact parts, so only the flat fields remain.
json getDeviceDetail(const ServiceCall& call, SimulatorStore& store) {
    const auto device = boundDevice(call, store);
    if (!device)
        return noSuchDevice();
    json answer = reply(1);
    for (const auto& [key, value] : device->items())
        answer[key] = value;
    for (const char* key : kNestedKeys)
        answer.erase(key);
    return answer;
}

json getDeviceSet(const ServiceCall& call, SimulatorStore& store) {
    const auto device = boundDevice(call, store);
    if (!device)
        return noSuchDevice();
    json answer = reply(1);
    // A watch with no "DeviceSet" falls back to an empty object. A stored value that is not an
    // object adds nothing, so the answer is then only the reply's own fields.
    const json settings = device->value("DeviceSet", json::object());
    if (settings.is_object()) {
        for (const auto& [key, value] : settings.items())
            answer[key] = value;
    }
    return answer;
}

json getDeviceContact(const ServiceCall& call, SimulatorStore& store) {
    const auto device = boundDevice(call, store);
    if (!device)
        return noSuchDevice();
    json answer = reply(1);
    const json contacts = device->value("ContactArr", json::array());
    // A stored value that is not an array is sent as an empty array, so the client always gets an
    // array under "ContactArr".
    answer["ContactArr"] = contacts.is_array() ? contacts : json::array();
    return answer;
}

// The watch is asked to report at once: it moves one step along its route.
json refreshDeviceState(const ServiceCall& call, SimulatorStore& store) {
    auto device = boundDevice(call, store);
    if (!device)
        return noSuchDevice();
    // The answer carries no position; the client reads the new one through the watch's state
    // afterwards.
    WatchRoutes::advance(store, *device);
    return reply(1);
}

json sendDeviceCommand(const ServiceCall& call, SimulatorStore& store) {
    // The watch entry itself is not needed, only the proof that the account is bound to it. The
    // command's parameter is never read.
    if (!boundDevice(call, store))
        return noSuchDevice();
    const std::string& command = call.value("commandType");
    for (const char* known : kCommands) {
        if (command != known)
            continue;
        // Only "TakePhoto" changes anything: it schedules a photo kWatchPhotoSeconds later. The
        // other known commands only answer "command_sent".
        if (command == std::string_view("TakePhoto"))
            scheduleWatchPhoto(store, call.value("deviceId"));
        return reply(1, "command_sent");
    }
    // An empty or misspelt command type also lands here.
    return reply(3, "unknown_command");
}

// Code 0 means that no address is known for the position.
json getAddress(const ServiceCall& call, SimulatorStore&) {
    // Both coordinates must parse, or no place is looked up at all; "mapType" is not read.
    const auto lat = strictDecimal(call.value("lat"));
    const auto lng = strictDecimal(call.value("lng"));
    const Gazetteer::Place* place = lat && lng ? Gazetteer::demo().nearest(*lat, *lng) : nullptr;
    if (!place)
        return reply(0, "no_address");
    json answer = reply(1);
    answer["Province"] = place->province;
    answer["City"] = place->city;
    answer["District"] = place->district;
    answer["Road"] = place->road;
    json nearby = json::array();
    for (const std::string& poi : place->nearby)
        nearby.push_back({{"POI", poi}});
    answer["Nearby"] = std::move(nearby);
    return answer;
}

// The newest application version the service offers, as the number the client compares
// (major·10000 + minor·100 + patch), and where to get it.
json checkAppVersion(const ServiceCall&, SimulatorStore&) {
    json answer = reply(1);
    // Under the formula above, "10000" is version 1.0.0.
    answer["AppleVersion"] = "10000";
    answer["AppleUrl"] = "https://apps.example.com/quorvane";
    return answer;
}

} // namespace

void addWatchActions(ActionRegistry& registry) {
    registry.add({"GetDeviceDetail", {{"loginId", "deviceId"}}, true, &getDeviceDetail});
    registry.add({"GetDeviceSet", {{"loginId", "deviceId"}}, true, &getDeviceSet});
    registry.add({"GetDeviceContact", {{"loginId", "deviceId"}}, true, &getDeviceContact});
    registry.add({"RefreshDeviceState", {{"loginId", "deviceId"}}, true, &refreshDeviceState});
    // The action accepts any of three spellings of the parameter key, as listed, so clients
    // sending any one of them are matched.
    registry.add({"SendDeviceCommand",
                  {{"loginId", "deviceId", "commandType", "Paramter"},
                   {"loginId", "deviceId", "commandType", "paramter"},
                   {"loginId", "deviceId", "commandType", "parameter"}},
                  true,
                  &sendDeviceCommand});
    registry.add({"GetAddress", {{"loginId", "mapType", "lat", "lng"}}, true, &getAddress});
    registry.add({"CheckAppVersion", {{"loginId"}}, true, &checkAppVersion});
}

} // namespace simulator
