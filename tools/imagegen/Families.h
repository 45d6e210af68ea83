#pragma once

#include "tools/imagegen/Colour.h"
#include "tools/imagegen/Glyphs.h"
#include "tools/imagegen/ImageRecipe.h"

namespace imagegen {

// The picture families; together they make the catalogue.
ImageRecipes controlImages();
ImageRecipes frameImages();
ImageRecipes mapImages();
ImageRecipes statusImages();
ImageRecipes headImages();
ImageRecipes iconImages();
ImageRecipes chatImages();

// A glyph alone, centred, `glyphSize` points across.
ImageRecipe glyphImage(std::string name, double width, double height, Glyph glyph, Colour colour,
                     double glyphSize);

// A glyph on a round plate filling the square picture.
ImageRecipe platedImage(std::string name, double size, Glyph glyph, Colour plate, Colour colour);

// A map or home-screen button: an accent glyph on a white rounded square with a hairline border.
ImageRecipe buttonImage(std::string name, double size, Glyph glyph);

} // namespace imagegen
