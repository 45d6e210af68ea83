#pragma once

#include "location/HistoryPoint.h"

#include <vector>

// The corrections of a day's track before it is shown, each rewriting positions in place. Every
// rule measures with distanceInMeters on true positions (a marked point's too); a point a rule moves
// keeps its mark.
class TrackCorrection {
public:
    // A track of more than 3 points: filterTrack, then coordinateOptimizationLbs for the firmwares
    // with GPS (isGPS) or coordinateOptimization for the others. Fewer stay as received.
    static void correctTrack(std::vector<HistoryPoint>& track, bool isGPS);

    // Spikes: an interior point more than 800 m from its predecessor and at least twice as far
    // from it as the predecessor is from the successor moves to the middle of the two.
    static void filterTrack(std::vector<HistoryPoint>& track);

    // Clusters: a run of points within 800 m of its first point (a single far point does not end
    // it) takes the run's mean position.
    static void coordinateOptimization(std::vector<HistoryPoint>& track);

    // Cell-tower fixes: snapped to the first GPS or WIFI fix within 400 m, then to the first fix
    // after a stay within 400 m, and a lone far LBS fix between two close points takes its
    // predecessor's position.
    static void coordinateOptimizationLbs(std::vector<HistoryPoint>& track);

    static constexpr double kSpikeMetres = 800;
    static constexpr double kClusterMetres = 800;
    static constexpr double kLbsMetres = 400;
};
