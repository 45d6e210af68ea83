/*
 * Runs every HTTP transfer on one detached thread that drives a curl multi handle. prepare, called
 * on the asking thread, builds a Transfer and captures that thread's run loop. start and cancel
 * queue commands under the mutex and wake the multi handle. run repeatedly applies commands,
 * performs, collects finished transfers and polls. curl calls back into the Transfer on that
 * thread, and it posts each event to its connection on the asking loop. running_ owns the
 * transfers by id.
 */
#include "platform/net/NetworkThread.h"

#include "platform/core/RunLoop.h"
#include "platform/net/HttpConnection.h"

#include <cassert>
#include <cctype>
#include <curl/curl.h>
#include <functional>
#include <pthread.h>

namespace net {

// One request in flight: its curl handle and what it needs to report back. Owned by the network
// thread once started; curl calls back into it only there.
struct Transfer {
    // May be null; prepare checks it before use.
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    // Held here because the POST options point into this buffer for the whole transfer.
    std::string body;
    std::uint64_t id = 0;
    std::shared_ptr<HttpConnection> connection;
    std::shared_ptr<core::RunLoop> loop;
    bool readingHead = false;
    HttpResponse head;
    curl_off_t uploaded = 0;
    // curl writes its detailed error text here through CURLOPT_ERRORBUFFER.
    char errorText[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    void post(std::function<void(HttpConnection&)> event) {
        // The task holds the connection, so it stays alive until the event has run on the asking
        // loop.
        loop->post([target = connection, event = std::move(event)] { event(*target); });
    }

    // Header lines arrive one by one, each head starting with its status line and ending blank.
    void headerLine(std::string_view line) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.remove_suffix(1);
        // Each status line starts a new head, so an interim head such as "HTTP/1.1 100 Continue"
        // is replaced by the final one.
        if (line.starts_with("HTTP/")) {
            readingHead = true;
            head = HttpResponse{};
            const std::size_t space = line.find(' ');
            // Takes the three characters after the first space: "HTTP/1.1 404 Not Found" gives
            // 404; a line without a space gives 0.
            head.status = space == std::string_view::npos
                              ? 0
                              : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
            return;
        }
        if (!readingHead)
            return; // trailers after a body
        if (line.empty()) {
            readingHead = false;
            // Interim heads, and heads whose status could not be read, are not reported.
            if (head.status >= 200)
                post([head = head](HttpConnection& target) { target.didReceiveResponse(head); });
            return;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return;
        std::string_view value = line.substr(colon + 1);
        // Only leading blanks are stripped; the line ending was removed above.
        while (!value.empty() && std::isblank(static_cast<unsigned char>(value.front())))
            value.remove_prefix(1);
        head.headers.push_back({std::string(line.substr(0, colon)), std::string(value)});
    }

    void bodyPiece(std::string_view data) {
        // Copied because the posted task runs after curl's buffer is reused.
        post([data = std::string(data)](HttpConnection& target) { target.didReceiveData(data); });
    }

    void uploadProgress(curl_off_t now) {
        // curl calls the progress function repeatedly with the same count; only changes are
        // posted.
        if (now == uploaded)
            return;
        uploaded = now;
        post([](HttpConnection& target) { target.didMakeProgress(); });
    }

    void finished(CURLcode result) {
        if (result == CURLE_OK) {
            post([](HttpConnection& target) { target.didFinish(); });
            return;
        }
        // Prefers curl's detailed text and falls back to the generic text for the code.
        HttpError error{errorText[0] != '\0' ? errorText : curl_easy_strerror(result)};
        post([error = std::move(error)](HttpConnection& target) { target.didFail(error); });
    }
};

namespace {

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* transfer) {
    static_cast<Transfer*>(transfer)->headerLine(std::string_view(data, size * count));
    // Returning the full count tells curl the data was taken; any other count aborts the transfer.
    return size * count;
}

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* transfer) {
    static_cast<Transfer*>(transfer)->bodyPiece(std::string_view(data, size * count));
    return size * count;
}

int onProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    static_cast<Transfer*>(transfer)->uploadProgress(uploaded);
    // Returning 0 lets the transfer continue.
    return 0;
}

// Whether curl would take the URL for a plain http(s) request to a named host.
bool isUsableUrl(const std::string& url) {
    CURLU* parsed = curl_url();
    bool usable = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* scheme = nullptr;
    char* host = nullptr;
    usable = usable && curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
             curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host[0] != '\0' &&
             (std::string_view(scheme) == "http" || std::string_view(scheme) == "https");
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    return usable;
}

CURLM* multiOf(void* multi) {
    return static_cast<CURLM*>(multi);
}

} // namespace

