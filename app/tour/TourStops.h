#pragma once

#include "app/tour/TourSteps.h"

#include <string>
#include <vector>

// The stops of the tour, area by area, each in the order it takes them.

// The sign-in form, signing in, the home screen, the left menu.
std::vector<TourStop> signingInStops(const std::string& account, const std::string& password);
// The left menu's add-a-watch: the scanner reads the code the camera sees, the relation screen binds it.
std::vector<TourStop> addingTheWatchTheCameraSeesStops(const std::string& bindNumber);
// The left menu's change-watch button: the watch list, a watch chosen.
std::vector<TourStop> choosingTheWatchStops(const std::string& babyName, const std::string& bindNumber);
// Signing out from the application settings, then in as the account.
std::vector<TourStop> signingOutAndInStops(const std::string& account, const std::string& password);

// Every stop, in order.
struct TourPlan {
    std::string account;
    std::string password;
    // With a camera, the watch it sees is added first.
    bool camera = false;
};
std::vector<TourStop> tourStops(const TourPlan& plan);
