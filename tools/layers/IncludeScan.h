#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layers {

struct QuotedInclude {
    int line;
    std::string included; // as written between the quotes
};

// The #include "..." lines of a source or header; the <...> ones name third-party and system headers.
std::vector<QuotedInclude> quotedIncludes(const std::filesystem::path& file);

// The C and C++ files under the project root, as paths from it, outside build folders and hidden ones.
std::vector<std::string> projectSources(const std::filesystem::path& root);

} // namespace layers
