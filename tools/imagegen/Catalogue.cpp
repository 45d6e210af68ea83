#include "tools/imagegen/Catalogue.h"

#include "tools/imagegen/Families.h"

namespace imagegen {

ImageSpecs catalogue() {
    ImageSpecs all;
    for (auto family :
         {controlImages, frameImages, mapImages, statusImages, headImages, iconImages, chatImages}) {
        ImageSpecs specs = family();
        all.insert(all.end(), std::make_move_iterator(specs.begin()), std::make_move_iterator(specs.end()));
    }
    return all;
}

} // namespace imagegen
