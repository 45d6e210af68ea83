#pragma once

namespace map {

// What the map shows beneath its overlays.
enum class MapType { standard, satellite, hybrid };

// How the map follows the user's position: not at all, or by keeping it in the centre.
enum class UserTrackingMode { none, follow, followWithHeading };

} // namespace map
