#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace map {

// Lets the map's own pan and pinch run together, as two fingers both move and zoom a map; any
// other recogniser (a screen's tap on the map) is excluded by either, as usual.
class MapGestureDelegate : public ui::GestureRecognizerDelegate {
public:
    MapGestureDelegate(const ui::GestureRecognizer* pan, const ui::GestureRecognizer* pinch);

    bool gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                        ui::GestureRecognizer& other) override;

private:
    bool isOwn(const ui::GestureRecognizer& recognizer) const;

    const ui::GestureRecognizer* pan_;
    const ui::GestureRecognizer* pinch_;
};

} // namespace map
