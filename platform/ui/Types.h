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

} // namespace ui
