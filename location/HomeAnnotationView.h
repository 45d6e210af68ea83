#pragma once

#include "platform/map/AnnotationView.h"

// The pin of the home picker; the picker gives it its picture.
class HomeAnnotationView : public map::AnnotationView {
public:
    using map::AnnotationView::AnnotationView;
};
