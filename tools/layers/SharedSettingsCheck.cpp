// quorvane-shared-settings-check: fails when code of the screens reads a shared setting that names
// the current watch or the association step, or issues the watch a request names, without owning it
// (see SharedWatchSettings.cpp). Run by ctest over the source tree.

#include "tools/layers/IncludeScan.h"
#include "tools/layers/SharedWatchSettings.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: quorvane-shared-settings-check PROJECT_ROOT\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    if (!std::filesystem::is_directory(root)) {
        std::cerr << "quorvane-shared-settings-check: " << root.string() << " is not a folder\n";
        return 2;
    }
    bool clean = true;
    for (const auto& source : layers::projectSources(root)) {
        if (!layers::coveredBySharedSettingsRule(source))
            continue;
        std::ifstream in(root / source);
        std::ostringstream text;
        text << in.rdbuf();
        for (const auto& violation : layers::sharedSettingsViolations(source, text.str())) {
            std::cerr << source << ":" << violation << "\n";
            clean = false;
        }
    }
    return clean ? 0 : 1;
}
