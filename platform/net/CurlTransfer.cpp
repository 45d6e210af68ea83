#include "platform/net/CurlTransfer.h"

#include "platform/net/CurlLoopDriver.h"

#include <cctype>
#include <cstdlib>
#include <utility>

namespace net {
namespace {

// Called only once a driver has found libcurl.
const CurlLibrary& curl() {
    return *CurlLibrary::load();
}

} // namespace

Transfer::Transfer() : easy(curl().easy_init()) {}

Transfer::~Transfer() {
    curl().easy_cleanup(easy);
    curl().slist_free_all(headers);
}

void Transfer::reset() {
    curl().slist_free_all(headers);
    headers = nullptr;
    driver = nullptr;
    body = std::string(); // a large post's body is not held by an idle handle
    sendings = 0;
    // A transfer let go between its last touch and its delivery would otherwise never tell its
    // next driver of anything (touch() asks only when it is not touched yet).
    touched = false;
    delivering = false;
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

void Transfer::touch() {
    if (!touched && driver != nullptr) {
        touched = true;
        driver->touched(this);
    }
}

void Transfer::headerLine(std::string_view line) {
    progressBytes += line.size();
    touch();
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.starts_with("HTTP/")) {
        readingHead = true;
        head = HttpResponse{};
        head.headers.reserve(8); // a head holds a few, added one by one
        const std::size_t space = line.find(' ');
        head.status =
            space == std::string_view::npos ? 0 : std::atoi(std::string(line.substr(space + 1, 3)).c_str());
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

bool Transfer::bodyPiece(std::string_view piece) {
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

std::string Transfer::takeBody() {
    std::string gathered = std::move(data);
    gathered.erase(0, bodyStart);
    data = std::string();
    delivered = 0;
    bodyStart = 0;
    return gathered;
}

void Transfer::uploadProgress(curl_off_t now) {
    if (now <= uploaded)
        return;
    progressBytes += static_cast<std::size_t>(now - uploaded);
    uploaded = now;
    touch();
}

} // namespace net
