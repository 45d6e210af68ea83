#include "platform/core/Text.h"
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/ServiceNumbers.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace simulator {
namespace {

using nlohmann::json;

constexpr std::size_t kAddressLimit = 200;

json noSuchDevice() {
    return reply(2, "device_not_found");
}

// A report field carries no "," and an entry no "-": the service's texts are written without them.
std::string fieldText(std::string value) {
    for (char& c : value) {
        if (c == ',' || c == '-')
            c = ' ';
    }
    return value;
}

// One of a class period's two ends ("08:00-11:30"); none when the period is unset or malformed.
std::optional<int> periodEnd(const json& device, const char* period, bool start) {
    const json settings = device.value("DeviceSet", json::object());
    const std::vector<std::string> ends =
        core::split(settings.is_object() ? text(settings, period) : "", "-");
    if (ends.size() != 2)
        return std::nullopt;
    return minutesOfDay(ends[start ? 0 : 1]);
}

struct Event {
    std::string content;
    std::string time;
};

// An event of the day judged against its reference time: normal (2) when the check passes or there is
// nothing to check against, a warning (1) otherwise.
Event judged(const json& day, const char* key, std::optional<int> reference, bool mustBeEarlier,
             ServiceText normalText, ServiceText warningText) {
    const std::string time = text(day, key);
    const auto at = minutesOfDay(time);
    if (!at)
        return {};
    const bool normal = !reference || (mustBeEarlier ? *at <= *reference : *at >= *reference);
    return {std::string(normal ? "2," : "1,") + std::string((normal ? normalText : warningText).key()), time};
}

// Every stay on the way is a warning, told by the day's own text or else the service's; its position
// goes with it when the form can carry it (a negative coordinate cannot: "-" separates the entries).
Event roadStays(const json& day) {
    std::vector<std::string> entries;
    std::vector<std::string> times;
    const json stays = day.value("RoadStays", json::array());
    for (const json& stay : stays.is_array() ? stays : json::array()) {
        const std::string time = text(stay, "Time");
        if (!minutesOfDay(time))
            continue;
        const std::string said = text(stay, "Text");
        constexpr ServiceText stayed = "guard_stayed_on_the_way";
        std::string entry = "1," + fieldText(said.empty() ? std::string(stayed.key()) : said);
        const std::string lat = text(stay, "Lat");
        const std::string lng = text(stay, "Lng");
        const auto latitude = strictDecimal(lat);
        const auto longitude = strictDecimal(lng);
        if (latitude && longitude && *latitude >= 0 && *longitude >= 0)
            entry += "," + lat + "," + lng;
        entries.push_back(std::move(entry));
        times.push_back(time);
    }
    return {core::join(entries, "-"), core::join(times, "-")};
}

json report(const json& device, const std::optional<json>& day) {
    json answer = reply(1);
    Event arrive, leave, road, home;
    if (day && core::leadingInteger(text(device, "IsGuard")) != 0) {
        arrive = judged(*day, "SchoolArrive", periodEnd(device, "ClassDisabled1", true), true,
                        "guard_arrived_school", "guard_arrived_school_late");
        leave = judged(*day, "SchoolLeave", periodEnd(device, "ClassDisabled2", false), false,
                       "guard_left_school", "guard_left_school_early");
        road = roadStays(*day);
        home = judged(*day, "HomeBack", minutesOfDay(text(device, "LatestTime")), true, "guard_arrived_home",
                      "guard_arrived_home_late");
    }
    answer["SchoolArriveContent"] = arrive.content;
    answer["SchoolArriveTime"] = arrive.time;
    answer["SchoolLeaveContent"] = leave.content;
    answer["SchoolLeaveTime"] = leave.time;
    answer["RoadStayContent"] = road.content;
    answer["RoadStayTime"] = road.time;
    answer["HomeBackContent"] = home.content;
    answer["HomeBackTime"] = home.time;
    return answer;
}

// The day's report, made from what the watch did today; empty while the guardian is off.
json schoolGuardian(const ServiceCall& call, SimulatorStore& store) {
    const auto device = boundDevice(call, store);
    if (!device)
        return noSuchDevice();
    return report(*device, store.guardDays().day(call.value("deviceId")));
}

json updateGuard(const ServiceCall& call, SimulatorStore& store) {
    auto device = boundDevice(call, store);
    if (!device)
        return noSuchDevice();
    const std::string& offOn = call.value("offOn");
    if (offOn != "0" && offOn != "1")
        return reply(3, "edit_fail");
    (*device)["IsGuard"] = offOn;
    store.saveDevice(*device);
    return reply(1);
}

// A place: an address of reasonable length and a position in range.
bool validPlace(const std::string& address, const std::string& lat, const std::string& lng) {
    const auto latitude = strictDecimal(lat);
    const auto longitude = strictDecimal(lng);
    return !address.empty() && address.size() <= kAddressLimit && core::isValidUtf8(address) && latitude &&
           longitude && std::fabs(*latitude) <= 90 && std::fabs(*longitude) <= 180;
}

// The school, the home or the latest arrive-home time, by the form's keys.
json updateDevice(const ServiceCall& call, SimulatorStore& store) {
    auto device = boundDevice(call, store);
    if (!device)
        return noSuchDevice();
    if (call.has("latestTime")) {
        if (!minutesOfDay(call.value("latestTime")))
            return reply(3, "edit_fail");
        (*device)["LatestTime"] = call.value("latestTime");
    } else {
        const std::string place = call.has("schoolAddress") ? "School" : "Home";
        const std::string prefix = call.has("schoolAddress") ? "school" : "home";
        const std::string& address = call.value(prefix + "Address");
        const std::string& lat = call.value(prefix + "Lat");
        const std::string& lng = call.value(prefix + "Lng");
        if (!validPlace(address, lat, lng))
            return reply(3, "edit_fail");
        (*device)[place + "Address"] = address;
        (*device)[place + "Lat"] = lat;
        (*device)[place + "Lng"] = lng;
    }
    store.saveDevice(*device);
    return reply(1);
}

} // namespace

void addGuardActions(ActionRegistry& registry) {
    registry.add({"SchoolGuardian", {{"loginId", "deviceId"}}, true, &schoolGuardian});
    registry.add({"UpdateGuard", {{"loginId", "deviceId", "offOn"}}, true, &updateGuard});
    registry.add({"UpdateDevice",
                  {{"loginId", "deviceId", "latestTime"},
                   {"loginId", "deviceId", "schoolAddress", "schoolLat", "schoolLng"},
                   {"loginId", "deviceId", "homeAddress", "homeLat", "homeLng"}},
                  true,
                  &updateDevice});
}

} // namespace simulator
