#pragma once

#include "platform/core/RunLoop.h"
#include "platform/net/HttpRequest.h"

#include <memory>
#include <optional>
#include <string>

namespace net {

class HttpServer;

// One accepted client of an HttpServer: reads requests, hands each to the server's handler and
// writes the answers, on the server's run loop.
class HttpServerConnection : public std::enable_shared_from_this<HttpServerConnection> {
public:
    HttpServerConnection(int fd, HttpServer& server);
    ~HttpServerConnection();
    HttpServerConnection(const HttpServerConnection&) = delete;
    HttpServerConnection& operator=(const HttpServerConnection&) = delete;

    void begin();
    void respond(const HttpResponse& response);
    void sendRaw(std::string bytes, bool thenClose);
    void close();
    bool isOpen() const { return fd_ >= 0; }

private:
    enum class State { ReadingHead, ReadingBody, Answering };

    void onEvents(unsigned events);
    void readAvailable();
    void processInput();
    bool takeHead();
    void refuse(int status);
    void write(std::string bytes, bool closeAfter);
    void flush();

    int fd_;
    HttpServer& server_;
    core::RunLoop::WatchId watch_ = 0;
    State state_ = State::ReadingHead;
    std::string input_;
    std::string output_;
    bool closeAfterOutput_ = false;
    bool holdAfterOutput_ = false; // raw bytes written, nothing more will follow
    bool keepAlive_ = true;
    std::size_t bodyLength_ = 0;
    HttpRequest request_;
};

} // namespace net
