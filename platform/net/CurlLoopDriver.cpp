#include "platform/net/CurlLoopDriver.h"

#include "platform/net/CurlTransfer.h"
#include "platform/net/HttpConnection.h"

#include <algorithm>
#include <utility>

namespace net {
namespace {

// Called only by a driver whose client found libcurl.
const CurlLibrary& curl() {
    return *CurlLibrary::load();
}

} // namespace

CurlLoopDriver& CurlLoopDriver::forThread() {
    thread_local std::unique_ptr<CurlLoopDriver> driver(new CurlLoopDriver());
    return *driver;
}

CurlLoopDriver::CurlLoopDriver() : client_(CurlClient::shared()), loop_(core::RunLoop::currentShared()) {}

CurlLoopDriver::~CurlLoopDriver() {
    if (client_ == nullptr)
        return;
    std::vector<std::shared_ptr<HttpConnection>> letGo; // after the lock: their ends may start requests
    CurlClient::Lock lock(*client_, *this);
    for (auto& transfer : running_) {
        curl().multi_remove_handle(client_->multi(), transfer->easy);
        letGo.push_back(std::move(transfer->connection));
    }
    running_.clear();
    touched_.clear();
    client_->forget(*this);
    setWatching(false);
    lock.unlock();
}

Transfer* CurlLoopDriver::start(const HttpRequest& request, std::shared_ptr<HttpConnection> connection,
                                bool gatherBody) {
    const bool post = request.method == "POST";
    if (client_ == nullptr || !(post || request.method == "GET"))
        return nullptr;
    CurlClient::Lock lock(*client_, *this);
    if (!client_->isUsableUrl(request.url))
        return nullptr;
    std::unique_ptr<Transfer> transfer = client_->takeHandle(*this);
    if (!transfer)
        return nullptr;
    CURL* easy = transfer->easy;
    transfer->body = request.body;
    transfer->sendings = 0;
    transfer->gather = gatherBody;

    // curl's own default headers are removed, so that exactly the caller's headers go out.
    std::string line; // curl copies each
    for (const HttpHeader& header : request.headers) {
        line.assign(header.name).append(": ").append(header.value);
        transfer->headers = curl().slist_append(transfer->headers, line.c_str());
    }
    transfer->headers = curl().slist_append(transfer->headers, "Accept:");
    transfer->headers = curl().slist_append(transfer->headers, "Expect:");
    if (post && findHeader(request.headers, "Content-Type") == nullptr)
        transfer->headers = curl().slist_append(transfer->headers, "Content-Type:");

    bool ok = curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (post) {
        // Curl holds the body (the transfer's copy, which outlives the transfer's run), so that a
        // small one leaves with the head in one write; it is never sent twice (CurlClient).
        curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
        curl().easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
    } else {
        curl().easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr); // no pointer to a body let go
        curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    client_->setStarting(true);
    ok = ok && curl().multi_add_handle(client_->multi(), easy) == CURLM_OK;
    client_->setStarting(false);
    if (!ok)
        return nullptr; // a handle that curl refused is not kept
    transfer->connection = std::move(connection);
    running_.push_back(std::move(transfer));
    Transfer* started = running_.back().get();
    setWatching(true);

    // Sent at once rather than on the loop's next pass; what that causes is delivered from the loop.
    ++depth_;
    int running = 0;
    curl().multi_socket_action(client_->multi(), CURL_SOCKET_TIMEOUT, 0, &running);
    afterCurl();
    --depth_;
    if (depth_ == 0 && !touched_.empty())
        postDelivery();
    return started;
}

void CurlLoopDriver::cancel(Transfer* transfer) {
    std::shared_ptr<HttpConnection> letGo;
    {
        CurlClient::Lock lock(*client_, *this);
        letGo = std::move(transfer->connection);
    }
    letGo.reset();
    if (depth_ == 0)
        reap();
}

std::size_t CurlLoopDriver::queuedBytes(const Transfer* transfer) {
    CurlClient::Lock lock(*CurlClient::shared(), *transfer->driver);
    return transfer->undelivered();
}

bool CurlLoopDriver::isPaused(const Transfer* transfer) {
    CurlClient::Lock lock(*CurlClient::shared(), *transfer->driver);
    return transfer->paused;
}

void CurlLoopDriver::touched(Transfer* transfer) {
    touched_.push_back(transfer);
    if (client_->acting() != this)
        postDelivery(); // curl ran it from another thread's call
}

void CurlLoopDriver::socketsChanged() {
    watchesStale_ = true;
    if (client_->acting() != this)
        postWatchUpdate();
}

void CurlLoopDriver::kick() {
    if (kickPosted_)
        return;
    const auto loop = loop_.lock();
    if (!loop)
        return;
    kickPosted_ = true;
    loop->post([this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

void CurlLoopDriver::act(int fd, int flags) {
    ++depth_;
    {
        CurlClient::Lock lock(*client_, *this);
        if (fd == CURL_SOCKET_TIMEOUT)
            kickPosted_ = false;
        int running = 0;
        curl().multi_socket_action(client_->multi(), fd, flags, &running);
        afterCurl();
    }
    deliverTouched();
    --depth_;
    if (depth_ == 0)
        reap();
}

void CurlLoopDriver::actOnTimer() {
    {
        CurlClient::Lock lock(*client_, *this);
        if (!client_->takeTimerExpiry())
            return; // another thread's loop took it
    }
    act(CURL_SOCKET_TIMEOUT, 0);
}

void CurlLoopDriver::deliverFromLoop() {
    {
        CurlClient::Lock lock(*client_, *this);
        deliveryPosted_ = false;
    }
    ++depth_;
    deliverTouched();
    --depth_;
    if (depth_ == 0)
        reap();
}

void CurlLoopDriver::afterCurl() {
    collectFinished();
    updateWatches();
}

void CurlLoopDriver::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl().multi_info_read(client_->multi(), &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        Transfer* transfer = nullptr;
        curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        if (transfer == nullptr)
            continue;
        transfer->done = true;
        transfer->result = message->data.result;
        transfer->touch();
    }
}

void CurlLoopDriver::postDelivery() {
    if (deliveryPosted_)
        return;
    const auto loop = loop_.lock();
    if (!loop)
        return;
    deliveryPosted_ = true;
    loop->post([this] { deliverFromLoop(); });
}

void CurlLoopDriver::postWatchUpdate() {
    if (watchUpdatePosted_)
        return;
    const auto loop = loop_.lock();
    if (!loop)
        return;
    watchUpdatePosted_ = true;
    loop->post([this] {
        CurlClient::Lock lock(*client_, *this);
        watchUpdatePosted_ = false;
        updateWatches();
    });
}

void CurlLoopDriver::deliverTouched() {
    for (;;) {
        std::vector<Transfer*> batch;
        {
            CurlClient::Lock lock(*client_, *this);
            batch.swap(touched_);
            for (Transfer* transfer : batch)
                transfer->touched = false;
        }
        if (batch.empty())
            return;
        // No transfer is let go while deliveries are under way (reap waits for depth 0).
        for (Transfer* transfer : batch)
            deliver(*transfer);
    }
}

void CurlLoopDriver::deliver(Transfer& transfer) {
    CurlClient::Lock lock(*client_, *this);
    if (transfer.delivering)
        return; // the delivery under way further up takes what came meanwhile
    transfer.delivering = true;
    while (transfer.connection) {
        if (transfer.events.empty() && transfer.progressBytes == 0) {
            if (!transfer.paused)
                break;
            // curl hands over what it held at once, from inside this call.
            transfer.paused = false;
            transfer.delivering = false;
            curl().easy_pause(transfer.easy, CURLPAUSE_CONT);
            afterCurl();
            transfer.delivering = true;
            if (transfer.events.empty() && transfer.progressBytes == 0)
                break;
        }
        const std::size_t progress = std::exchange(transfer.progressBytes, 0);
        std::vector<TransferEvent> events = std::exchange(transfer.events, {});
        lock.unlock();
        handOver(transfer, progress, events);
        lock.lock();
        if (transfer.gather)
            transfer.delivered = transfer.data.size();
        else
            transfer.data.clear();
    }
    transfer.delivering = false;
    if (!transfer.done || !transfer.connection)
        return;
    const std::shared_ptr<HttpConnection> connection = std::move(transfer.connection);
    if (transfer.result == CURLE_OK) {
        std::string body = transfer.gather ? transfer.takeBody() : std::string();
        lock.unlock();
        connection->didFinish(std::move(body));
        return;
    }
    const HttpError error{transfer.errorText[0] != '\0' ? transfer.errorText
                                                        : curl().easy_strerror(transfer.result)};
    lock.unlock();
    connection->didFail(error);
}

// Hands the connection what the transfer took in, without the lock: the progress, then each head
// and run of body bytes in turn, each piece a view of the transfer's `data` (which nothing changes
// while it is being delivered). Stops when an event ends the connection.
void CurlLoopDriver::handOver(Transfer& transfer, std::size_t progress, std::vector<TransferEvent>& events) {
    if (const auto connection = transfer.connection; connection && progress > 0)
        connection->didMakeProgress(progress);
    std::size_t from = transfer.delivered;
    for (TransferEvent& event : events) {
        const auto connection = transfer.connection; // kept through its callback, which may cancel
        if (!connection)
            return;
        if (event.head) {
            const HttpResponse head = std::move(*event.head);
            transfer.bodyStart = event.dataEnd;
            connection->didReceiveResponse(head);
        } else {
            const std::string_view piece(transfer.data.data() + from, event.dataEnd - from);
            from = event.dataEnd;
            connection->didReceiveData(piece);
        }
    }
}

void CurlLoopDriver::reap() {
    CurlClient::Lock lock(*client_, *this);
    for (std::size_t i = 0; i < running_.size();) {
        if (running_[i]->connection) {
            ++i;
            continue;
        }
        std::unique_ptr<Transfer> ended = std::move(running_[i]);
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        if (ended->touched)
            touched_.erase(std::remove(touched_.begin(), touched_.end(), ended.get()), touched_.end());
        curl().multi_remove_handle(client_->multi(), ended->easy);
        // Only a handle whose transfer ran to a good end is reused: one cut off mid-way, or one that
        // failed, may hold curl's state of it (a failed retry leaves the wish to rewind its body,
        // which fails every later request on the handle).
        if (ended->done && ended->result == CURLE_OK && !ended->paused)
            client_->keepHandle(std::move(ended));
    }
    if (running_.empty())
        setWatching(false);
    afterCurl();
}

void CurlLoopDriver::setWatching(bool watching) {
    if (watching == watching_)
        return;
    watching_ = watching;
    watchesStale_ = true;
    updateWatches();
    const auto loop = loop_.lock();
    if (!loop)
        return;
    if (watching) {
        timerWatch_ =
            loop->watchFd(client_->timerFd(), core::RunLoop::Readable, [this](unsigned) { actOnTimer(); });
    } else {
        loop->unwatchFd(timerWatch_);
        timerWatch_ = 0;
    }
}

void CurlLoopDriver::updateWatches() {
    if (!watchesStale_)
        return;
    watchesStale_ = false;
    const auto loop = loop_.lock();
    if (!loop)
        return;
    // This thread's sockets, while it runs a transfer: curl may have handed any of them to another
    // thread's transfer, or closed it, since they were last watched.
    const auto& sockets = client_->sockets();
    const auto wanted = [&](int fd) -> unsigned {
        const auto found = sockets.find(fd);
        return watching_ && found != sockets.end() && found->second.owner == this ? found->second.events : 0u;
    };
    for (auto watch = watches_.begin(); watch != watches_.end();) {
        const unsigned events = wanted(watch->first);
        if (events == 0) {
            loop->unwatchFd(watch->second.id);
            watch = watches_.erase(watch);
            continue;
        }
        if (events != watch->second.events) {
            loop->changeFdEvents(watch->second.id, events);
            watch->second.events = events;
        }
        ++watch;
    }
    if (!watching_)
        return;
    for (const auto& [fd, socket] : sockets) {
        if (socket.owner != this || socket.events == 0 || watches_.contains(fd))
            continue;
        const int watched = fd;
        const auto id = loop->watchFd(watched, socket.events, [this, watched](unsigned events) {
            act(watched, (events & core::RunLoop::Readable ? CURL_CSELECT_IN : 0) |
                             (events & core::RunLoop::Writable ? CURL_CSELECT_OUT : 0));
        });
        watches_[fd] = {id, socket.events};
    }
}

} // namespace net