NetworkThread& NetworkThread::shared() {
    static auto* thread = new NetworkThread();
    return *thread;
}

NetworkThread::NetworkThread() {
    // Global setup must precede creating the multi handle.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    assert(multi_ != nullptr);
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "network");
        run();
    });
    // Detached: the thread loops for good and the object is never deleted.
    thread_.detach();
}

std::shared_ptr<Transfer> NetworkThread::prepare(const HttpRequest& request,
                                                 std::shared_ptr<HttpConnection> connection) {
    const bool post = request.method == "POST";
    // Only GET and POST to an http(s) URL with a host are prepared; anything else gives nullptr.
    if (!(post || request.method == "GET") || !isUsableUrl(request.url))
        return nullptr;
    auto transfer = std::make_shared<Transfer>();
    if (transfer->easy == nullptr)
        return nullptr;
    CURL* easy = transfer->easy;
    transfer->body = request.body;
    transfer->connection = std::move(connection);
    // Events are later posted to this loop, the one of the thread that prepared the transfer.
    transfer->loop = core::RunLoop::currentShared();

    // curl's own default headers are removed, so that exactly the caller's headers go out.
    for (const HttpHeader& header : request.headers)
        transfer->headers = curl_slist_append(transfer->headers, (header.name + ": " + header.value).c_str());
    transfer->headers = curl_slist_append(transfer->headers, "Accept:");
    transfer->headers = curl_slist_append(transfer->headers, "Expect:");
    // Only a POST lacking its own Content-Type gets this, since curl adds one for POST bodies.
    if (post && findHeader(request.headers, "Content-Type") == nullptr)
        transfer->headers = curl_slist_append(transfer->headers, "Content-Type:");

    // Only the URL and protocol options decide whether prepare succeeds; the others are not
    // checked.
    bool ok = curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str()) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
    // Keeps curl from using signals, which a worker thread cannot rely on.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    if (post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    // Lets collectFinished find the Transfer from the bare curl handle.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    return ok ? transfer : nullptr;
}

std::uint64_t NetworkThread::start(std::shared_ptr<Transfer> transfer) {
    std::uint64_t id;
    {
        std::lock_guard lock(mutex_);
        // Ids only increase, so each transfer's id is unique.
        id = nextId_++;
        transfer->id = id;
        commands_.push_back({std::move(transfer)});
    }
    // Interrupts curl_multi_poll, so the command is applied without waiting out the poll timeout.
    curl_multi_wakeup(multiOf(multi_));
    return id;
}

void NetworkThread::cancel(std::uint64_t transferId) {
    {
        std::lock_guard lock(mutex_);
        // A cancel carries no transfer, only the id; an id no longer running is ignored.
        commands_.push_back({nullptr, transferId});
    }
    curl_multi_wakeup(multiOf(multi_));
}

void NetworkThread::run() {
    for (;;) {
        runCommands();
        int running = 0;
        // All curl callbacks run inside this call, on this thread.
        curl_multi_perform(multiOf(multi_), &running);
        collectFinished();
        // The one-second timeout bounds each wait when no wakeup or socket activity arrives.
        curl_multi_poll(multiOf(multi_), nullptr, 0, 1000, nullptr);
    }
}

void NetworkThread::runCommands() {
    std::vector<Command> commands;
    {
        std::lock_guard lock(mutex_);
        // Swapped out so that start and cancel are not blocked while curl work runs.
        commands.swap(commands_);
    }
    for (Command& command : commands) {
        if (command.add) {
            if (curl_multi_add_handle(multiOf(multi_), command.add->easy) == CURLM_OK) {
                running_.emplace(command.add->id, command.add);
            } else {
                // Reported as a failure; the transfer never enters running_ and is released with
                // the command list.
                command.add->finished(CURLE_FAILED_INIT);
            }
            continue;
        }
        if (auto found = running_.find(command.cancelId); found != running_.end()) {
            Transfer& transfer = *found->second;
            // The handle leaves the multi before erasing the map entry frees the Transfer and
            // cleans up the handle.
            curl_multi_remove_handle(multiOf(multi_), transfer.easy);
            // The connection is let go on its own loop, never on this thread.
            transfer.loop->post([connection = std::move(transfer.connection)] {});
            running_.erase(found);
        }
    }
}

void NetworkThread::collectFinished() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multiOf(multi_), &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        Transfer* transfer = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
        // Removed from the multi before running_.erase below destroys the handle.
        curl_multi_remove_handle(multiOf(multi_), easy);
        if (transfer == nullptr)
            continue;
        transfer->finished(result);
        // Erasing drops the last owner, after finished has posted its event.
        running_.erase(transfer->id);
    }
}

} // namespace net
