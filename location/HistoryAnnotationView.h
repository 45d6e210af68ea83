#pragma once

#include "platform/map/AnnotationView.h"

// The view of one pinned track point; the history map gives it its picture.
class HistoryAnnotationView : public map::AnnotationView {
public:
    using map::AnnotationView::AnnotationView;
};
