/*
 * Builds a watch's position history for one day, the same on every call for the same watch and
 * date. A seed from both starts a number stream that sets the route's phase and every fix's noise.
 * dayTrack places the fixes on a circle around the origin and bends chosen indices into the spike,
 * cluster, stay and jump cases. fixesOf runs it for the day of its start time with the watch's
 * interval, stored one row per watch in history_interval.
 */
#include "simulator/DeviceHistory.h"

#include "platform/core/Dates.h"
#include "platform/core/Text.h"
#include "simulator/ServiceNumbers.h"
#include "simulator/SimulatorStore.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace simulator {
namespace {

constexpr double kRouteRadius = 0.008; // degrees, about 900 m
constexpr double kNoise = 0.00015;     // degrees, about 15 m
constexpr double kSpike = 0.03;        // degrees of latitude, about 3.3 km
constexpr double kJump = 0.0135;       // degrees of latitude, about 1.5 km
constexpr double kStayStep = 0.0027;   // degrees of latitude, about 300 m

// Advances state and mixes it, so successive calls give the successive numbers of the stream the
// seed started.
std::uint64_t splitmix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Uniform in [-1, 1).
double jitter(std::uint64_t& state) {
    // The top 53 bits divided by 2^52 lie in [0, 2); subtracting one gives [-1, 1).
    return static_cast<double>(splitmix(state) >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

// Hashes the watch id and the date, written as a yyyymmdd number after a slash, so each watch and
// day has its own stream.
std::uint64_t seedOf(const std::string& deviceId, int year, int month, int day) {
    std::uint64_t hash = 1469598103934665603ULL;
    const std::string key = deviceId + "/" + std::to_string(year * 10000 + month * 100 + day);
    for (const unsigned char c : key)
        hash = (hash ^ c) * 1099511628211ULL;
    return hash;
}

std::chrono::sys_days civilDay(int year, int month, int day) {
    return std::chrono::sys_days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                 std::chrono::day{static_cast<unsigned>(day)}};
}

struct LocalDay {
    int year, month, day;
};

LocalDay localDayOf(core::WallTime time) {
    return {static_cast<int>(core::leadingInteger(core::formatDate(time, "yyyy"))),
            static_cast<int>(core::leadingInteger(core::formatDate(time, "M"))),
            static_cast<int>(core::leadingInteger(core::formatDate(time, "d")))};
}

} // namespace

std::vector<DeviceHistory::Fix> DeviceHistory::dayTrack(const std::string& deviceId, double originLat,
                                                        double originLng, int year, int month, int day,
                                                        core::WallTime now, int fixInterval) {
    const LocalDay today = localDayOf(now);
    const auto age = civilDay(today.year, today.month, today.day) - civilDay(year, month, day);
    // Age is in whole days: today is 0, a day kDaysKept (30) back still has fixes, and one 31 back
    // has none.
    if (age.count() < 0 || age.count() > kDaysKept)
        return {};
    fixInterval = std::max(1, fixInterval);
    char dayText[16];
    std::snprintf(dayText, sizeof dayText, "%04d/%02d/%02d", year, month, day);
    const auto first = core::parseDate(std::string(dayText) + " 07:00:00", "yyyy/MM/dd HH:mm:ss");
    if (!first)
        return {};
    // With 600 s: 13 × 3600 / 600 + 1 = 79 fixes, the last at 20:00. The spike falls at 15, the
    // cluster at 26–31, the stay at 39–41 with its step at 42, and the jump at 52.
    const int count = (kLastFixHour - kFirstFixHour) * 3600 / fixInterval + 1;
    const int spike = count / 5;
    const int cluster = count / 3;
    const int stay = count / 2;
    const int jump = 2 * count / 3;
    std::uint64_t state = seedOf(deviceId, year, month, day);
    // The phase is drawn first and each fix then draws in index order, so reordering the draws
    // changes every track.
    const double phase = jitter(state) * std::numbers::pi;

    std::vector<Fix> fixes;
    fixes.reserve(static_cast<std::size_t>(count));
    double stayLat = 0, stayLng = 0;
    for (int i = 0; i < count; ++i) {
        const core::WallTime at = *first + std::chrono::seconds(static_cast<long long>(i) * fixInterval);
        if (at > now)
            break;
        const double angle = phase + 2 * std::numbers::pi * i / count;
        // The circle touches the origin where the angle is 0 (sin and 1 − cos both vanish) and
        // makes one lap over the whole day.
        double lat = originLat + kRouteRadius * std::sin(angle) + kNoise * jitter(state);
        double lng = originLng + kRouteRadius * (1 - std::cos(angle)) + kNoise * jitter(state);
        // Every seventh fix from index 3 is WIFI unless a case below sets its type.
        int type = i % 7 == 3 ? 3 : 1;
        if (i == spike) {
            lat += kSpike;
        } else if (i >= cluster && i < cluster + 6) {
            // All six cluster fixes sit at the circle point of the cluster's first index, with
            // their own 0.0003 jitter, so they lie close together.
            const double clusterAngle = phase + 2 * std::numbers::pi * cluster / count;
            lat = originLat + kRouteRadius * std::sin(clusterAngle) + 0.0003 * jitter(state);
            lng = originLng + kRouteRadius * (1 - std::cos(clusterAngle)) + 0.0003 * jitter(state);
            type = 1;
        } else if (i >= stay && i < stay + 3) {
            // The first stay fix's position, noise included, is kept for the next two; the fourth
            // steps kStayStep north of it.
            if (i == stay) {
                stayLat = lat;
                stayLng = lng;
            }
            lat = stayLat;
            lng = stayLng;
            type = 2;
        } else if (i == stay + 3) {
            lat = stayLat + kStayStep;
            lng = stayLng;
            type = 2;
        } else if (i == jump) {
            lat += kJump;
            type = 2;
        }
        fixes.push_back(
            {degreesText(lat), degreesText(lng), type, core::formatDate(at, "yyyy/MM/dd HH:mm:ss")});
    }
    return fixes;
}

std::vector<DeviceHistory::Fix> DeviceHistory::fixesOf(SimulatorStore& store, const std::string& deviceId,
                                                       double originLat, double originLng,
                                                       core::WallTime from, core::WallTime to) {
    const LocalDay day = localDayOf(from);
    std::vector<Fix> fixes = dayTrack(deviceId, originLat, originLng, day.year, day.month, day.day,
                                      core::wallNow(), fixInterval(store, deviceId));
    const std::string first = core::formatDate(from, "yyyy/MM/dd HH:mm:ss");
    const std::string last = core::formatDate(to, "yyyy/MM/dd HH:mm:ss");
    // The text comparison keeps time order because the format is fixed-width and begins with the
    // year; only from's day is ever generated.
    std::erase_if(fixes, [&](const Fix& fix) { return fix.time < first || fix.time > last; });
    return fixes;
}

void DeviceHistory::setFixInterval(SimulatorStore& store, const std::string& deviceId, int seconds) {
    // One row per watch: a new interval replaces the old one, and values below 1 are stored as 1.
    store.database().execute("INSERT OR REPLACE INTO history_interval (DeviceID, Seconds) VALUES (?, ?)",
                             {deviceId, static_cast<long long>(std::max(1, seconds))});
}

int DeviceHistory::fixInterval(SimulatorStore& store, const std::string& deviceId) {
    const auto rows =
        store.database().query("SELECT Seconds FROM history_interval WHERE DeviceID = ?", {deviceId});
    if (!rows || rows->empty())
        return kDefaultFixInterval;
    // A stored value below 1 comes back as 1.
    return static_cast<int>(std::max(1LL, core::leadingInteger(rows->front().column(0).value_or(""))));
}

} // namespace simulator
