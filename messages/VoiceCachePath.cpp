/*
 * Turns a server path into three file names in the documents folder, keeping a readable
 * "folder-file" name for a well-formed two-part path and falling back to an md5-based name for
 * anything else.
 */
#include "messages/VoiceCachePath.h"

#include "platform/core/Text.h"

#include <algorithm>

namespace {

// Only ASCII letters, digits and underscore pass; any other byte, UTF-8 included, is rejected.
bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isSafeFolderPart(std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), isWordCharacter);
}

// Refusing a leading or trailing dot rules out "." and "..", as well as names that are only an
// ending.
bool isSafeFilePart(std::string_view part) {
    const auto dots = std::count(part.begin(), part.end(), '.');
    return !part.empty() && part.front() != '.' && part.back() != '.' && dots <= 1 &&
           std::all_of(part.begin(), part.end(),
                       [](char c) { return isWordCharacter(c) || c == '-' || c == '.'; });
}

// f's ending, when it is a short word (".amr", ".txt").
std::string safeEnding(std::string_view serverPath) {
    const auto dot = serverPath.rfind('.');
    if (dot == std::string_view::npos)
        return "";
    const auto ending = serverPath.substr(dot + 1);
    // For example, "x y.amr" keeps ".amr", while an ending longer than eight characters or holding
    // a hyphen is dropped.
    if (ending.empty() || ending.size() > 8 || !std::all_of(ending.begin(), ending.end(), isWordCharacter))
        return "";
    return "." + std::string(ending);
}

} // namespace

VoiceCachePath VoiceCachePath::forPath(const std::filesystem::path& documents, std::string_view serverPath) {
    // Only the first slash splits, so "a/b/c" leaves "b/c" as the file part, which fails
    // isSafeFilePart and is hashed.
    const auto slash = serverPath.find('/');
    if (slash != std::string_view::npos) {
        const auto folder = serverPath.substr(0, slash);
        const auto file = serverPath.substr(slash + 1);
        if (isSafeFolderPart(folder) && isSafeFilePart(file)) {
            const std::string prefix = std::string(folder) + "-";
            // With at most one dot, "voice/ab-12.amr" gives voice-ab-12.amr, voice-ab-12.wav and
            // voice-ab-12.txt.
            const std::string stem(file.substr(0, file.find('.')));
            return {documents / (prefix + std::string(file)), documents / (prefix + stem + ".wav"),
                    documents / (prefix + stem + ".txt")};
        }
    }
    const std::string hashed = "q-" + core::md5Hex(serverPath);
    return {documents / (hashed + safeEnding(serverPath)), documents / (hashed + ".wav"),
            documents / (hashed + ".txt")};
}
