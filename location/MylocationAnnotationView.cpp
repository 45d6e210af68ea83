/*
 * Sets up the phone's pin view with a callout, 44-point bounds and its centre raised 22 points, so
 * its bottom edge sits on the point.
 */
#include "location/MylocationAnnotationView.h"

MylocationAnnotationView::MylocationAnnotationView(std::shared_ptr<map::Annotation> annotation,
                                                   std::string reuseIdentifier)
    : map::AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setCanShowCallout(true);
    setBounds(ui::Rect{0, 0, 44, 44});
    setCenterOffset(ui::Point{0, -22});
}
