#pragma once

#include "platform/map/Annotation.h"

namespace map {

// A plain annotation at a coordinate with a title and subtitle. A map shows a moved annotation at its
// new place the next time it lays out (setNeedsLayout on the map view).
class PointAnnotation : public Annotation {
public:
    PointAnnotation() = default;
    explicit PointAnnotation(Coordinate coordinate, std::string title = {}, std::string subtitle = {});

    Coordinate coordinate() const override { return coordinate_; }
    void setCoordinate(Coordinate coordinate) { coordinate_ = coordinate; }
    std::string title() const override { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    std::string subtitle() const override { return subtitle_; }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }

private:
    Coordinate coordinate_;
    std::string title_;
    std::string subtitle_;
};

} // namespace map
