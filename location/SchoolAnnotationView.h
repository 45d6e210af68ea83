#pragma once

#include "platform/map/AnnotationView.h"

// The pin of the school picker; the picker gives it its picture.
class SchoolAnnotationView : public map::AnnotationView {
public:
    using map::AnnotationView::AnnotationView;
};
