#include "simulator/WatchRoutes.h"

#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/net/Json.h"
#include "simulator/SimulatorStore.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <string>

namespace simulator {
namespace {

using nlohmann::json;

std::optional<double> number(const json& object, const char* key) {
    const std::optional<std::string> text = net::jsonText(object, key);
    if (!text || text->empty())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc{} || end != text->data() + text->size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string degrees(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    return buffer;
}

} // namespace

void WatchRoutes::advance(SimulatorStore& store, json& device) {
    if (!store.isOpen() || !device.contains("DeviceState") || !device["DeviceState"].is_object())
        return;
    json& state = device["DeviceState"];
    const std::string deviceId = net::jsonText(device, "DeviceID").value_or("");
    db::Connection& database = store.database();
    const auto rows =
        database.query("SELECT OriginLat, OriginLng, Step FROM route_progress WHERE DeviceID = ?", {deviceId});
    double originLat = 0, originLng = 0;
    long long step = 0;
    if (rows && !rows->empty()) {
        const db::Row& row = rows->front();
        originLat = std::stod(row.column(0).value_or("0"));
        originLng = std::stod(row.column(1).value_or("0"));
        step = std::stoll(row.column(2).value_or("0"));
    } else {
        const auto lat = number(state, "Latitude");
        const auto lng = number(state, "Longitude");
        if (!lat || !lng)
            return;
        originLat = *lat;
        originLng = *lng;
    }
    step = (step + 1) % kSteps;
    const double angle = 2 * std::numbers::pi * static_cast<double>(step) / kSteps;
    // Step 0 is the origin itself; the loop starts and ends there.
    const double radius = step == 0 ? 0.0 : kRadius;
    state["Latitude"] = degrees(originLat + radius * std::sin(angle));
    state["Longitude"] = degrees(originLng + radius * (1 - std::cos(angle)));
    const std::string now = core::formatDate(core::wallNow(), "yyyy/MM/dd HH:mm:ss");
    state["DeviceTime"] = now;
    state["ServerTime"] = now;
    state["UpdateTime"] = now;
    state["CreateTime"] = now;
    database.execute("INSERT OR REPLACE INTO route_progress (DeviceID, OriginLat, OriginLng, Step) "
                     "VALUES (?, ?, ?, ?)",
                     {deviceId, originLat, originLng, step});
    store.saveDevice(device);
}

} // namespace simulator
