#pragma once

#include "platform/net/CurlLibrary.h"
#include "platform/net/HttpRequest.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace net {

class CurlLoopDriver;
class HttpConnection;

// A response head, or the end of a run of body bytes in a transfer's `data`.
struct TransferEvent {
    std::optional<HttpResponse> head;
    std::size_t dataEnd = 0;
};

// One request in flight on a reused easy handle, and what waits to be delivered to its connection.
// It belongs to the driver of the thread that started it (`driver`), which alone delivers its events
// and lets it go. Curl's callbacks fill it on whichever thread holds the client's lock, since curl
// may run any transfer from any thread's call; every field is read and written under that lock but
// `data` while it is being delivered, which nothing changes meanwhile (see `delivering`).
//
// Body bytes are copied from curl's buffer into `data` and delivered from there as views. They are
// let go once delivered, or, when the body is gathered, kept until the finish hands them over whole.
struct Transfer {
    Transfer();
    ~Transfer();
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // Ready for the next request on the same handle.
    void reset();
    // Puts it among what its driver has to deliver.
    void touch();
    // Header lines arrive one by one, each head starting with its status line and ending blank.
    void headerLine(std::string_view line);
    // Answers false when the piece must wait: the transfer pauses until what waits is delivered.
    bool bodyPiece(std::string_view piece);
    void uploadProgress(curl_off_t now);
    std::size_t undelivered() const { return data.size() - delivered; }
    // The gathered body of the last head delivered.
    std::string takeBody();

    CURL* easy;
    CurlLoopDriver* driver = nullptr; // the starting thread's; null while the handle is kept idle
    curl_slist* headers = nullptr;
    std::string body;
    int sendings = 0;                           // the times curl was about to send the request
    std::shared_ptr<HttpConnection> connection; // null once ended; set and let go by `driver` only
    bool readingHead = false;
    HttpResponse head;
    std::vector<TransferEvent> events;
    std::string data;
    bool gather = false;
    std::size_t delivered = 0;     // the bytes of `data` handed to the connection (gathered bodies)
    std::size_t bodyStart = 0;     // where the body of the last head delivered starts in `data`
    std::size_t progressBytes = 0; // sent or received since the last delivery
    curl_off_t uploaded = 0;
    bool touched = false;
    // While its driver hands `data` to the connection without the lock: a body piece that arrives
    // meanwhile pauses the transfer rather than grow `data`.
    bool delivering = false;
    bool paused = false;
    bool done = false;
    CURLcode result = CURLE_OK;
    char errorText[CURL_ERROR_SIZE] = {};
};

} // namespace net
