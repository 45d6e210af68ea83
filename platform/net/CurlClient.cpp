#include "platform/net/CurlClient.h"

#include "platform/core/RunLoop.h"
#include "platform/net/CurlLoopDriver.h"
#include "platform/net/CurlTransfer.h"

#include <algorithm>
#include <cassert>
#include <sys/timerfd.h>
#include <unistd.h>

namespace net {
namespace {

// Called only by a client that found libcurl (see shared()).
const CurlLibrary& curl() {
    return *CurlLibrary::load();
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* opaque) {
    auto* transfer = static_cast<Transfer*>(opaque);
    if (transfer->connection)
        transfer->headerLine(std::string_view(data, size * count));
    return size * count;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* opaque) {
    auto* transfer = static_cast<Transfer*>(opaque);
    if (transfer->connection && !transfer->bodyPiece(std::string_view(data, size * count)))
        return CURL_WRITEFUNC_PAUSE;
    return size * count; // a piece for a transfer that has ended is dropped
}

// Called before the request goes out on a connection, fresh or reused. Curl holds the body and
// sends a small one with the head in one write; it can rewind it, so when a reused connection closes
// without a reply it would send the request again on another one, though the peer may have read it
// and acted on it (a contact added twice). A second sending is refused: the request fails instead.
int onPrerequest(void* opaque, char*, char*, int, int) {
    auto* transfer = static_cast<Transfer*>(opaque);
    return ++transfer->sendings == 1 ? CURL_PREREQFUNC_OK : CURL_PREREQFUNC_ABORT;
}

int onProgress(void* opaque, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* transfer = static_cast<Transfer*>(opaque);
    if (transfer->connection)
        transfer->uploadProgress(uploaded);
    return 0;
}

// What stays the same for every request on a handle.
bool configure(Transfer& transfer) {
    CURL* easy = transfer.easy;
    if (easy == nullptr)
        return false;
    bool ok = curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    ok = ok && curl().easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1) == CURLE_OK;
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(easy, CURLOPT_BUFFERSIZE, CurlClient::kReceiveBufferBytes);
    curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curl().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Without it a request could be sent twice: no handle is made.
    ok = ok && curl().easy_setopt(easy, CURLOPT_PREREQFUNCTION, &onPrerequest) == CURLE_OK;
    curl().easy_setopt(easy, CURLOPT_PREREQDATA, &transfer);
    curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl().easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl().easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    return ok;
}

} // namespace

CurlClient::Lock::Lock(CurlClient& client, CurlLoopDriver& driver) : client_(client), driver_(driver) {
    lock();
}

void CurlClient::Lock::lock() {
    client_.mutex_.lock();
    client_.acting_ = &driver_;
    held_ = true;
}

void CurlClient::Lock::unlock() {
    if (!held_)
        return;
    held_ = false;
    client_.acting_ = nullptr;
    client_.mutex_.unlock();
}

CurlClient* CurlClient::shared() {
    static CurlClient* const client = CurlLibrary::load() ? new CurlClient() : nullptr;
    return client;
}

CurlClient::CurlClient() {
    curl().global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl().multi_init();
    assert(multi_ != nullptr);
    curl().multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &onSocket);
    curl().multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl().multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &onTimer);
    curl().multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    curl().multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kKeptConnections);
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    assert(timerFd_ >= 0);
}

std::unique_ptr<Transfer> CurlClient::takeHandle(CurlLoopDriver& owner) {
    std::unique_ptr<Transfer> transfer;
    if (!idle_.empty()) {
        transfer = std::move(idle_.back());
        idle_.pop_back();
    } else {
        transfer = std::make_unique<Transfer>();
        if (!configure(*transfer))
            return nullptr;
    }
    transfer->driver = &owner;
    return transfer;
}

