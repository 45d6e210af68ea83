#pragma once

#include "tools/preview/SampleViewController.h"

#include <memory>

namespace preview {

// The screens of the preview, one per family of view kinds, laid out for a 320-point-wide screen
// below a navigation bar.
std::shared_ptr<SampleViewController> makeTextScreen();
std::shared_ptr<SampleViewController> makeControlsScreen();
std::shared_ptr<SampleViewController> makeTableScreen();
std::shared_ptr<SampleViewController> makePickersScreen();
std::shared_ptr<SampleViewController> makeImagesScreen();

} // namespace preview
