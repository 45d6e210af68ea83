#pragma once

#include "location/PlacePickerViewController.h"

// The home place picker, opened by the home area.
class HomeViewController : public PlacePickerViewController {
public:
    static PlacePickerKind homeKind();

    explicit HomeViewController(WatchArgument watch)
        : PlacePickerViewController(homeKind(), std::move(watch)) {}
};
