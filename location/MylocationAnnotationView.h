#pragma once

#include "platform/map/AnnotationView.h"

// The map view of the phone's own position: a 44-point view with a callout, standing on its point.
class MylocationAnnotationView : public map::AnnotationView {
public:
    MylocationAnnotationView(std::shared_ptr<map::Annotation> annotation, std::string reuseIdentifier);
};
