/*
 * Moves each demo watch one step around a circle anchored where it was first known. origin reads
 * the anchor from the watch's route_progress row, or from its current DeviceState when there is no
 * usable row. advance computes the next of kSteps points, stamps the state with the current time,
 * writes the anchor and step back and saves the watch. The anchor written back is the one just
 * read, so it stays fixed after the first report.
 */
#include "simulator/WatchRoutes.h"

#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/net/Json.h"
#include "simulator/ServiceNumbers.h"
#include "simulator/SimulatorStore.h"

#include <cmath>
#include <numbers>
#include <string>

namespace simulator {
using nlohmann::json;

std::optional<std::pair<double, double>> WatchRoutes::origin(SimulatorStore& store, const json& device) {
    const std::string deviceId = net::jsonText(device, "DeviceID").value_or("");
    const auto rows = store.database().query(
        "SELECT OriginLat, OriginLng FROM route_progress WHERE DeviceID = ?", {deviceId});
    // A row whose coordinates do not parse falls through to the watch's current position.
    if (rows && !rows->empty()) {
        const auto lat = strictDecimal(rows->front().column(0).value_or(""));
        const auto lng = strictDecimal(rows->front().column(1).value_or(""));
        if (lat && lng)
            return std::make_pair(*lat, *lng);
    }
    const json state = device.value("DeviceState", json::object());
    const auto lat = strictDecimal(net::jsonText(state, "Latitude").value_or(""));
    const auto lng = strictDecimal(net::jsonText(state, "Longitude").value_or(""));
    if (!lat || !lng)
        return std::nullopt;
    return std::make_pair(*lat, *lng);
}

void WatchRoutes::advance(SimulatorStore& store, json& device) {
    if (!store.isOpen() || !device.contains("DeviceState") || !device["DeviceState"].is_object())
        return;
    const auto start = origin(store, device);
    if (!start)
        return;
    const auto [originLat, originLng] = *start;
    json& state = device["DeviceState"];
    const std::string deviceId = net::jsonText(device, "DeviceID").value_or("");
    db::Connection& database = store.database();
    const auto rows = database.query("SELECT Step FROM route_progress WHERE DeviceID = ?", {deviceId});
    // A watch without a row counts as step 0, so its first report moves it to step 1.
    long long step = rows && !rows->empty() ? std::stoll(rows->front().column(0).value_or("0")) : 0;
    step = (step + 1) % kSteps;
    const double angle = 2 * std::numbers::pi * static_cast<double>(step) / kSteps;
    // Step 0 is the origin itself; the loop starts and ends there.
    const double radius = step == 0 ? 0.0 : kRadius;
    // The circle's centre lies kRadius east of the origin, so the loop passes through it: with 12
    // steps, step 3 gives angle π/2 and lands at (originLat + 0.0012, originLng + 0.0012), and
    // step 6 at (originLat, originLng + 0.0024).
    state["Latitude"] = degreesText(originLat + radius * std::sin(angle));
    state["Longitude"] = degreesText(originLng + radius * (1 - std::cos(angle)));
    // All four timestamps share one reading of the clock, in the service's own form.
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
