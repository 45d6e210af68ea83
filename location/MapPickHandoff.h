#pragma once

#include "store/LocationModel.h"

#include <optional>
#include <string>

namespace map {
struct MapItem;
}

// How a place chosen in the place search reaches the map picker that asked for it: user settings.
// The picker writes "search" (which picker waits) and the phone's position ("mylocationLa",
// "mylocationLo") before it opens the search; the search screens write the choice under the
// picker's prefix (school, home or ele): pMapType "1" a listed place (with pMapLa, pMapLo and, for
// school and home, pMapNa), "2" the watch's position (pMapLa, pMapLo), "3" the phone's, "0" none;
// the picker reads them when it is shown again.
class MapPickHandoff {
public:
    enum class Picker { School, Home, Fence };

    // The picker's side, just before it opens the search: "search" and the phone's position
    // copied from "myLa" and "myLo".
    static void prepareSearch(Picker picker);
    // The picker named by "search": "0" school, "1" home, anything else the geofence editor.
    static Picker waitingPicker();
    static std::string prefix(Picker picker);

    static void writeListedPlace(const map::MapItem& place);
    // Nothing is written, and false answered, without a stored position.
    static bool writeWatchPosition(const std::optional<LocationModel>& position);
    static void writePhonePosition();
    // Back from the search screen: no choice for any picker.
    static void writeBackFromSearch();
    // Back from the result list: no choice for the school and home pickers.
    static void writeBackFromResults();
};
