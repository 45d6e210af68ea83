#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Where the chat keeps what it fetched for a message, named after the message's server path
// "d/f" (n is f up to its first "."), in the documents folder D:
//   fetched  D/d-f      the fetched AMR voice or text body
//   decoded  D/d-n.wav  the voice decoded to WAV; its existence marks a received voice as heard
//   textMark D/d-n.txt  a received text counts as seen once this exists
// A path of any other shape (empty, one part or more than two, a part that is "." or "..", or any
// character beyond letters, digits and "_" in d, and letters, digits, "_", "-" and at most one
// "." in f) is named by its digest instead, "q-<md5 of the path>" with f's ending kept, so that no
// name leaves D and no two paths share a file.
struct VoiceCachePath {
    std::filesystem::path fetched;
    std::filesystem::path decoded;
    std::filesystem::path textMark;

    static VoiceCachePath forPath(const std::filesystem::path& documents, std::string_view serverPath);
};
