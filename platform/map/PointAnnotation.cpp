/*
 * Builds a point annotation, moving the title and subtitle into it.
 */
#include "platform/map/PointAnnotation.h"

namespace map {

PointAnnotation::PointAnnotation(Coordinate coordinate, std::string title, std::string subtitle)
    : coordinate_(coordinate), title_(std::move(title)), subtitle_(std::move(subtitle)) {}

} // namespace map
