#pragma once

#include "tools/imagegen/ImageSpec.h"

namespace imagegen {

// Every picture resource of the application, in family order, each name once.
ImageSpecs catalogue();

} // namespace imagegen
