/*
 * Runs one client connection as a state machine on the run loop. readAvailable() drains the socket
 * into input_, and processInput() parses a head with takeHead(), waits for bodyLength_ body bytes,
 * then hands an HttpExchange to the server's handler in state Answering. respond() or sendRaw()
 * queue bytes into output_ and flush(); once the output drains, a kept-alive connection returns to
 * ReadingHead and parses any buffered input from a posted task. Refusals, raw writes and abandoned
 * exchanges move to Holding, where nothing more is parsed. A single idle timer, rescheduled
 * lazily, closes the connection once waitingForPeer_ has lasted idleTimeout.
 */
#include "platform/net/server/HttpServerConnection.h"

#include "platform/core/Timer.h"
#include "platform/net/server/HttpExchange.h"
#include "platform/net/server/HttpServer.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <sys/socket.h>
#include <unistd.h>

namespace net {
namespace {

const char* reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    default:
        // Unlisted codes still get a non-empty reason phrase, e.g. 204 writes "HTTP/1.1 204
        // Status".
        return "Status";
    }
}

// Used for method and header names; the cast keeps std::isalnum defined for bytes above 127.
bool isTokenCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Only spaces and tabs are stripped, which is what header values are trimmed of.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Whether the only NUL, CR and LF bytes of a head are its lines' CRLF ends. A recipient must refuse
// or replace those bytes within a field; they are refused, so that no request is read with a NUL
// or a line break inside its target or a field.
bool hasOnlyLineEndsAsControls(std::string_view head) {
    for (std::size_t at = 0; at < head.size(); ++at) {
        const auto c = static_cast<unsigned char>(head[at]);
        if (c > '\r')
            continue; // NUL, LF and CR all lie below
        // A CR counts only when an LF follows it: "a\rb" fails here.
        if (c == '\0' || c == '\n' || (c == '\r' && head.substr(at, 2) != "\r\n"))
            return false;
        if (c == '\r')
            ++at; // past its LF
    }
    return true;
}

// The four-iterator std::equal also compares lengths, so "Content-Length" does not match
// "Content-Lengths".
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

HttpServerConnection::HttpServerConnection(int fd, HttpServer& server) : fd_(fd), server_(server) {}

// Covers a connection destroyed without close(): the timer is stopped and the descriptor released.
HttpServerConnection::~HttpServerConnection() {
    if (idleTimer_)
        idleTimer_->invalidate();
    if (fd_ >= 0)
        ::close(fd_);
}

void HttpServerConnection::begin() {
    // The object must already be owned by a shared_ptr (HttpServer::accepted makes it so), or
    // weak_from_this() is empty; the watch keeps only a weak pointer, so the loop never keeps a
    // dropped connection alive.
    std::weak_ptr<HttpServerConnection> weak = weak_from_this();
    watch_ = core::RunLoop::current().watchFd(fd_, core::RunLoop::Readable, [weak](unsigned events) {
        if (auto connection = weak.lock()) // kept alive while it handles the event, even if it closes
            connection->onEvents(events);
    });
    watchedEvents_ = core::RunLoop::Readable;
    // The idle clock starts at accept, so a client that connects and sends nothing is closed after
    // idleTimeout.
    waitForPeerFrom(core::monotonicNow());
}

void HttpServerConnection::close() {
    if (fd_ < 0)
        return;
    if (idleTimer_) {
        idleTimer_->invalidate();
        idleTimer_.reset();
    }
    core::RunLoop::current().unwatchFd(watch_);
    ::close(fd_);
    fd_ = -1;
    // self holds a reference until this method returns, so erasing the server's entry in forget()
    // cannot destroy the connection while it is still running.
    auto self = shared_from_this();
    server_.forget(this);
}

void HttpServerConnection::watchFor(unsigned events) {
    // Skips the run-loop call when the mask is unchanged, as flush() asks for the same mask after
    // every write.
    if (events == watchedEvents_)
        return;
    watchedEvents_ = events;
    core::RunLoop::current().changeFdEvents(watch_, events);
}

