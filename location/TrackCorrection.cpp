#include "location/TrackCorrection.h"

#include "location/DistanceInMeters.h"
#include "location/NearestAnchorIndex.h"

#include <algorithm>
#include <cassert>

namespace {

bool isLbs(const HistoryPoint& point) {
    return !point.isAnchorType();
}

// Each LBS point, in track order, takes the position of the first anchor within 400 m. The anchors
// are listed in track order.
void snapToAnchors(std::vector<HistoryPoint>& track, const std::vector<std::size_t>& anchors) {
    if (anchors.empty())
        return;
    assert(std::is_sorted(anchors.begin(), anchors.end()));
    NearestAnchorIndex index(track, anchors, TrackCorrection::kLbsMetres);
    std::size_t nextAnchor = 0; // the list position of the first anchor at or after the point
    for (std::size_t i = 0; i < track.size(); ++i) {
        while (nextAnchor < anchors.size() && anchors[nextAnchor] < i)
            ++nextAnchor;
        if (!isLbs(track[i]))
            continue;
        const auto anchor = index.firstWithin(track[i]);
        if (!anchor || *anchor == i)
            continue;
        track[i].moveTo(track[*anchor]);
        // An LBS anchor moves only at its own turn, and onto an anchor before it in the list (it is
        // within reach of itself), which has had its turn and stays. Standing where that one stands,
        // it is within reach only where that one is too: it can never be the first again.
        if (nextAnchor < anchors.size() && anchors[nextAnchor] == i)
            index.remove(nextAnchor);
    }
}

} // namespace

void TrackCorrection::correctTrack(std::vector<HistoryPoint>& track, bool isGPS) {
    if (track.size() <= 3)
        return;
    filterTrack(track);
    if (isGPS)
        coordinateOptimizationLbs(track);
    else
        coordinateOptimization(track);
}

void TrackCorrection::filterTrack(std::vector<HistoryPoint>& track) {
    for (std::size_t i = 1; i + 1 < track.size(); ++i) {
        const HistoryPoint& previous = track[i - 1];
        const HistoryPoint& next = track[i + 1];
        const double a = distanceInMeters(track[i], previous);
        if (a <= kSpikeMetres)
            continue;
        const double b = distanceInMeters(previous, next);
        if (b > 0 && a / b >= 2) {
            track[i].latitude = (previous.latitude + next.latitude) / 2;
            track[i].longitude = (previous.longitude + next.longitude) / 2;
        }
    }
}

void TrackCorrection::coordinateOptimization(std::vector<HistoryPoint>& track) {
    const std::size_t n = track.size();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (distanceInMeters(track[i], track[i - 1]) >= kClusterMetres)
            continue;
        const HistoryPoint& first = track[i - 1];
        std::size_t k = i + 1;
        while (k + 1 < n) {
            if (distanceInMeters(track[k], first) <= kClusterMetres) {
                ++k;
            } else if (k + 2 < n && distanceInMeters(track[k + 1], first) > kClusterMetres) {
                ++k;
                break;
            } else {
                k += 2; // a single far point does not end the run
            }
        }
        double latitudes = 0, longitudes = 0;
        for (std::size_t j = i - 1; j < k; ++j) {
            latitudes += track[j].latitude;
            longitudes += track[j].longitude;
        }
        const double count = static_cast<double>(k - (i - 1));
        const double latitude = latitudes / count, longitude = longitudes / count;
        for (std::size_t j = i - 1; j < k; ++j) {
            track[j].latitude = latitude;
            track[j].longitude = longitude;
        }
        i = k + 1;
    }
}

void TrackCorrection::coordinateOptimizationLbs(std::vector<HistoryPoint>& track) {
    const std::size_t n = track.size();
    // Pass 1: the anchors. A lists every GPS and WIFI fix; B the first fix after a stay (two or more
    // repeats of one position).
    std::vector<std::size_t> gpsAndWifi, afterStays;
    int repeats = 0;
    for (std::size_t i = 0; i + 2 < n; ++i) {
        const HistoryPoint& x = track[i + 1];
        if (x.isAnchorType()) {
            gpsAndWifi.push_back(i + 1);
            repeats = 0;
        } else if (x.samePosition(track[i])) {
            ++repeats;
        } else {
            if (repeats >= 2)
                afterStays.push_back(i + 1);
            repeats = 0;
        }
    }
    // Passes 2 and 3.
    snapToAnchors(track, gpsAndWifi);
    snapToAnchors(track, afterStays);
    // Pass 4: LBS jumps.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (!isLbs(track[i]) || distanceInMeters(track[i], track[i + 1]) <= kLbsMetres)
            continue;
        if (i >= 1) {
            if (distanceInMeters(track[i - 1], track[i + 1]) <= kLbsMetres)
                track[i].moveTo(track[i - 1]);
        } else if (n >= 3 && distanceInMeters(track[0], track[2]) <= kLbsMetres) {
            track[1].moveTo(track[0]);
        }
    }
}
