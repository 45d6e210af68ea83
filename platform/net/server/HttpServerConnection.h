#pragma once

#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/net/HttpRequest.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace core {
class Timer;
}

namespace net {

class HttpServer;

// One accepted client of an HttpServer: reads requests, hands each to the server's handler and
// writes the answers, on the server's run loop. Reading a request costs about its size: the input is
// consumed from an offset and the end of the head is searched for once over each byte.
class HttpServerConnection : public std::enable_shared_from_this<HttpServerConnection> {
public:
    HttpServerConnection(int fd, HttpServer& server);
    ~HttpServerConnection();
    HttpServerConnection(const HttpServerConnection&) = delete;
    HttpServerConnection& operator=(const HttpServerConnection&) = delete;

    void begin();
    void respond(const HttpResponse& response);
    void sendRaw(std::string bytes, bool thenClose);
    // The exchange of the request being answered was dropped unanswered: nothing more will be
    // written, and a client that has sent all it will send is let go.
    void abandon();
    void close();
    bool isOpen() const { return fd_ >= 0; }

private:
    enum class State {
        ReadingHead,
        ReadingBody,
        Answering, // the handler has the request
        Holding,   // nothing more will be answered: raw bytes were written, or the exchange was dropped
    };

    void onEvents(unsigned events);
    void readAvailable();
    void processInput();
    void processInputLater();
    bool takeHead();
    void refuse(int status);
    void write(std::string bytes, bool closeAfter);
    void flush();
    void watchFor(unsigned events);

    std::string_view unread() const { return std::string_view(input_).substr(consumed_); }
    void consume(std::size_t bytes);

    // The idle time-out: the connection waits on its peer from an instant, or does not.
    void waitForPeerFrom(core::MonoTime since);
    void stopWaitingForPeer() { waitingForPeer_ = false; }
    void checkIdle();

    int fd_;
    HttpServer& server_;
    core::RunLoop::WatchId watch_ = 0;
    unsigned watchedEvents_ = 0;
    State state_ = State::ReadingHead;
    std::string input_;
    std::size_t consumed_ = 0;    // input_ before this has been taken
    std::size_t headScanned_ = 0; // bytes of unread() already searched for the head's end
    std::string output_;
    std::size_t written_ = 0; // output_ before this has been sent
    bool closeAfterOutput_ = false;
    bool keepAlive_ = true;
    bool peerDoneSending_ = false; // end of stream read: answer what arrived, then close
    std::size_t bodyLength_ = 0;
    HttpRequest request_;

    bool waitingForPeer_ = false;
    core::MonoTime waitingSince_{};
    std::shared_ptr<core::Timer> idleTimer_;
};

} // namespace net
