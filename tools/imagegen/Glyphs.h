#pragma once

#include "tools/imagegen/Colour.h"

#include <cairo.h>

namespace imagegen {

// The small symbols that icons are made of, each designed in a unit square.
enum class Glyph {
    ChevronLeft,
    ChevronUp,
    ChevronDown,
    Person,
    Watch,
    Gear,
    Sliders,
    Heart,
    Book,
    SimCard,
    Fence,
    History,
    Photo,
    Bell,
    Lock,
    Trash,
    Question,
    Info,
    Check,
    Cross,
    Plus,
    Minus,
    ArrowUp,
    Sync,
    Megaphone,
    Warning,
    School,
    House,
    Shield,
    Satellite,
    Tower,
    Wifi,
    Smartphone,
    Handset,
    Camera,
    Magnifier,
    Calendar,
    EyeOpen,
    EyeClosed,
    Microphone,
    Keyboard,
    Link,
    Swap,
    Undo,
    Globe,
    FoldedMap,
    Crosshair,
    Star,
    Speech,
    Clock,
    Moon,
};

// Draws `glyph` in `colour`, filling the square of side `size` centred on (centreX, centreY).
void drawGlyph(cairo_t* cr, Glyph glyph, Colour colour, double centreX, double centreY, double size);

} // namespace imagegen
