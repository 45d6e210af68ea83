#include "location/HomeViewController.h"
#include "location/ScoolMapViewController.h"

PlacePickerKind ScoolMapViewController::schoolKind() {
    return {MapPickHandoff::Picker::School, "ann", "school_pin", "学校", "nearby_school", 3, 3};
}

PlacePickerKind HomeViewController::homeKind() {
    return {MapPickHandoff::Picker::Home, "anna", "home_pin", "小区", "nearby_neighborhood", 2, 1};
}
