#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

namespace simulator {

class SimulatorStore;

// The demo watches walk a small loop around the place where they were first seen: every report
// moves a watch one step on, so that successive polls bring new positions. Progress is kept in the
// service's state (table route_progress), beside the watch.
class WatchRoutes {
public:
    static constexpr int kSteps = 12;
    // The loop's radius in degrees (about 130 m), so that the watch stays within the home screen's
    // view of its surroundings.
    static constexpr double kRadius = 0.0012;

    // Moves the watch's "DeviceState" to the next point of its loop, stamped with the clock's time
    // in the service's form ("yyyy/MM/dd HH:mm:ss"), and saves it. A watch without a readable
    // position stays where it is.
    static void advance(SimulatorStore& store, nlohmann::json& device);

    // Where the watch's loop lies (latitude, longitude): where it was first seen, once it has moved,
    // else where it is now; none for a watch without a readable position. Only while the store is open.
    static std::optional<std::pair<double, double>> origin(SimulatorStore& store,
                                                           const nlohmann::json& device);
};

} // namespace simulator
