/*
 * Merges fetches by server path: the first fetch for a path starts one transfer, later ones only
 * queue their completion, and when the transfer ends every queued completion gets the same bytes
 * or the same nothing.
 */
#include "messages/ChatFileFetcher.h"

#include "platform/net/ImageDownload.h"
#include "service/IFile.h"

ChatFileFetcher::ChatFileFetcher() : pending_(std::make_shared<std::map<std::string, Pending>>()) {}

ChatFileFetcher::~ChatFileFetcher() {
    for (auto& [path, pending] : *pending_) {
        if (pending.download)
            pending.download->cancel();
    }
}

void ChatFileFetcher::fetch(const std::string& serverPath, Completion completion) {
    auto& pending = (*pending_)[serverPath];
    pending.completions.push_back(std::move(completion));
    if (pending.download)
        return;
    // Held weakly, so a callback that lands after the fetcher is destroyed finds no map and
    // returns without touching anything.
    std::weak_ptr<std::map<std::string, Pending>> weakPending = pending_;
    pending.download = net::ImageDownload::start(
        IFile::amrUrl(serverPath), IFile::kMaxAMRBytes,
        [weakPending, serverPath](std::optional<std::string> body, const std::string&) {
            const auto all = weakPending.lock();
            if (!all)
                return;
            const auto found = all->find(serverPath);
            if (found == all->end())
                return;
            // The entry is taken out and erased before any completion runs, so a completion that
            // fetches this path again starts a new transfer.
            const std::vector<Completion> completions = std::move(found->second.completions);
            all->erase(found);
            for (const Completion& done : completions)
                done(body);
        });
}
