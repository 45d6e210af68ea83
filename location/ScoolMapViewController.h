#pragma once

#include "location/PlacePickerViewController.h"

// The school place picker, opened by the class schedule.
class ScoolMapViewController : public PlacePickerViewController {
public:
    static PlacePickerKind schoolKind();

    explicit ScoolMapViewController(WatchArgument watch)
        : PlacePickerViewController(schoolKind(), std::move(watch)) {}
};