void HttpServerConnection::onEvents(unsigned events) {
    // Writes go first; the fd_ check is needed because a failed flush() closes the connection.
    if ((events & core::RunLoop::Writable) && written_ < output_.size())
        flush();
    if (fd_ >= 0 && (events & core::RunLoop::Readable))
        readAvailable();
}

void HttpServerConnection::consume(std::size_t bytes) {
    consumed_ += bytes;
    // Once everything is taken the buffer is emptied, so a connection that reads and answers in
    // step never grows input_.
    if (consumed_ == input_.size()) {
        input_.clear();
        consumed_ = 0;
    }
}

void HttpServerConnection::readAvailable() {
    if (peerDoneSending_) { // no longer read: only a hang-up or an error is reported now
        close();
        return;
    }
    // With the default limits this is 64 KiB of head plus 64 MiB of body held unread.
    const std::size_t maxBuffered = server_.limits().maxHeadBytes + server_.limits().maxBodyBytes;
    char buffer[64 * 1024];
    // Reads until the socket would block, reaches end of stream or fails, then processes
    // everything gathered at once.
    for (;;) {
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got > 0) {
            if (state_ == State::ReadingHead && unread().empty())
                waitForPeerFrom(core::monotonicNow()); // a request begins: it has the time-out to arrive
            // Taken input is dropped once it is half the buffer, so each byte is moved at most once.
            if (consumed_ > 0 && consumed_ >= input_.size() / 2) {
                input_.erase(0, consumed_);
                consumed_ = 0;
            }
            input_.append(buffer, static_cast<std::size_t>(got));
            // A client that floods us while its request is being answered is cut off.
            if (unread().size() > maxBuffered) {
                close();
                return;
            }
            continue;
        }
        if (got == 0) {
            // End of stream: nothing more will arrive, but requests already buffered are still
            // answered.
            peerDoneSending_ = true;
            // Without this, the next readable report would reach the peerDoneSending_ check above
            // and close before pending answers are written.
            watchFor(watchedEvents_ & ~unsigned{core::RunLoop::Readable});
            break;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        close();
        return;
    }
    processInput();
}

void HttpServerConnection::processInput() {
    // Answering and Holding leave buffered input untouched until the reply is flushed.
    if (fd_ < 0 || (state_ != State::ReadingHead && state_ != State::ReadingBody))
        return;
    if (state_ == State::ReadingHead && !takeHead()) {
        if (fd_ >= 0 && state_ == State::ReadingHead && peerDoneSending_)
            close(); // what is left can never become a request
        return;
    }
    if (state_ != State::ReadingBody)
        return; // refused
    // Waits for the whole body; a finished peer with a short body can never complete it.
    if (unread().size() < bodyLength_) {
        if (peerDoneSending_)
            close();
        return;
    }
    // Exactly bodyLength_ bytes are taken; any further bytes stay buffered as the next pipelined
    // request.
    request_.body.assign(unread().substr(0, bodyLength_));
    consume(bodyLength_);
    state_ = State::Answering;
    // While the handler has the request the server is the one that is late, so the idle time-out
    // is off.
    stopWaitingForPeer();
    auto exchange = std::make_shared<HttpExchange>(std::move(request_), weak_from_this());
    // request_ was moved from, so it is reset to a known empty state.
    request_ = HttpRequest{};
    server_.handle(std::move(exchange));
}

void HttpServerConnection::processInputLater() {
    // Holds only a weak pointer, so a connection closed before the task runs is skipped.
    core::RunLoop::current().post([weak = weak_from_this()] {
        if (auto connection = weak.lock())
            connection->processInput();
    });
}

