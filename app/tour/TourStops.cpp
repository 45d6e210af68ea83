#include "app/tour/TourStops.h"

namespace {

// The watch the run command's camera shows, which nobody administers yet, and the demo's first.
constexpr const char* kCameraWatch = "860000000000005";
constexpr const char* kCameraWatchName = "Mia";
constexpr const char* kLily = "860000000000001";

void append(std::vector<TourStop>& stops, std::vector<TourStop> more) {
    for (TourStop& stop : more)
        stops.push_back(std::move(stop));
}

} // namespace

std::vector<TourStop> tourStops(const TourPlan& plan) {
    std::vector<TourStop> stops = signingInStops(plan.account, plan.password);
    // With a camera, the watch it adds is chosen and released again, and the first watch is current
    // after; else the first watch is chosen.
    if (plan.camera) {
        append(stops, addingTheWatchTheCameraSeesStops(kCameraWatch));
        append(stops, choosingTheWatchStops(kCameraWatchName, kCameraWatch));
    } else {
        append(stops, choosingTheWatchStops("Lily", kLily));
    }
    append(stops, aboutTheWatchStops(plan.camera));
    append(stops, homeScreenStops());
    append(stops, childProfileStops());
    append(stops, watchSettingsStops());
    append(stops, healthStops());
    append(stops, phoneBookStops());
    append(stops, locationStops());
    append(stops, messageStops());
    append(stops, friendListStops());
    append(stops, appSettingsStops());
    append(stops, feedbackStops());
    append(stops, signingOutAndInStops(plan.account, plan.password));
    return stops;
}
