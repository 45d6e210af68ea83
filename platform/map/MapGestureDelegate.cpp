/*
 * Lets the map's pan and pinch recognise together by comparing recognisers by address against the
 * two it was given.
 */
#include "platform/map/MapGestureDelegate.h"

namespace map {

MapGestureDelegate::MapGestureDelegate(const ui::GestureRecognizer* pan, const ui::GestureRecognizer* pinch)
    : pan_(pan), pinch_(pinch) {}

bool MapGestureDelegate::isOwn(const ui::GestureRecognizer& recognizer) const {
    // This is an identity test, so a copy of the map's recogniser would not count as its own.
    return &recognizer == pan_ || &recognizer == pinch_;
}

bool MapGestureDelegate::gestureRecognizerShouldRecognizeSimultaneously(ui::GestureRecognizer& recognizer,
                                                                        ui::GestureRecognizer& other) {
    // Both must be the map's own; a pair with any other recogniser returns false.
    return isOwn(recognizer) && isOwn(other);
}

} // namespace map
