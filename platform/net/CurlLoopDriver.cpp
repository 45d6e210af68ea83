#include "platform/net/CurlLoopDriver.h"

#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpConnection.h"

#include <cassert>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <sys/timerfd.h>
#include <unistd.h>
#include <utility>

namespace net {

namespace {

// Called only by a driver that found libcurl (see the constructor).
const CurlLibrary& curl() {
    return *CurlLibrary::load();
}

} // namespace

// One request in flight on a reused easy handle, and what waits to be delivered to its connection.
// Owned by the driver; curl calls back into it only on the driver's thread.
//
// Body bytes are copied from curl's buffer into `data` and delivered from there as views. They are
// let go once delivered, or, when the body is gathered, kept until the finish hands them over whole.
struct Transfer {
    // A response head, or the end of a run of body bytes in `data`.
    struct Event {
        std::optional<HttpResponse> head;
        std::size_t dataEnd = 0;
    };

    explicit Transfer(CurlLoopDriver& owner) : driver(owner) {}
    ~Transfer() {
        curl().easy_cleanup(easy);
        curl().slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CurlLoopDriver& driver;
    CURL* easy = curl().easy_init();
    curl_slist* headers = nullptr;
    std::string body;
    std::shared_ptr<HttpConnection> connection; // null once ended
    bool readingHead = false;
    HttpResponse head;
    std::vector<Event> events;
    std::string data;
    bool gather = false;
    std::size_t delivered = 0;     // the bytes of `data` handed to the connection (gathered bodies)
    std::size_t bodyStart = 0;     // where the body of the last head delivered starts in `data`
    std::size_t progressBytes = 0; // sent or received since the last delivery
    curl_off_t uploaded = 0;
    bool touched = false;
    bool delivering = false;
    bool paused = false;
    bool done = false;
    CURLcode result = CURLE_OK;
    char errorText[CURL_ERROR_SIZE] = {};

    void reset() {
        curl().slist_free_all(headers);
        headers = nullptr;
        readingHead = false;
        head = HttpResponse{};
        events.clear();
        data.clear();
        gather = false;
        delivered = 0;
        bodyStart = 0;
        progressBytes = 0;
        uploaded = 0;
        paused = false;
        done = false;
        result = CURLE_OK;
        errorText[0] = '\0';
    }

    void touch() {
        if (!touched) {
            touched = true;
            driver.touched(this);
        }
    }

    // Header lines arrive one by one, each head starting with its status line and ending blank.
    void headerLine(std::string_view line) {
        progressBytes += line.size();
        touch();
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        if (line.starts_with("HTTP/")) {
            readingHead = true;
            head = HttpResponse{};
            const std::size_t space = line.find(' ');
            head.status = space == std::string_view::npos
                              ? 0
                              : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
            return;
        }
        if (!readingHead)
            return; // trailers after a body
        if (line.empty()) {
            readingHead = false;
            if (head.status >= 200)
                events.push_back({std::move(head), data.size()});
            return;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        std::string_view value = line.substr(colon + 1);
        while (!value.empty() && std::isblank(static_cast<unsigned char>(value.front())))
            value.remove_prefix(1);
        head.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
    }

    std::size_t undelivered() const { return data.size() - delivered; }

    // Answers false when the piece must wait: the transfer pauses until the queue is delivered.
    bool bodyPiece(std::string_view piece) {
        if (delivering ||
            (undelivered() > 0 && undelivered() + piece.size() > CurlLoopDriver::kQueuedByteBudget)) {
            paused = true;
            touch();
            return false;
        }
        data.append(piece);
        if (events.empty() || events.back().head)
            events.push_back({std::nullopt, data.size()});
        else
            events.back().dataEnd = data.size();
        progressBytes += piece.size();
        touch();
        return true;
    }

    // The gathered body of the last head delivered.
    std::string takeBody() {
        std::string gathered = std::move(data);
        gathered.erase(0, bodyStart);
        data = std::string();
        delivered = 0;
        bodyStart = 0;
        return gathered;
    }

    void uploadProgress(curl_off_t now) {
        if (now <= uploaded)
            return;
        progressBytes += static_cast<std::size_t>(now - uploaded);
        uploaded = now;
        touch();
    }
};

namespace {

constexpr long kReceiveBuffer = 64 * 1024;
constexpr std::size_t kKeptHandles = 8;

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

int onProgress(void* opaque, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    auto* transfer = static_cast<Transfer*>(opaque);
    if (transfer->connection)
        transfer->uploadProgress(uploaded);
    return 0;
}

int onSocket(CURL*, curl_socket_t fd, int what, void* driver, void*) {
    static_cast<CurlLoopDriver*>(driver)->socketWanted(fd, what);
    return 0;
}

int onTimer(CURLM*, long milliseconds, void* driver) {
    static_cast<CurlLoopDriver*>(driver)->timerWanted(milliseconds);
    return 0;
}

// Whether curl would take the URL for a plain http(s) request to a named host.
bool isUsableUrl(const std::string& url) {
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
    return usable;
}

CURLM* multiOf(void* multi) {
    return static_cast<CURLM*>(multi);
}

// What stays the same for every request on a handle.
bool configure(Transfer& transfer) {
    CURL* easy = transfer.easy;
    if (easy == nullptr)
        return false;
    bool ok = curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(easy, CURLOPT_BUFFERSIZE, kReceiveBuffer);
    curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curl().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl().easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl().easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    return ok;
}

} // namespace

CurlLoopDriver& CurlLoopDriver::forThread() {
    thread_local std::unique_ptr<CurlLoopDriver> driver(new CurlLoopDriver());
    return *driver;
}

CurlLoopDriver::CurlLoopDriver() : multi_(nullptr), loop_(core::RunLoop::currentShared()) {
    // Without libcurl no request starts.
    if (CurlLibrary::load() == nullptr)
        return;
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl().global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl().multi_init();
    assert(multi_ != nullptr);
    curl().multi_setopt(multiOf(multi_), CURLMOPT_SOCKETFUNCTION, &onSocket);
    curl().multi_setopt(multiOf(multi_), CURLMOPT_SOCKETDATA, this);
    curl().multi_setopt(multiOf(multi_), CURLMOPT_TIMERFUNCTION, &onTimer);
    curl().multi_setopt(multiOf(multi_), CURLMOPT_TIMERDATA, this);
    timerFd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    assert(timerFd_ >= 0);
}

CurlLoopDriver::~CurlLoopDriver() {
    if (multi_ == nullptr)
        return;
    setWatching(false);
    for (auto& transfer : running_) {
        curl().multi_remove_handle(multiOf(multi_), transfer->easy);
        transfer->connection.reset();
    }
    running_.clear();
    idle_.clear();
    curl().multi_cleanup(multiOf(multi_));
    ::close(timerFd_);
}

Transfer* CurlLoopDriver::start(const HttpRequest& request, std::shared_ptr<HttpConnection> connection,
                                bool gatherBody) {
    const bool post = request.method == "POST";
    if (multi_ == nullptr || !(post || request.method == "GET"))
        return nullptr;
    // A client posts to one endpoint again and again: it is checked once.
    if (request.url.empty() || request.url != lastUsableUrl_) {
        if (!isUsableUrl(request.url))
            return nullptr;
        lastUsableUrl_ = request.url;
    }
    std::unique_ptr<Transfer> transfer;
    if (!idle_.empty()) {
        transfer = std::move(idle_.back());
        idle_.pop_back();
    } else {
        transfer = std::make_unique<Transfer>(*this);
        if (!configure(*transfer))
            return nullptr;
    }
    CURL* easy = transfer->easy;
    transfer->body = request.body;
    transfer->gather = gatherBody;

    // curl's own default headers are removed, so that exactly the caller's headers go out.
    for (const HttpHeader& header : request.headers)
        transfer->headers =
            curl().slist_append(transfer->headers, (header.name + ": " + header.value).c_str());
    transfer->headers = curl().slist_append(transfer->headers, "Accept:");
    transfer->headers = curl().slist_append(transfer->headers, "Expect:");
    if (post && findHeader(request.headers, "Content-Type") == nullptr)
        transfer->headers = curl().slist_append(transfer->headers, "Content-Type:");

    bool ok = curl().easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (post) {
        curl().easy_setopt(easy, CURLOPT_POST, 1L);
        curl().easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    } else {
        curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    starting_ = true;
    ok = ok && curl().multi_add_handle(multiOf(multi_), easy) == CURLM_OK;
    starting_ = false;
    if (!ok)
        return nullptr; // a handle that curl refused is not kept
    transfer->connection = std::move(connection);
    running_.push_back(std::move(transfer));
    Transfer* started = running_.back().get();
    setWatching(true);

    // Sent at once rather than on the loop's next pass; what that causes is delivered from the loop.
    ++acting_;
    int running = 0;
    curl().multi_socket_action(multiOf(multi_), CURL_SOCKET_TIMEOUT, 0, &running);
    collectFinished();
    --acting_;
    if (acting_ == 0 && !touched_.empty())
        postDelivery();
    return started;
}

void CurlLoopDriver::cancel(Transfer* transfer) {
    const std::shared_ptr<HttpConnection> letGo = std::move(transfer->connection);
    if (acting_ == 0)
        reap();
}

std::size_t CurlLoopDriver::queuedBytes(const Transfer* transfer) {
    return transfer->undelivered();
}

void CurlLoopDriver::socketWanted(int fd, int what) {
    if (what == CURL_POLL_REMOVE) {
        if (auto found = sockets_.find(fd); found != sockets_.end()) {
            found->second.events = 0;
            applyWatch(fd, found->second);
            sockets_.erase(found);
        }
        return;
    }
    Socket& socket = sockets_[fd];
    socket.events = (what & CURL_POLL_IN ? core::RunLoop::Readable : 0u) |
                    (what & CURL_POLL_OUT ? core::RunLoop::Writable : 0u);
    applyWatch(fd, socket);
}

void CurlLoopDriver::timerWanted(long milliseconds) {
    if (milliseconds < 0)
        return; // an armed timerfd that fires for nothing only asks curl again
    if (milliseconds == 0 && starting_)
        return; // start() acts right after
    if (milliseconds == 0) {
        // At once: a task is far cheaper than programming the timerfd for a moment.
        if (!kickPosted_) {
            kickPosted_ = true;
            if (const auto loop = loop_.lock())
                loop->post([this] {
                    kickPosted_ = false;
                    act(CURL_SOCKET_TIMEOUT, 0);
                });
        }
        return;
    }
    // Only an earlier deadline reprograms the timerfd; one that fires early only asks curl again.
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    if (timerArmed_ && timerDue_ > std::chrono::steady_clock::now() && timerDue_ <= due)
        return;
    itimerspec when{};
    when.it_value = {milliseconds / 1000, (milliseconds % 1000) * 1'000'000};
    timerfd_settime(timerFd_, 0, &when, nullptr);
    timerArmed_ = true;
    timerDue_ = due;
}

void CurlLoopDriver::postDelivery() {
    if (deliveryPosted_)
        return;
    const auto loop = loop_.lock();
    if (!loop)
        return;
    deliveryPosted_ = true;
    loop->post([this] {
        deliveryPosted_ = false;
        ++acting_;
        deliverTouched();
        --acting_;
        if (acting_ == 0)
            reap();
    });
}

void CurlLoopDriver::touched(Transfer* transfer) {
    touched_.push_back(transfer);
}

void CurlLoopDriver::act(int fd, int flags) {
    ++acting_;
    int running = 0;
    curl().multi_socket_action(multiOf(multi_), fd, flags, &running);
    collectFinished();
    deliverTouched();
    --acting_;
    if (acting_ == 0)
        reap();
}

void CurlLoopDriver::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl().multi_info_read(multiOf(multi_), &left)) {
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

void CurlLoopDriver::deliverTouched() {
    while (!touched_.empty()) {
        std::vector<Transfer*> batch;
        batch.swap(touched_);
        for (Transfer* transfer : batch) {
            transfer->touched = false;
            deliver(*transfer);
        }
    }
}

void CurlLoopDriver::deliver(Transfer& transfer) {
    if (transfer.delivering)
        return; // the delivery under way further up takes what came meanwhile
    transfer.delivering = true;
    for (;;) {
        if (transfer.connection && transfer.progressBytes > 0) {
            const auto connection = transfer.connection;
            connection->didMakeProgress(std::exchange(transfer.progressBytes, 0));
        }
        std::size_t from = transfer.delivered;
        for (std::size_t i = 0; i < transfer.events.size() && transfer.connection; ++i) {
            const auto connection = transfer.connection; // kept through its callback, which may cancel
            Transfer::Event& event = transfer.events[i];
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
        transfer.events.clear();
        if (transfer.gather)
            transfer.delivered = transfer.data.size();
        else
            transfer.data.clear();
        if (!transfer.paused || !transfer.connection)
            break;
        // curl hands over what it held at once, from inside this call.
        transfer.paused = false;
        transfer.delivering = false;
        ++acting_;
        curl().easy_pause(transfer.easy, CURLPAUSE_CONT);
        --acting_;
        transfer.delivering = true;
        if (transfer.events.empty() && transfer.progressBytes == 0)
            break;
    }
    transfer.delivering = false;
    if (!transfer.done || !transfer.connection)
        return;
    const std::shared_ptr<HttpConnection> connection = std::move(transfer.connection);
    if (transfer.result == CURLE_OK) {
        connection->didFinish(transfer.gather ? transfer.takeBody() : std::string());
        return;
    }
    connection->didFail(HttpError{transfer.errorText[0] != '\0' ? transfer.errorText
                                                                : curl().easy_strerror(transfer.result)});
}

void CurlLoopDriver::reap() {
    for (std::size_t i = 0; i < running_.size();) {
        if (running_[i]->connection) {
            ++i;
            continue;
        }
        std::unique_ptr<Transfer> ended = std::move(running_[i]);
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        curl().multi_remove_handle(multiOf(multi_), ended->easy);
        // Only a handle whose transfer ran to its end is reused; one cut off mid-way may hold state.
        if (ended->done && !ended->paused && idle_.size() < kKeptHandles) {
            ended->reset();
            idle_.push_back(std::move(ended));
        }
    }
    if (running_.empty())
        setWatching(false);
}

void CurlLoopDriver::setWatching(bool watching) {
    if (watching == watching_)
        return;
    watching_ = watching;
    for (auto& [fd, socket] : sockets_)
        applyWatch(fd, socket);
    const auto loop = loop_.lock();
    if (!loop)
        return;
    if (watching) {
        timerWatch_ = loop->watchFd(timerFd_, core::RunLoop::Readable, [this](unsigned) {
            std::uint64_t expirations = 0;
            [[maybe_unused]] const auto got = ::read(timerFd_, &expirations, sizeof expirations);
            timerArmed_ = false;
            act(CURL_SOCKET_TIMEOUT, 0);
        });
    } else {
        loop->unwatchFd(timerWatch_);
        timerWatch_ = 0;
    }
}

void CurlLoopDriver::applyWatch(int fd, Socket& socket) {
    const auto loop = loop_.lock();
    if (!loop)
        return;
    const unsigned wanted = watching_ ? socket.events : 0u;
    if (wanted == 0) {
        if (socket.watch != 0)
            loop->unwatchFd(socket.watch);
        socket.watch = 0;
        return;
    }
    if (socket.watch != 0) {
        loop->changeFdEvents(socket.watch, wanted);
        return;
    }
    socket.watch = loop->watchFd(fd, wanted, [this, fd](unsigned events) {
        act(fd, (events & core::RunLoop::Readable ? CURL_CSELECT_IN : 0) |
                    (events & core::RunLoop::Writable ? CURL_CSELECT_OUT : 0));
    });
}

} // namespace net
