#pragma once

#include "platform/core/Clock.h"

#include <string>
#include <vector>

namespace simulator {

class SimulatorStore;

// The positions a watch reported on one day, for "GetDeviceHistory": made from the watch's route
// (the place where it was first seen) and the day, the same every time they are asked for. The day
// runs from 07:00 with one fix every fixInterval seconds (10 minutes unless a test sets another) until
// 20:00, or until the service's clock on the current day. Future days and days more than kDaysKept
// days back have none.
//
// Besides plain GPS fixes and a WIFI fix now and then, every day carries what the phone's correction
// must cope with: a GPS spike 3 km off its neighbours, a cluster of close GPS fixes (the school), a
// stay of identical LBS fixes followed by an LBS fix 300 m away, and a lone LBS fix 1.5 km off
// between two GPS fixes.
class DeviceHistory {
public:
    static constexpr int kDefaultFixInterval = 600;
    static constexpr int kDaysKept = 30;
    static constexpr int kFirstFixHour = 7;
    static constexpr int kLastFixHour = 20;

    struct Fix {
        std::string latitude;  // "%.6f"
        std::string longitude; // "%.6f"
        int locationType = 1;  // 1 GPS, 2 LBS, 3 WIFI
        std::string time;      // "yyyy/MM/dd HH:mm:ss"
    };

    // The day's fixes from first to last. The day is a local date (year, month 1-12, day).
    static std::vector<Fix> dayTrack(const std::string& deviceId, double originLat, double originLng,
                                     int year, int month, int day, core::WallTime now, int fixInterval);

    // The watch's fixes on the day of the given times, between them, as the service has them.
    static std::vector<Fix> fixesOf(SimulatorStore& store, const std::string& deviceId, double originLat,
                                    double originLng, core::WallTime from, core::WallTime to);

    // A denser day for one watch (at least one second between fixes): thousands of points.
    static void setFixInterval(SimulatorStore& store, const std::string& deviceId, int seconds);
    static int fixInterval(SimulatorStore& store, const std::string& deviceId);
};

} // namespace simulator
