/*
 * Builds the whole picture catalogue by calling each family in turn and moving its recipes onto
 * one list, in the order the families are listed.
 */
#include "tools/imagegen/Catalogue.h"

#include "tools/imagegen/Families.h"

namespace imagegen {

ImageRecipes catalogue() {
    ImageRecipes all;
    for (auto family :
         {controlImages, frameImages, mapImages, statusImages, headImages, iconImages, chatImages}) {
        ImageRecipes recipes = family();
        all.insert(all.end(), std::make_move_iterator(recipes.begin()), std::make_move_iterator(recipes.end()));
    }
    return all;
}

} // namespace imagegen
