#include "location/HomeViewController.h"
#include "location/ScoolMapViewController.h"

PlacePickerKind ScoolMapViewController::schoolKind() {
    return {"school", "ann", "school_pin", "0", "学校", "nearby_school", 3, 3};
}

PlacePickerKind HomeViewController::homeKind() {
    return {"home", "anna", "home_pin", "1", "小区", "nearby_neighborhood", 2, 1};
}
