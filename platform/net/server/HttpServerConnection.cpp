#include "platform/net/server/HttpServerConnection.h"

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
        return "Status";
    }
}

bool isTokenCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

HttpServerConnection::HttpServerConnection(int fd, HttpServer& server) : fd_(fd), server_(server) {}

HttpServerConnection::~HttpServerConnection() {
    if (fd_ >= 0)
        ::close(fd_);
}

void HttpServerConnection::begin() {
    std::weak_ptr<HttpServerConnection> weak = weak_from_this();
    watch_ = core::RunLoop::current().watchFd(fd_, core::RunLoop::Readable, [weak](unsigned events) {
        if (auto connection = weak.lock()) // kept alive while it handles the event, even if it closes
            connection->onEvents(events);
    });
}

void HttpServerConnection::close() {
    if (fd_ < 0)
        return;
    core::RunLoop::current().unwatchFd(watch_);
    ::close(fd_);
    fd_ = -1;
    auto self = shared_from_this();
    server_.forget(this);
}

void HttpServerConnection::onEvents(unsigned events) {
    if ((events & core::RunLoop::Writable) && !output_.empty())
        flush();
    if (fd_ >= 0 && (events & core::RunLoop::Readable))
        readAvailable();
}

void HttpServerConnection::readAvailable() {
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::recv(fd_, buffer, sizeof buffer, 0);
        if (got > 0) {
            input_.append(buffer, static_cast<std::size_t>(got));
            // A client that floods us while its request is being answered is cut off.
            if (input_.size() > server_.limits().maxHeadBytes + server_.limits().maxBodyBytes) {
                close();
                return;
            }
            continue;
        }
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            close();
            return;
        }
        if (errno == EINTR)
            continue;
        break;
    }
    processInput();
}

void HttpServerConnection::processInput() {
    while (fd_ >= 0 && state_ != State::Answering) {
        if (state_ == State::ReadingHead && !takeHead())
            return;
        if (state_ != State::ReadingBody)
            return;
        if (input_.size() < bodyLength_)
            return;
        request_.body = input_.substr(0, bodyLength_);
        input_.erase(0, bodyLength_);
        state_ = State::Answering;
        server_.handle(std::make_shared<HttpExchange>(std::move(request_), weak_from_this()));
    }
}

bool HttpServerConnection::takeHead() {
    const std::size_t end = input_.find("\r\n\r\n");
    if (end == std::string::npos) {
        if (input_.size() > server_.limits().maxHeadBytes)
            refuse(431);
        return false;
    }
    if (end > server_.limits().maxHeadBytes) {
        refuse(431);
        return false;
    }
    const std::string head = input_.substr(0, end);
    input_.erase(0, end + 4);
    request_ = HttpRequest{};

    std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = std::string_view(head).substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t lastSpace = requestLine.rfind(' ');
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
    keepAlive_ = version == "HTTP/1.1";

    std::optional<std::size_t> contentLength;
    while (lineEnd != std::string::npos) {
        const std::size_t from = lineEnd + 2;
        lineEnd = head.find("\r\n", from);
        const std::string_view line = std::string_view(head).substr(
            from, lineEnd == std::string::npos ? std::string::npos : lineEnd - from);
        const std::size_t colon = line.find(':');
        const std::string_view name = line.substr(0, colon);
        if (colon == std::string_view::npos || name.empty() ||
            !std::all_of(name.begin(), name.end(), isTokenCharacter)) {
            refuse(400);
            return false;
        }
        const std::string_view value = trimmed(line.substr(colon + 1));
        if (equalsIgnoringCase(name, "Content-Length")) {
            std::size_t length = 0;
            const auto parsed = std::from_chars(value.data(), value.data() + value.size(), length);
            if (value.empty() || parsed.ec != std::errc() || parsed.ptr != value.data() + value.size() ||
                (contentLength && *contentLength != length)) {
                refuse(400);
                return false;
            }
            contentLength = length;
        } else if (equalsIgnoringCase(name, "Transfer-Encoding")) {
            refuse(501);
            return false;
        } else if (equalsIgnoringCase(name, "Connection") && equalsIgnoringCase(value, "close")) {
            keepAlive_ = false;
        }
        request_.headers.push_back({std::string(name), std::string(value)});
    }
    if (!contentLength && request_.method == "POST") {
        refuse(411);
        return false;
    }
    bodyLength_ = contentLength.value_or(0);
    if (bodyLength_ > server_.limits().maxBodyBytes) {
        refuse(413);
        return false;
    }
    state_ = State::ReadingBody;
    return true;
}

void HttpServerConnection::refuse(int status) {
    state_ = State::Answering;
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
    if (!keepAlive_)
        text += "Connection: close\r\n";
    text += "\r\n";
    text += response.body;
    write(std::move(text), !keepAlive_);
}

void HttpServerConnection::sendRaw(std::string bytes, bool thenClose) {
    holdAfterOutput_ = !thenClose;
    write(std::move(bytes), thenClose);
}

void HttpServerConnection::write(std::string bytes, bool closeAfter) {
    output_ += bytes;
    closeAfterOutput_ = closeAfterOutput_ || closeAfter;
    flush();
}

void HttpServerConnection::flush() {
    while (!output_.empty()) {
        const ssize_t sent = ::send(fd_, output_.data(), output_.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            output_.erase(0, static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            core::RunLoop::current().changeFdEvents(watch_,
                                                    core::RunLoop::Readable | core::RunLoop::Writable);
            return;
        }
        close();
        return;
    }
    core::RunLoop::current().changeFdEvents(watch_, core::RunLoop::Readable);
    if (closeAfterOutput_) {
        close();
        return;
    }
    if (holdAfterOutput_)
        return;
    state_ = State::ReadingHead;
    processInput();
}

} // namespace net