bool HttpServerConnection::takeHead() {
    const std::string_view pending = unread();
    // Resumes where the last search stopped, less what could be the start of the terminator.
    const std::size_t end = pending.find("\r\n\r\n", headScanned_ > 3 ? headScanned_ - 3 : 0);
    if (end == std::string_view::npos) {
        headScanned_ = pending.size();
        // The head is refused as soon as it outgrows the limit without an end, not when the end
        // finally comes.
        if (pending.size() > server_.limits().maxHeadBytes)
            refuse(431);
        return false;
    }
    headScanned_ = 0;
    if (end > server_.limits().maxHeadBytes) {
        refuse(431);
        return false;
    }
    // Copied, because consume() may clear input_ and leave pending dangling.
    const std::string head(pending.substr(0, end));
    consume(end + 4);
    request_ = HttpRequest{};
    if (!hasOnlyLineEndsAsControls(head)) {
        refuse(400);
        return false;
    }

    std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = std::string_view(head).substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t lastSpace = requestLine.rfind(' ');
    // The target lies between the first and last space, so "GET /" with one space is refused,
    // while "GET /a b HTTP/1.1" yields the target "/a b".
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace) {
        refuse(400);
        return false;
    }
    request_.method = std::string(requestLine.substr(0, firstSpace));
    request_.url = std::string(requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1));
    const std::string_view version = requestLine.substr(lastSpace + 1);
    if (request_.method.empty() ||
        !std::all_of(request_.method.begin(), request_.method.end(), isTokenCharacter) ||
        request_.url.empty() || (version != "HTTP/1.1" && version != "HTTP/1.0")) {
        refuse(400);
        return false;
    }
    // HTTP/1.1 keeps the connection by default and HTTP/1.0 closes it; only "Connection: close"
    // changes this below.
    keepAlive_ = version == "HTTP/1.1";

    std::optional<std::size_t> contentLength;
    // A head with only its request line leaves lineEnd at npos and skips the loop; the last header
    // line has no CRLF of its own, since the head excludes its terminator.
    while (lineEnd != std::string::npos) {
        const std::size_t from = lineEnd + 2;
        lineEnd = head.find("\r\n", from);
        const std::string_view line = std::string_view(head).substr(
            from, lineEnd == std::string::npos ? std::string::npos : lineEnd - from);
        const std::size_t colon = line.find(':');
        const std::string_view name = line.substr(0, colon);
        // Refuses lines without a colon and lines such as ": x" with an empty name.
        if (colon == std::string_view::npos || name.empty() ||
            !std::all_of(name.begin(), name.end(), isTokenCharacter)) {
            refuse(400);
            return false;
        }
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Content-Length")) {
            std::size_t length = 0;
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), length);
            // "1x" parses 1 but stops short of the end, and an out-of-range number sets ec; a
            // repeated Content-Length is accepted only with the same value.
            if (value.empty() || parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() ||
                (contentLength && *contentLength != length)) {
                refuse(400);
                return false;
            }
            contentLength = length;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            // Any Transfer-Encoding value, not just chunked, is refused.
            refuse(501);
            return false;
        } else if (equalsIgnoringCase(name, "Connection") && equalsIgnoringCase(value, "close")) {
            keepAlive_ = false;
        }
        // Headers are kept in arrival order with trimmed values, which is what sameRequest()
        // compares.
        request_.headers.push_back({std::string(name), std::string(value)});
    }
    // Only POST must state a length; other methods without one have an empty body.
    if (!contentLength && request_.method == "POST") {
        refuse(411);
        return false;
    }
    bodyLength_ = contentLength.value_or(0);
    // E.g. "Content-Length: 99999999999" parses but exceeds 64 MiB, so it is refused before any
    // body is awaited.
    if (bodyLength_ > server_.limits().maxBodyBytes) {
        refuse(413);
        return false;
    }
    state_ = State::ReadingBody;
    return true;
}

void HttpServerConnection::refuse(int status) {
    // Holding stops further parsing, and the refusal closes the connection once written.
    state_ = State::Holding;
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    write(std::move(text), true);
}

