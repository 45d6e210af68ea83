#pragma once

#include "platform/map/AnnotationView.h"

namespace map {

// The view a map shows when its delegate gives none: a red pin whose tip stands on the coordinate,
// or, for the user's position, a blue dot in a white ring.
class StandardAnnotationView : public AnnotationView {
public:
    enum class Kind { pin, userLocation };

    StandardAnnotationView(std::shared_ptr<Annotation> annotation, Kind kind);

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

} // namespace map
