#pragma once

#include "platform/map/AnnotationView.h"

#include <memory>
#include <string>

namespace map {
class MapView;
}

// The map view of the watch's position.
class WatchAnnotationView : public map::AnnotationView {
public:
    using map::AnnotationView::AnnotationView;

    // The watch pin ("location_watch") for the annotation: a view the map has for reuse under the
    // identifier, else a new one.
    static std::shared_ptr<map::AnnotationView>
    forAnnotation(map::MapView& map, const std::shared_ptr<map::Annotation>& annotation,
                  const std::string& reuseIdentifier);
};
