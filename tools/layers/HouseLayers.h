#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

// One layer of the house: the files whose path (from the project root) starts with `prefix` (a
// folder ending in "/", or a folder and the start of file names), and the layers its code may
// include besides its own. A file belongs to the layer with the longest matching prefix.
struct Layer {
    std::string_view prefix;
    std::vector<std::string_view> mayInclude;
    // What the programs in the layer's tests/, bench/ and fuzz/ folders may include besides.
    std::vector<std::string_view> testsMayAlsoInclude = {};
};

// The layers, from platform/core at the bottom up to app/ and the tools.
const std::vector<Layer>& houseLayers();

// Why `includer` (a path from the project root) may not include `included` (as its #include writes
// it), or nothing when it may. An include that names no project folder is relative to the includer's
// own folder.
std::optional<std::string> includeViolation(const std::vector<Layer>& layers, std::string_view includer,
                                            std::string_view included);

} // namespace layers
