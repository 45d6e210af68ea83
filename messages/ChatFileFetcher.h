#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace net {
class ImageDownload;
}

// The chat's reads from the file server ("/IFile/GetAMR"): a voice file or a text body by server
// path, fetched as bytes (bounded, IFile::kMaxAMRBytes) without blocking the main thread, one
// transfer per path at a time. Each completion runs later on the main loop with the bytes, or
// nothing when the file could not be had. Main thread only; destroying it stops every transfer and
// drops their completions.
class ChatFileFetcher {
public:
    using Completion = std::function<void(const std::optional<std::string>& bytes)>;

    ChatFileFetcher();
    ~ChatFileFetcher();
    ChatFileFetcher(const ChatFileFetcher&) = delete;
    ChatFileFetcher& operator=(const ChatFileFetcher&) = delete;

    void fetch(const std::string& serverPath, Completion completion);

private:
    struct Pending {
        std::shared_ptr<net::ImageDownload> download;
        std::vector<Completion> completions;
    };
    std::shared_ptr<std::map<std::string, Pending>> pending_;
};
