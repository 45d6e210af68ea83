/*
 * Passes a place search's choice back to the map picker that opened it, through shared user
 * settings. prepareSearch records which picker waits and takes a snapshot of the phone's position.
 * Each write method then finds that picker through waitingPicker and stores coordinates and a type
 * code under the picker's prefix. The two back methods reset type codes to "0". Writes only reach
 * the right picker after prepareSearch, since they follow whatever "search" names at the time they
 * run.
 */
#include "location/MapPickHandoff.h"

#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/map/PlaceTypes.h"

namespace {

core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

} // namespace

void MapPickHandoff::prepareSearch(Picker picker) {
    // The codes "0", "1" and "2" are read back by waitingPicker, which also takes any other value
    // as the fence picker.
    defaults().set("search", picker == Picker::School ? "0" : picker == Picker::Home ? "1" : "2");
    // A snapshot, so a phone-position choice ("3") still means the place where the search started
    // after "myLa" and "myLo" move on.
    defaults().set("mylocationLa", defaults().doubleValue("myLa"));
    defaults().set("mylocationLo", defaults().doubleValue("myLo"));
}

MapPickHandoff::Picker MapPickHandoff::waitingPicker() {
    // A missing key reads as "", which falls through to Fence.
    const std::string search = defaults().string("search").value_or("");
    if (search == "0")
        return Picker::School;
    if (search == "1")
        return Picker::Home;
    return Picker::Fence;
}

std::string MapPickHandoff::prefix(Picker picker) {
    switch (picker) {
    case Picker::School:
        return "school";
    case Picker::Home:
        return "home";
    case Picker::Fence:
        return "ele";
    }
    // A value outside the three names also gets the fence prefix.
    return "ele";
}

void MapPickHandoff::writeListedPlace(const map::MapItem& place) {
    const Picker picker = waitingPicker();
    const std::string p = prefix(picker);
    defaults().set(p + "MapLa", place.placemark.coordinate.latitude);
    defaults().set(p + "MapLo", place.placemark.coordinate.longitude);
    // The fence picker gets no name, only coordinates.
    if (picker != Picker::Fence)
        defaults().set(p + "MapNa", place.name);
    defaults().set(p + "MapType", "1");
}

bool MapPickHandoff::writeWatchPosition(const std::optional<LocationModel>& position) {
    if (!position)
        return false;
    const std::string p = prefix(waitingPicker());
    defaults().set(p + "MapLa", core::leadingDouble(position->Latitude.value_or("")));
    defaults().set(p + "MapLo", core::leadingDouble(position->Longitude.value_or("")));
    defaults().set(p + "MapType", "2");
    return true;
}

void MapPickHandoff::writePhonePosition() {
    defaults().set(prefix(waitingPicker()) + "MapType", "3");
}

void MapPickHandoff::writeBackFromSearch() {
    // Every picker's type goes back to "0".
    for (const char* key : {"schoolMapType", "homeMapType", "eleMapType"})
        defaults().set(key, "0");
}

void MapPickHandoff::writeBackFromResults() {
    // "eleMapType" is left as it is.
    for (const char* key : {"schoolMapType", "homeMapType"})
        defaults().set(key, "0");
}
