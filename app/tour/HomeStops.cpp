// The home screen's own buttons: locating, finding and calling the watch, and the map's.
#include "app/tour/TourChecks.h"
#include "app/tour/TourStops.h"
#include "platform/device/UrlOpener.h"
#include "platform/map/MapView.h"
#include "shell/CenterViewController.h"
#include "shell/SideslipViewController.h"
#include "widgets/PulseSpinnerView.h"

namespace {

// Goes through the guide's container to its main control, and throws a HarnessError when there is
// no container, so every check in this file fails with that message instead of on null.
CenterViewController& homeScreen(TourGuide& guide) {
    const auto home = guide.container();
    if (!home)
        throw ui::testing::HarnessError("the home screen is not on top");
    return *home->mainControl();
}

// A spinner that runs and shows in the picture: it pulses from nothing, so running is not enough.
bool spinnerShows(TourGuide& guide) {
    // Searches only under the home screen's view and returns true at the first spinner that is
    // both animating and drawn in the window's picture; none found gives false.
    for (PulseSpinnerView* spinner :
         guide.person().findAll<PulseSpinnerView>(homeScreen(guide).view().get())) {
        if (spinner->isAnimating() && drawnInPicture(*guide.person().window(), *spinner))
            return true;
    }
    return false;
}

// before is the count of opened URLs taken just before the call button was tapped. Example: before
// 2, now 3 with the last starting with tel: gives true; still 2 gives false, and a third URL of
// another scheme also gives false.
bool dialled(std::size_t before) {
    const auto opened = device::UrlOpener::shared().opened();
    return opened.size() > before && opened.back().starts_with("tel:");
}

} // namespace

std::vector<TourStop> homeScreenStops() {
    // Shared by the two call steps: the first stores the count of opened URLs, the second compares
    // against it; a shared pointer so both lambdas see the same value after the stops are
    // returned.
    auto calls = std::make_shared<std::size_t>(0);
    return {
        {"Home screen: locating the watch",
         {{"home-locating", [](TourGuide& guide) { guide.tapHomeButton("home_locate"); }, spinnerShows,
           "the spinner of the accepted request"}}},
        {"Home screen: finding the watch",
         {stepShown("home-find-asked", [](TourGuide& guide) { guide.tapHomeButton("home_find"); }),
          // A command the watch takes shows nothing.
          {"home-find-sent", [](TourGuide& guide) { guide.tapKey("OK"); },
           [](TourGuide& guide) { return guide.person().alert() == nullptr; }, "the alert closed"}}},
        {"Home screen: calling the watch",
         {stepShown("home-call-sheet",
                    [calls](TourGuide& guide) {
                        *calls = device::UrlOpener::shared().opened().size();
                        // The count is stored before the tap, so any URL the call sheet leads to
                        // is counted as new.
                        guide.tapHomeButton("home_call");
                    }),
          {"home-call-dialled", [](TourGuide& guide) { guide.person().chooseInActionSheet(0); },
           [calls](TourGuide&) { return dialled(*calls); }, "the watch's number dialled"}}},
        {"Home screen: the map",
         {{"home-satellite", [](TourGuide& guide) { guide.tapHomeButton("satellite_maps"); },
           [](TourGuide& guide) { return homeScreen(guide).mapView()->mapType() == map::MapType::satellite; },
           "the satellite map"},
          stepShown("home-zoomed-in", [](TourGuide& guide) { guide.tapHomeButton("home_zoom_in"); }),
          stepShown("home-zoomed-out", [](TourGuide& guide) { guide.tapHomeButton("home_zoom_out"); }),
          stepShown("home-phone-shown", [](TourGuide& guide) { guide.tapHomeButton("home_phone"); }),
          stepShown("home-watch-shown", [](TourGuide& guide) { guide.tapHomeButton("home_watch"); }),
          {"home-plain-map", [](TourGuide& guide) { guide.tapHomeButton("planar_map"); },
           [](TourGuide& guide) { return homeScreen(guide).mapView()->mapType() == map::MapType::standard; },
           "the plain map"}}},
    };
}
