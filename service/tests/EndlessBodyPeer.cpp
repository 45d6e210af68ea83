/*
 * Serves one loopback client from a thread of its own. The constructor's start function builds the
 * Connection on that thread, listens on a free port and publishes the port. The Connection accepts
 * a single client, reads until the request head ends, sends kHead, and then either floods on every
 * writable turn or sends one byte per timer tick. Counters live on the peer as atomics so other
 * threads can read them. Teardown is posted back to the peer's loop, so the Connection is
 * unwatched and closed on the thread that owns it.
 */
#include "service/tests/EndlessBodyPeer.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/net/server/LoopbackListener.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace service::testing {

namespace {
constexpr const char* kHead = "HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n";
constexpr std::size_t kFloodPiece = 256 * 1024;
} // namespace

struct EndlessBodyPeer::Connection {
    explicit Connection(EndlessBodyPeer& owner) : peer(owner) {}
    ~Connection() { end(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    EndlessBodyPeer& peer;
    net::LoopbackListener listener{[this](int accepted) { started(accepted); }};
    int fd = -1;
    core::RunLoop::WatchId watch = 0;
    std::string request;
    std::shared_ptr<core::Timer> trickle;

    void started(int accepted) {
        if (fd >= 0) {
            ::close(accepted); // one client is enough
            return;
        }
        fd = accepted;
        // Only Readable is watched at first; Writable is added once the head has gone out in Flood
        // pace.
        watch = core::RunLoop::current().watchFd(fd, core::RunLoop::Readable, [this](unsigned events) {
            if (events & core::RunLoop::Writable)
                flood();
            if (events & core::RunLoop::Readable)
                read();
        });
    }

    void read() {
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // A recv of 0 means the client closed; any error but EAGAIN counts as hanging up too.
        if (got == 0 || (got < 0 && errno != EAGAIN)) {
            hangUp();
            return;
        }
        // After the answer, further request bytes are read and dropped; EAGAIN just waits for the
        // next turn.
        if (got < 0 || peer.answered_)
            return;
        request.append(buffer, static_cast<std::size_t>(got));
        // Only the blank line ending the head is awaited; any request body is not.
        if (request.find("\r\n\r\n") == std::string::npos)
            return;
        send(kHead);
        peer.answered_ = true;
        if (peer.pace_ == Pace::Flood) {
            core::RunLoop::current().changeFdEvents(watch, core::RunLoop::Readable | core::RunLoop::Writable);
        } else {
            trickle = core::Timer::scheduledTimer(peer.interval_, true, [this](core::Timer&) { send("x"); });
        }
    }

    void flood() {
        // A partial write ends the loop until the next writable turn and drops the unsent rest,
        // which is harmless since every byte is 'x'. fd is checked again because send may have
        // hung up.
        static const std::string piece(kFloodPiece, 'x');
        while (fd >= 0 && send(piece)) {
        }
    }

    // Answers whether all of it went; a full socket only waits for the next turn.
    bool send(std::string_view bytes) {
        // MSG_NOSIGNAL turns a closed client into an error return instead of SIGPIPE.
        const ssize_t wrote = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (wrote < 0) {
            if (errno != EAGAIN)
                hangUp();
            return false;
        }
        // Partial writes count too, so bytesSent is what the socket took.
        peer.sent_ += static_cast<std::size_t>(wrote);
        return static_cast<std::size_t>(wrote) == bytes.size();
    }

    void hangUp() {
        peer.hungUp_ = true;
        end();
    }

    // Safe to call twice: the destructor calls it again after hangUp, and the fd check makes that
    // a no-op. The timer is stopped first so no send reaches a closed fd.
    void end() {
        if (trickle) {
            trickle->invalidate();
            trickle.reset();
        }
        if (fd < 0)
            return;
        // Unwatched before closing so the loop never polls a closed or reused descriptor.
        core::RunLoop::current().unwatchFd(watch);
        ::close(fd);
        fd = -1;
    }
};

EndlessBodyPeer::EndlessBodyPeer(Pace pace, core::Duration interval)
    : pace_(pace), interval_(interval), thread_(
                                            "endless-peer",
                                            [this] {
                                                connection_ = std::make_shared<Connection>(*this);
                                                connection_->listener.listen(0);
                                                port_ = connection_->listener.port();
                                            },
                                            core::Thread::Lifetime::UntilStopped) {}

EndlessBodyPeer::~EndlessBodyPeer() {
    // Destroying the Connection on its own loop keeps its unwatch and close on that thread; the
    // loop is stopped only afterwards, then joined.
    thread_.loop().post([this] {
        connection_.reset();
        core::RunLoop::current().stop();
    });
    thread_.join();
}

std::string EndlessBodyPeer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/Client";
}

} // namespace service::testing