void CurlClient::keepHandle(std::unique_ptr<Transfer> transfer) {
    if (idle_.size() >= kKeptHandles)
        return;
    transfer->reset();
    idle_.push_back(std::move(transfer));
}

bool CurlClient::isUsableUrl(const std::string& url) {
    // A client posts to one endpoint again and again: it is checked once.
    if (!url.empty() && url == lastUsableUrl_)
        return true;
    CURLU* parsed = curl().url();
    bool usable = curl().url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    usable = usable && curl().url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
             curl().url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host[0] != '\0' &&
             (std::string_view(scheme) == "http" || std::string_view(scheme) == "https");
    curl().free(scheme);
    curl().free(host);
    curl().url_cleanup(parsed);
    if (usable)
        lastUsableUrl_ = url;
    return usable;
}

bool CurlClient::takeTimerExpiry() {
    std::uint64_t expirations = 0;
    // Every watching loop wakes; the one whose read takes the expiry acts on it.
    if (::read(timerFd_, &expirations, sizeof expirations) != sizeof expirations)
        return false;
    timerArmed_ = false;
    return true;
}

void CurlClient::forget(const CurlLoopDriver& driver) {
    for (auto& [fd, socket] : sockets_) {
        if (socket.owner == &driver)
            socket.owner = nullptr;
    }
}

int CurlClient::onSocket(CURL* easy, curl_socket_t fd, int what, void* client, void*) {
    static_cast<CurlClient*>(client)->socketWanted(easy, fd, what);
    return 0;
}

int CurlClient::onTimer(CURLM*, long milliseconds, void* client) {
    static_cast<CurlClient*>(client)->timerWanted(milliseconds);
    return 0;
}

void CurlClient::socketWanted(CURL* easy, int fd, int what) {
    // The socket is watched on the loop of the thread whose transfer uses it; curl's own handles
    // (closing a connection) have no transfer, and their sockets go to the thread acting.
    Transfer* transfer = nullptr;
    curl().easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
    CurlLoopDriver* const owner =
        transfer != nullptr && transfer->driver != nullptr ? transfer->driver : acting_;
    const auto found = sockets_.find(fd);
    if (what == CURL_POLL_REMOVE) {
        if (found == sockets_.end())
            return;
        CurlLoopDriver* const watcher = found->second.owner;
        sockets_.erase(found);
        if (watcher != nullptr)
            watcher->socketsChanged();
        return;
    }
    Socket& socket = sockets_[fd];
    if (socket.owner != nullptr && socket.owner != owner)
        socket.owner->socketsChanged();
    socket.owner = owner;
    socket.events = (what & CURL_POLL_IN ? core::RunLoop::Readable : 0u) |
                    (what & CURL_POLL_OUT ? core::RunLoop::Writable : 0u);
    if (owner != nullptr)
        owner->socketsChanged();
}

void CurlClient::timerWanted(long milliseconds) {
    if (milliseconds < 0)
        return; // an armed timerfd that fires for nothing only asks curl again
    if (milliseconds == 0 && starting_)
        return; // start() acts right after
    if (milliseconds == 0 && acting_ != nullptr) {
        // At once: a task is far cheaper than programming the timerfd for a moment.
        acting_->kick();
        return;
    }
    armTimer(milliseconds);
}

void CurlClient::armTimer(long milliseconds) {
    // Only an earlier deadline reprograms the timerfd; one that fires early only asks curl again.
    const auto now = std::chrono::steady_clock::now();
    const auto due = now + std::chrono::milliseconds(milliseconds);
    if (timerArmed_ && timerDue_ > now && timerDue_ <= due)
        return;
    itimerspec when{};
    when.it_value = {milliseconds / 1000, (milliseconds % 1000) * 1'000'000};
    if (milliseconds == 0)
        when.it_value.tv_nsec = 1; // zero would disarm it
    timerfd_settime(timerFd_, 0, &when, nullptr);
    timerArmed_ = true;
    timerDue_ = due;
}

} // namespace net
