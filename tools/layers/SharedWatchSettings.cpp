/*
 * Enforces the shared-settings rule on one file's text. Comments are blanked first. Each string
 * literal naming a guarded setting that is not the first argument of set( or remove( is reported,
 * and so is each occurrence of NamedWatch::Issuer, unless the owners table lists that exact path
 * with that name. coveredBySharedSettingsRule decides which files the check runs on. Each report
 * reads "line: reason", with line numbers counted in the blanked text, which keeps every line
 * break.
 */
#include "tools/layers/SharedWatchSettings.h"

#include <algorithm>
#include <cctype>

namespace layers {
namespace {

constexpr std::string_view kCoveredFolders[] = {"shell/",    "account/",   "location/", "settings/",
                                                "messages/", "screenkit/", "widgets/"};
// The slashes on both sides match only whole folder names anywhere in the path, such as
// account/tests/X.cpp or widgets/testing/Y.h, so testing/ folders are exempt too.
constexpr std::string_view kTestFolders[] = {"/tests/", "/bench/", "/fuzz/", "/testing/"};

constexpr std::string_view kGuardedSettings[] = {"binnumber", "NODeviceID", "NOUseID", "editWatch",
                                                 "selectIndex"};
constexpr std::string_view kIssuer = "NamedWatch::Issuer";

// A file that may use a guarded name, and why.
struct Owner {
    // Compared with the whole path from the project root, so a moved or renamed file loses its
    // ownership.
    std::string_view file;
    std::vector<std::string_view> names;
    std::string_view why;
};

// One entry per file. A name counts as owned only when it appears in that file's own names list,
// so for NamedWatch::Issuer only the three listed headers are owners.
const std::vector<Owner>& owners() {
    static const auto* list = new std::vector<Owner>{
        {"shell/HomePoll.cpp",
         {"binnumber", "NODeviceID", "NOUseID"},
         "the home screen's poll: it stores the current watch's state and writes the watch and the "
         "requester its entries name"},
        {"shell/HomePoll.h", {kIssuer}, "the poll's refreshes name the watches of its reply's entries"},
        {"shell/CenterViewController.cpp",
         {"binnumber", "NODeviceID"},
         "the home screen shows the current watch and refreshes the watch its poll named"},
        {"shell/CenterViewController.h", {kIssuer}, "the home screen's commands name the current watch"},
        {"shell/AppDelegate.cpp",
         {"binnumber", "NODeviceID", "NOUseID"},
         "the push handler: the current watch, and the watch and requester of each push"},
        {"shell/CurrentWatchChange.cpp",
         {"binnumber"},
         "tells every view of the current watch that it changed"},
        {"shell/LeftViewController.cpp", {"binnumber"}, "the left menu shows the current watch"},
        {"shell/SideslipViewController.cpp", {"binnumber"}, "the root container's menus and its routes"},
        {"shell/ScreenRoutes.cpp", {"binnumber"}, "the routes make each screen for the current watch"},
        {"account/BabySelectViewController.cpp",
         {"binnumber"},
         "the watch chooser marks and makes the current watch"},
        {"account/LoginViewController.cpp", {"binnumber"}, "sign-in keeps or replaces the current watch"},
        {"account/WatchListImport.cpp", {"binnumber"}, "the watch-list import makes a listed watch current"},
        {"account/BindingCompletion.cpp",
         {"binnumber"},
         "the watch-list import after a binding keeps or replaces the current watch"},
        {"screenkit/ScreenWatch.h", {kIssuer}, "a screen's own watch, as its requests name it"},
    };
    return *list;
}

// True only when an owner entry has exactly this path and lists this name; a file with no entry
// owns nothing.
bool mayUse(std::string_view path, std::string_view name) {
    return std::ranges::any_of(owners(), [&](const Owner& owner) {
        return owner.file == path && std::ranges::find(owner.names, name) != owner.names.end();
    });
}

// The text with comments blanked out (line breaks kept), so that what the rule reads is code.
std::string withoutComments(std::string_view text) {
    std::string code(text);
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"' || c == '\'') {
            for (++i; i < code.size() && code[i] != c; ++i) {
                if (code[i] == '\\')
                    ++i;
            }
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '/') {
            // A line comment is blanked up to its line break, which is not blanked.
            for (; i < code.size() && code[i] != '\n'; ++i)
                code[i] = ' ';
        } else if (c == '/' && i + 1 < code.size() && code[i + 1] == '*') {
            // An unterminated block comment is blanked to the end of the text.
            const std::size_t end = code.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? code.size() : end + 2;
            for (; i < stop; ++i) {
                if (code[i] != '\n')
                    code[i] = ' ';
            }
            // Steps back one so the loop's ++i lands on the first character after the comment.
            --i;
        }
    }
    return code;
}

int lineAt(std::string_view text, std::size_t offset) {
    return 1 + static_cast<int>(
                   std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// A setting's key written as the first argument of set( or remove(: a write.
bool isWrite(std::string_view code, std::size_t keyOffset) {
    std::size_t end = keyOffset;
    // Skips whitespace back from the key's opening quote, so set( "binnumber", …) with a space
    // still counts as a write.
    while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1])))
        --end;
    const std::string_view before = code.substr(0, end);
    // For example, in settings.get("binnumber") the text before the key ends with get(, so it is a
    // read.
    return before.ends_with("set(") || before.ends_with("remove(");
}

} // namespace

bool coveredBySharedSettingsRule(std::string_view path) {
    const bool inFolder = std::ranges::any_of(
        kCoveredFolders, [&](std::string_view folder) { return path.starts_with(folder); });
    const bool inTests = std::ranges::any_of(
        kTestFolders, [&](std::string_view folder) { return path.find(folder) != std::string_view::npos; });
    // A file is covered only when it is in a screen folder and outside every test folder.
    return inFolder && !inTests;
}

std::vector<std::string> sharedSettingsViolations(std::string_view path, std::string_view text) {
    std::vector<std::string> found;
    const std::string code = withoutComments(text);
    for (const std::string_view key : kGuardedSettings) {
        // The quotes make only the whole literal match: "binnumber" is found, but a literal such
        // as "binnumbers" is not.
        const std::string quoted = "\"" + std::string(key) + "\"";
        // Restarting the search at at+1 finds every occurrence, and each one is reported on its
        // own.
        for (std::size_t at = code.find(quoted); at != std::string::npos; at = code.find(quoted, at + 1)) {
            if (!isWrite(code, at) && !mayUse(path, key))
                found.push_back(std::to_string(lineAt(code, at)) + ": reads the shared setting " + quoted +
                                ", which names whatever was written last: use the watch the screen was "
                                "opened for (ScreenWatch), or make the file an owner in "
                                "tools/layers/SharedWatchSettings.cpp");
        }
    }
    // Any occurrence in the remaining code counts, whatever surrounds it.
    for (std::size_t at = code.find(kIssuer); at != std::string::npos; at = code.find(kIssuer, at + 1)) {
        if (!mayUse(path, kIssuer))
            found.push_back(
                std::to_string(lineAt(code, at)) +
                ": issues the watch a request names: only ScreenWatch and the owners of the current "
                "watch may (tools/layers/SharedWatchSettings.cpp)");
    }
    // Reports are grouped by guarded name in table order, followed by the Issuer uses; they are
    // not sorted by line.
    return found;
}

} // namespace layers