void HttpServerConnection::respond(const HttpResponse& response) {
    std::string text =
        "HTTP/1.1 " + std::to_string(response.status) + " " + reasonPhrase(response.status) + "\r\n";
    for (const HttpHeader& header : response.headers)
        text += header.name + ": " + header.value + "\r\n";
    if (!findHeader(response.headers, "Content-Length"))
        text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    // Without keep-alive the reply says so, and write() closes after sending it.
    if (!keepAlive_)
        text += "Connection: close\r\n";
    text += "\r\n";
    text += response.body;
    write(std::move(text), !keepAlive_);
}

void HttpServerConnection::sendRaw(std::string bytes, bool thenClose) {
    // Holding, so no later request on this connection is parsed after raw bytes.
    state_ = State::Holding;
    write(std::move(bytes), thenClose);
}

void HttpServerConnection::abandon() {
    // Only an exchange that still holds the request can be abandoned; after an answer or a close
    // there is nothing to give up.
    if (fd_ < 0 || state_ != State::Answering)
        return;
    state_ = State::Holding;
    if (peerDoneSending_)
        close(); // the client has sent everything and nothing will answer it
}

void HttpServerConnection::write(std::string bytes, bool closeAfter) {
    if (output_.empty())
        output_ = std::move(bytes);
    else
        output_ += bytes;
    // Sticky: once any queued write asks to close, the connection closes after everything queued
    // has gone.
    closeAfterOutput_ = closeAfterOutput_ || closeAfter;
    flush();
}

void HttpServerConnection::flush() {
    // Readable stays watched only while the peer may still send.
    const unsigned reading = peerDoneSending_ ? 0u : unsigned{core::RunLoop::Readable};
    while (written_ < output_.size()) {
        const ssize_t sent = ::send(fd_, output_.data() + written_, output_.size() - written_, MSG_NOSIGNAL);
        if (sent > 0) {
            written_ += static_cast<std::size_t>(sent);
            // Each accepted chunk restarts the idle wait, so a slow reader is closed only after
            // idleTimeout with no progress.
            waitForPeerFrom(core::monotonicNow()); // the client is taking the answer
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // Writable is watched so onEvents() resumes the flush when the socket drains.
            watchFor(reading | core::RunLoop::Writable);
            return;
        }
        // Any other failure, or a send of zero bytes, ends the connection.
        close();
        return;
    }
    output_.clear();
    written_ = 0;
    watchFor(reading);
    if (closeAfterOutput_) {
        close();
        return;
    }
    if (state_ != State::Answering) {
        stopWaitingForPeer(); // holding: the connection stays as it is until the client goes
        return;
    }
    // Back to reading, with a fresh wait for the next request measured from this answer.
    state_ = State::ReadingHead;
    waitForPeerFrom(core::monotonicNow());
    // The next request is handled from the loop, never from inside this reply: the handler that
    // answered may still be running, holding what the next one needs.
    processInputLater();
}

// Only one timer runs at a time. A pending timer is left alone and only waitingSince_ moves; e.g.
// with a 60 s time-out, a wait started at 0 and restarted at 20 lets the timer fire at 60, where
// checkIdle() finds 20 s left and schedules again.
void HttpServerConnection::waitForPeerFrom(core::MonoTime since) {
    waitingForPeer_ = true;
    waitingSince_ = since;
    if (idleTimer_)
        return; // when it fires it looks again
    std::weak_ptr<HttpServerConnection> weak = weak_from_this();
    idleTimer_ = core::Timer::scheduledTimer(
        since + server_.limits().idleTimeout - core::monotonicNow(), false, [weak](core::Timer&) {
            if (auto connection = weak.lock())
                connection->checkIdle();
        });
}

void HttpServerConnection::checkIdle() {
    // The timer has fired, so it is dropped first, which lets waitForPeerFrom() create a new one.
    idleTimer_.reset();
    if (fd_ < 0 || !waitingForPeer_)
        return;
    if (core::monotonicNow() >= waitingSince_ + server_.limits().idleTimeout) {
        close();
        return;
    }
    waitForPeerFrom(waitingSince_);
}

} // namespace net
