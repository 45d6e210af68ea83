#pragma once

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Image.h"

namespace ui {

using gfx::AffineTransform;
using gfx::Color;
using gfx::EdgeInsets;
using gfx::Font;
using gfx::ImagePtr;
using gfx::Point;
using gfx::Rect;
using gfx::Size;

enum class TextAlignment { Left, Center, Right };

// The platform's tint (system buttons, checkmarks, the caret, sliders): dark enough for a text in it
// to read on white and on an alert's grey (4.5:1).
inline const Color kSystemTint = Color::fromRGB255(0, 96, 204);
// The grey of secondary texts (a cell's detail, a grouped table's headers, a sheet's title, a
// field's placeholder): 4.5:1 on white and on the grouped grey.
inline const Color kSecondaryText = Color::fromRGB255(102, 102, 106);
// A destructive choice (a sheet's delete): readable at 4.5:1 on white and on a sheet's grey.
inline const Color kDestructiveTint = Color::fromRGB255(215, 20, 30);

} // namespace ui
