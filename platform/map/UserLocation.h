#pragma once

#include "platform/device/Location.h"
#include "platform/map/Annotation.h"

#include <optional>

namespace map {

// The map view's own annotation of the phone's position. It belongs to the map: it is among the
// map's annotations while the map shows the user's position and has a fix, and removing it does
// nothing.
class UserLocation : public Annotation {
public:
    // The fix's coordinate; (0, 0) before the first fix.
    Coordinate coordinate() const override;
    std::string title() const override { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    std::string subtitle() const override { return subtitle_; }
    void setSubtitle(std::string subtitle) { subtitle_ = std::move(subtitle); }

    // The last fix; none until the map has located the phone, and again once it stops showing it.
    const std::optional<device::Location>& location() const { return location_; }
    // Whether the map is receiving fixes.
    bool isUpdating() const { return updating_; }

    // For MapView.
    void setLocation(std::optional<device::Location> location) { location_ = std::move(location); }
    void setUpdating(bool updating) { updating_ = updating; }

private:
    std::optional<device::Location> location_;
    bool updating_ = false;
    std::string title_;
    std::string subtitle_;
};

} // namespace map
