/*
 * Finds the C and C++ sources under a project root and reads their quoted includes. projectSources
 * walks the tree, skips hidden and build folders, and returns sorted paths relative to the root,
 * written with forward slashes. quotedIncludes returns each #include "..." of one file with its
 * line number and the quoted text.
 */
#include "tools/layers/IncludeScan.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace layers {
namespace {

constexpr const char* kSourceExtensions[] = {".h", ".hpp", ".c", ".cc", ".cpp"};

bool isSkippedFolder(const std::filesystem::path& folder) {
    const std::string name = folder.filename().string();
    // Any folder name starting with "build" is skipped, such as build-debug.
    return name.starts_with('.') || name.starts_with("build");
}

bool isSource(const std::filesystem::path& file) {
    const std::string extension = file.extension().string();
    return std::ranges::find(kSourceExtensions, extension) != std::end(kSourceExtensions);
}

} // namespace

std::vector<QuotedInclude> quotedIncludes(const std::filesystem::path& file) {
    // Matches only at the start of a line, allowing spaces before and after the #. Angle-bracket
    // includes do not match.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<QuotedInclude> found;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch match;
        if (std::regex_search(text, match, include))
            found.push_back({line, match[1].str()});
    }
    return found;
}

std::vector<std::string> projectSources(const std::filesystem::path& root) {
    std::vector<std::string> sources;
    for (auto entry = std::filesystem::recursive_directory_iterator(root);
         entry != std::filesystem::recursive_directory_iterator(); ++entry) {
        if (entry->is_directory() && isSkippedFolder(entry->path())) {
            // Keeps the iterator from descending into the skipped folder's contents.
            entry.disable_recursion_pending();
        } else if (entry->is_regular_file() && isSource(entry->path())) {
            sources.push_back(std::filesystem::relative(entry->path(), root).generic_string());
        }
    }
    // Sorted so the output order does not depend on the order in which directories are read.
    std::ranges::sort(sources);
    return sources;
}

} // namespace layers
