#pragma once

#include "location/PlacePickerViewController.h"

// The home place picker, opened by the home area.
class HomeViewController : public PlacePickerViewController {
public:
    static PlacePickerKind homeKind();

    HomeViewController() : PlacePickerViewController(homeKind()) {}
};
