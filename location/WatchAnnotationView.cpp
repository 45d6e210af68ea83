/*
 * Builds the watch pin for the map, reusing a view the map has queued under the identifier before
 * making a new one.
 */
#include "location/WatchAnnotationView.h"

#include "platform/gfx/Image.h"
#include "platform/map/MapView.h"

std::shared_ptr<map::AnnotationView>
WatchAnnotationView::forAnnotation(map::MapView& map, const std::shared_ptr<map::Annotation>& annotation,
                                   const std::string& reuseIdentifier) {
    auto view = map.dequeueReusableAnnotationViewWithIdentifier(reuseIdentifier);
    if (!view)
        view = std::make_shared<WatchAnnotationView>(annotation, reuseIdentifier);
    // A reused view may still hold an earlier annotation, so both annotation and image are set on
    // every call.
    view->setAnnotation(annotation);
    view->setImage(gfx::Image::named("location_watch"));
    return view;
}
