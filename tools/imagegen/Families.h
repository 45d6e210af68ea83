#pragma once

#include "tools/imagegen/Colour.h"
#include "tools/imagegen/Glyphs.h"
#include "tools/imagegen/ImageSpec.h"

namespace imagegen {

// The picture families; together they make the catalogue.
ImageSpecs controlImages();
ImageSpecs frameImages();
ImageSpecs mapImages();
ImageSpecs statusImages();
ImageSpecs headImages();
ImageSpecs iconImages();
ImageSpecs chatImages();

// A glyph alone, centred, `glyphSize` points across.
ImageSpec glyphImage(std::string name, double width, double height, Glyph glyph, Colour colour,
                     double glyphSize);

// A glyph on a round plate filling the square picture.
ImageSpec platedImage(std::string name, double size, Glyph glyph, Colour plate, Colour colour);

// A map or home-screen button: an accent glyph on a white rounded square with a hairline border.
ImageSpec buttonImage(std::string name, double size, Glyph glyph);

} // namespace imagegen
