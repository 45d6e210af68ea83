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
// The home screen's buttons of its own: locating, finding and calling the watch, the map's.
std::vector<TourStop> homeScreenStops();
// The child's profile, a choice saved.
std::vector<TourStop> childProfileStops();
// About the watch; the watch released from the account when asked.
std::vector<TourStop> aboutTheWatchStops(bool releaseIt);
// The watch settings: a choice, a switch and the save; the power schedule, alarms and class times.
std::vector<TourStop> watchSettingsStops();
// The health menu's switches and the steps screen; the sleep periods saved.
std::vector<TourStop> healthStops();
// The heart-rate screen, of a watch that measures it.
std::vector<TourStop> heartRateStops();
// The phone book refreshed; a contact added.
std::vector<TourStop> phoneBookStops();
// A geofence drawn and saved; yesterday's track replayed; the school guardian switched off and on,
// its class schedule and home area saved.
std::vector<TourStop> locationStops();
// The chat's text sent; the message record refreshed from the home screen and the right menu; a photo
// taken from the album; the fare asked from the short messages.
std::vector<TourStop> messageStops();
// The application settings: the notifications saved, the password, help and version, the cache
// cleared; from the left menu and the right menu.
std::vector<TourStop> appSettingsStops();
// The right menu's feedback: a question sent, the earlier ones listed.
std::vector<TourStop> feedbackStops();
// The friend list, which no screen opens (its route's notification opens it); a friend renamed.
std::vector<TourStop> friendListStops();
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
