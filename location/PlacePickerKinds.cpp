/*
 * Defines the two kinds of place picker, school and home, as values. Each holds the handoff
 * picker, the pin's reuse identifier, its image and view type, and the search and toast settings.
 */
#include "location/HomeAnnotationView.h"
#include "location/HomeViewController.h"
#include "location/SchoolAnnotationView.h"
#include "location/ScoolMapViewController.h"

namespace {

// One instance per pin type, so a kind can hold a plain function pointer.
template <class Pin>
std::shared_ptr<map::AnnotationView> makePin(const std::shared_ptr<map::Annotation>& annotation,
                                             const std::string& reuseIdentifier) {
    return std::make_shared<Pin>(annotation, reuseIdentifier);
}

} // namespace

PlacePickerKind ScoolMapViewController::schoolKind() {
    return {MapPickHandoff::Picker::School, "ann", "school_pin", &makePin<SchoolAnnotationView>, "学校",
            "nearby_school", 3, 3};
}

PlacePickerKind HomeViewController::homeKind() {
    return {MapPickHandoff::Picker::Home, "anna", "home_pin", &makePin<HomeAnnotationView>, "小区",
            "nearby_neighborhood", 2, 1};
}
