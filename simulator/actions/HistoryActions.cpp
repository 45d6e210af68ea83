/*
 * Answers "GetDeviceHistory" with one page of a bound watch's recorded fixes between two times of
 * the same day. The parameters are checked before the watch lookup, so malformed ones get code 4
 * even for an unknown watch. The fixes come from DeviceHistory, starting at the origin that
 * WatchRoutes finds for the watch; with no origin the page is empty and the code is 1.
 */
#include "platform/core/Dates.h"
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/DeviceHistory.h"
#include "simulator/SimulatorStore.h"
#include "simulator/WatchRoutes.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace simulator {
namespace {

using nlohmann::json;

constexpr const char* kTimePattern = "yyyy/MM/dd HH:mm:ss";

json refused() {
    return reply(4, "parameter_error");
}

// A positive decimal number without sign or blanks.
std::optional<long long> positive(const std::string& text) {
    long long value = 0;
    // from_chars takes no leading "+" or blanks, trailing text fails the end check, and a zero or
    // negative value fails the range check.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

// Two times of one day, a page index and a page size; the page of that stretch of the day's fixes.
json getDeviceHistory(const ServiceCall& call, SimulatorStore& store) {
    const auto from = core::parseDate(call.value("startTime"), kTimePattern);
    const auto to = core::parseDate(call.value("endTime"), kTimePattern);
    const auto pageIndex = positive(call.value("pageIndex"));
    const auto pageSize = positive(call.value("pageSize"));
    // Comparing the two dates formatted without their time keeps both ends on one calendar day.
    if (!from || !to || !pageIndex || !pageSize || *to < *from ||
        core::formatDate(*from, "yyyy/MM/dd") != core::formatDate(*to, "yyyy/MM/dd"))
        return refused();
    const auto device = boundDevice(call, store);
    if (!device)
        return reply(2, "device_not_found");
    json list = json::array();
    if (const auto origin = WatchRoutes::origin(store, *device)) {
        const auto fixes =
            DeviceHistory::fixesOf(store, call.value("deviceId"), origin->first, origin->second, *from, *to);
        // Pages count from 1: with pageIndex 3, pageSize 10 and 25 fixes, first is 20 and last is
        // 25, giving five fixes; a page past the end clamps both to the size and yields an empty
        // list.
        const long long first =
            std::min<long long>((*pageIndex - 1) * std::min<long long>(*pageSize, 1LL << 31),
                                static_cast<long long>(fixes.size()));
        const long long last = std::min<long long>(first + *pageSize, static_cast<long long>(fixes.size()));
        for (long long i = first; i < last; ++i) {
            const auto& fix = fixes[static_cast<std::size_t>(i)];
            list.push_back({{"Latitude", fix.latitude},
                            {"Longitude", fix.longitude},
                            {"LocationType", std::to_string(fix.locationType)},
                            {"Time", fix.time}});
        }
    }
    json answer = reply(1);
    answer["List"] = std::move(list);
    return answer;
}

} // namespace

void addHistoryActions(ActionRegistry& registry) {
    registry.add({"GetDeviceHistory",
                  {{"loginId", "deviceId", "startTime", "endTime", "pageIndex", "pageSize"}},
                  true,
                  &getDeviceHistory});
}

} // namespace simulator
