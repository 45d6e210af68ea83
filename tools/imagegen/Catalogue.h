#pragma once

#include "tools/imagegen/ImageRecipe.h"

namespace imagegen {

// Every picture resource of the application, in family order, each name once.
ImageRecipes catalogue();

} // namespace imagegen
