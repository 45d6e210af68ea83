#pragma once

#include "platform/net/HttpRequest.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace net {

class HttpConnection;
struct Transfer;

// The one thread that drives libcurl's multi interface for every connection of the process. Curl
// keeps its own (real-time) timers here; each event is posted to the run loop of the connection that
// it belongs to. Created on first use and never destroyed, so that no exit path joins a thread that
// is inside curl.
class NetworkThread {
public:
    static NetworkThread& shared();

    // Prepares the transfer on the calling thread; nothing when curl refuses the request.
    std::shared_ptr<Transfer> prepare(const HttpRequest& request, std::shared_ptr<HttpConnection> connection);
    // Hands a prepared transfer to the network thread; answers its id.
    std::uint64_t start(std::shared_ptr<Transfer> transfer);
    // Removes the transfer if it still runs; it then posts nothing more.
    void cancel(std::uint64_t transferId);

private:
    struct Command {
        std::shared_ptr<Transfer> add; // null: cancel
        std::uint64_t cancelId = 0;
    };

    NetworkThread();
    void run();
    void runCommands();
    void collectFinished();

    void* multi_; // CURLM
    std::mutex mutex_;
    std::vector<Command> commands_;
    std::uint64_t nextId_ = 1;
    std::map<std::uint64_t, std::shared_ptr<Transfer>> running_; // network thread only
    std::thread thread_;
};

} // namespace net
