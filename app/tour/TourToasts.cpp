#include "app/tour/TourToasts.h"

#include "platform/ui/Window.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/testing/Person.h"

#include <algorithm>

namespace {

// Short beside a toast's life, so that the wait ends soon after the toast does.
constexpr double kLook = 0.1;

bool toastShows(const ui::Window& window) {
    const auto& shown = window.subviews();
    return std::any_of(shown.begin(), shown.end(),
                       [](const auto& view) { return dynamic_cast<const ui::kit::Toast*>(view.get()); });
}

} // namespace

bool waitUntilNoToastShows(ui::testing::Person& person, double bound) {
    person.runPending();
    for (double waited = 0; toastShows(*person.window()); waited += kLook) {
        if (waited >= bound)
            return false;
        person.advance(kLook);
    }
    return true;
}
