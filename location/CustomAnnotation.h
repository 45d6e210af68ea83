#pragma once

#include "location/HistoryPoint.h"
#include "platform/map/Annotation.h"

#include <memory>

namespace map {
class AnnotationView;
}

// The replay's moving marker: a map annotation at the point it was placed on, which it remembers, so
// that its view shows that point's type and time whatever the replay has moved on to.
class CustomAnnotation : public map::Annotation {
public:
    explicit CustomAnnotation(map::Coordinate coordinate) : coordinate_(coordinate) {}
    static std::shared_ptr<CustomAnnotation> initWithCoordinate(map::Coordinate coordinate) {
        return std::make_shared<CustomAnnotation>(coordinate);
    }

    map::Coordinate coordinate() const override { return coordinate_; }
    void setCoordinate(map::Coordinate coordinate) { coordinate_ = coordinate; }
    long long annotationId() const { return annotationId_; }
    void setAnnotationId(long long id) { annotationId_ = id; }
    // Held weakly: the view holds its annotation, and the map holds both while it shows them.
    std::shared_ptr<map::AnnotationView> annotationView() const { return annotationView_.lock(); }
    void setAnnotationView(const std::shared_ptr<map::AnnotationView>& view) { annotationView_ = view; }

    const HistoryPoint& point() const { return point_; }
    void setPoint(HistoryPoint point) { point_ = std::move(point); }

private:
    map::Coordinate coordinate_;
    long long annotationId_ = 0;
    std::weak_ptr<map::AnnotationView> annotationView_;
    HistoryPoint point_;
};
