// quorvane-layer-check: fails when a file of the project includes a header of a layer above its own
// or beside it (see HouseLayers.cpp). Run by ctest over the source tree.

#include "tools/layers/HouseLayers.h"
#include "tools/layers/IncludeScan.h"

#include <filesystem>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quorvane-layer-check PROJECT_ROOT\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    if (!std::filesystem::is_directory(root)) {
        std::cerr << "quorvane-layer-check: " << root.string() << " is not a folder\n";
        return 2;
    }
    bool clean = true;
    for (const auto& source : layers::projectSources(root)) {
        for (const auto& [line, included] : layers::quotedIncludes(root / source)) {
            if (const auto violation = layers::includeViolation(layers::houseLayers(), source, included)) {
                std::cerr << source << ":" << line << ": " << *violation << "\n";
                clean = false;
            }
        }
    }
    return clean ? 0 : 1;
}
