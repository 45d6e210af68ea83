#pragma once

#include "platform/ui/Types.h"

namespace ui::render::style {

// The colours of the toolkit's own drawing, where a view leaves them to the platform.
inline const Color kTint = kSystemTint;
inline const Color kSeparator = Color::fromRGB255(200, 199, 204);
inline const Color kBarBackground = Color::fromRGB255(248, 248, 248);
inline const Color kBarHairline = Color::black(0.3);
inline const Color kPlaceholder = kSecondaryText;
inline const Color kFieldBorder = Color::fromRGB255(204, 204, 204);
inline const Color kSelectedCell = Color::fromRGB255(217, 217, 217);
inline const Color kChevron = Color::fromRGB255(199, 199, 204);
inline const Color kSwitchTrackOff = Color::fromRGB255(229, 229, 229);

} // namespace ui::render::style
