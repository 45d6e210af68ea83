#pragma once

#include "location/MapPickHandoff.h"
#include "screenkit/WatchArgument.h"

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// What a map picker opens from its search button: the handoff prepared for the picker, then the
// places matching the query within 5 kilometres of the phone ("myLa", "myLo") on a pushed place
// search screen for the picker's watch, titled with the key's text. The answer opens the screen only while
// the picker is the top screen of its navigation: a picker that has left, or has another screen above it,
// opens nothing. Main thread only.
class NearbyPlaceSearch {
public:
    static constexpr double kMetres = 5000;

    static void start(const std::shared_ptr<ui::ViewController>& screen, WatchArgument watch,
                      MapPickHandoff::Picker picker, const std::string& query, const std::string& titleKey);
};
