/*
 * Accepts local connections, keeps one Channel per socket in a map, and lets the run loop call
 * onReady for it. Reads collect the greeting line until takeGreeting accepts or closes the
 * channel; send queues payload lines on every channel with the token, and flush writes as far as
 * the socket allows, asking for writability only while bytes remain. closeChannel is the one place
 * a channel leaves the map, and the mutex covers the map for tokens().
 */
#include "simulator/PushChannelServer.h"

#include <cerrno>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <unistd.h>

namespace simulator {

namespace {
// Reads per readiness, so that a channel that never pauses cannot hold the service's loop.
constexpr int kReadsPerWakeUp = 16;
} // namespace

PushChannelServer::~PushChannelServer() {
    close();
}

bool PushChannelServer::listen(std::uint16_t port) {
    // Any earlier listener and its channels are closed first, so listening twice starts afresh.
    close();
    return listener_.listen(port);
}

void PushChannelServer::close() {
    listener_.close();
    // The fds are copied under the lock and closed after it is released, since closeChannel takes
    // the same non-recursive mutex.
    std::vector<int> open;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [fd, channel] : channels_)
            open.push_back(fd);
    }
    for (int fd : open)
        closeChannel(fd);
}

void PushChannelServer::accepted(int fd) {
    Channel channel;
    channel.fd = fd;
    channel.watch = core::RunLoop::current().watchFd(fd, core::RunLoop::Readable,
                                                     [this, fd](unsigned events) { onReady(fd, events); });
    std::lock_guard lock(mutex_);
    channels_.emplace(fd, std::move(channel));
}

void PushChannelServer::onReady(int fd, unsigned events) {
    const auto found = channels_.find(fd);
    if (found == channels_.end())
        return;
    Channel& channel = found->second;
    // After a failed flush the channel has been erased, so the reference must not be used for
    // reading.
    if ((events & core::RunLoop::Writable) && !flush(channel))
        return;
    if (events & core::RunLoop::Readable)
        readAvailable(channel);
}

bool PushChannelServer::readAvailable(Channel& channel) {
    char chunk[4096];
    for (int reads = 0; reads < kReadsPerWakeUp; ++reads) {
        const ssize_t got = ::read(channel.fd, chunk, sizeof chunk);
        if (got > 0) {
            if (channel.token)
                continue; // nothing a phone says after its greeting matters
            channel.greeting.append(chunk, static_cast<std::size_t>(got));
            if (!takeGreeting(channel))
                return false;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        closeChannel(channel.fd); // the phone closed its end, or the connection broke
        return false;
    }
    return true;
}

bool PushChannelServer::takeGreeting(Channel& channel) {
    const auto end = channel.greeting.find('\n');
    if (end == std::string::npos) {
        // With no newline yet, up to 1024 bytes are kept waiting; the 1025th byte closes the
        // channel.
        if (channel.greeting.size() <= maxGreetingLength)
            return true;
        closeChannel(channel.fd);
        return false;
    }
    std::string_view line = std::string_view(channel.greeting).substr(0, end);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const nlohmann::json greeting = nlohmann::json::parse(line, nullptr, false);
    const auto token = greeting.is_object() ? greeting.find("token") : greeting.end();
    // A newline found past 1024 bytes also closes the channel, as does a token that is empty, not
    // text, or longer than 256 bytes.
    if (end > maxGreetingLength || !greeting.is_object() || token == greeting.end() || !token->is_string() ||
        token->get_ref<const std::string&>().empty() ||
        token->get_ref<const std::string&>().size() > maxTokenLength) {
        closeChannel(channel.fd);
        return false;
    }
    std::lock_guard lock(mutex_);
    channel.token = token->get<std::string>();
    // Bytes after the newline are dropped with the buffer, which matches the rule that later input
    // is ignored.
    channel.greeting.clear();
    return true;
}

std::size_t PushChannelServer::send(const std::string& token, const std::string& line) {
    // Receivers are gathered first because closeChannel erases from the map, which would break a
    // loop over it.
    std::vector<int> receivers;
    for (const auto& [fd, channel] : channels_) {
        if (channel.token == token)
            receivers.push_back(fd);
    }
    std::size_t sent = 0;
    for (int fd : receivers) {
        Channel& channel = channels_.at(fd);
        // With 1048570 bytes pending, a 10-byte line needs 11 more and goes over the 1048576
        // bound.
        if (channel.pending.size() + line.size() + 1 > maxPendingBytes) {
            closeChannel(fd); // it stopped reading long ago
            continue;
        }
        channel.pending += line;
        channel.pending += '\n';
        // A line left queued after EAGAIN still counts as sent.
        if (flush(channel))
            ++sent;
    }
    return sent;
}

bool PushChannelServer::flush(Channel& channel) {
    while (!channel.pending.empty()) {
        const ssize_t wrote =
            ::send(channel.fd, channel.pending.data(), channel.pending.size(), MSG_NOSIGNAL);
        if (wrote > 0) {
            channel.pending.erase(0, static_cast<std::size_t>(wrote));
            continue;
        }
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            core::RunLoop::current().changeFdEvents(channel.watch,
                                                    core::RunLoop::Readable | core::RunLoop::Writable);
            return true;
        }
        closeChannel(channel.fd);
        return false;
    }
    // The channel goes back to readable only once drained, so a socket that is always writable
    // stops waking the loop.
    core::RunLoop::current().changeFdEvents(channel.watch, core::RunLoop::Readable);
    return true;
}

void PushChannelServer::closeChannel(int fd) {
    std::lock_guard lock(mutex_);
    const auto found = channels_.find(fd);
    if (found == channels_.end())
        return;
    core::RunLoop::current().unwatchFd(found->second.watch);
    ::close(fd);
    channels_.erase(found);
}

std::vector<std::string> PushChannelServer::tokens() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> greeted;
    for (const auto& [fd, channel] : channels_) {
        if (channel.token)
            greeted.push_back(*channel.token);
    }
    return greeted;
}

} // namespace simulator
