#pragma once

#include "platform/map/AnnotationView.h"

// The map view of the watch's position; the home screen sets its picture.
class WatchAnnotationView : public map::AnnotationView {
public:
    using map::AnnotationView::AnnotationView;
};
