/*
 * The download is its own connection's delegate: it checks the final head's status and declared
 * length, and appends pieces while they fit the bound. Every ending goes through end(), which
 * empties outcome_ so that the outcome runs at most once.
 */
#include "platform/net/ImageDownload.h"

#include "platform/core/RunLoop.h"
#include "platform/net/HttpConnection.h"

#include <charconv>

namespace net {
namespace {

// The declared length, when there is a readable one.
std::optional<std::size_t> contentLength(const HttpResponse& head) {
    const HttpHeader* header = findHeader(head.headers, "Content-Length");
    if (!header)
        return std::nullopt;
    std::size_t length = 0;
    const std::string& text = header->value;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), length);
    // The whole value must be digits that fit: "12 ", "-1" and an empty value count as unreadable,
    // and so does a number too large for size_t.
    if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size())
        return std::nullopt;
    return length;
}

} // namespace

ImageDownload::ImageDownload(std::size_t maxBodyBytes, Outcome outcome)
    : maxBodyBytes_(maxBodyBytes), outcome_(std::move(outcome)) {}

std::shared_ptr<ImageDownload> ImageDownload::start(const std::string& url, std::size_t maxBodyBytes,
                                                    Outcome outcome) {
    auto download = std::make_shared<ImageDownload>(maxBodyBytes, std::move(outcome));
    download->connection_ = HttpConnection::connectionWithRequest(HttpRequest{"GET", url, {}, {}}, download);
    // Posted so the outcome never runs inside start(); the lambda keeps the download alive until
    // then.
    if (!download->connection_)
        core::RunLoop::current().post(
            [download] { download->end(std::nullopt, "the URL cannot be requested"); });
    return download;
}

void ImageDownload::cancel() {
    // Cleared first, so nothing that follows reaches the outcome.
    outcome_ = nullptr;
    if (auto connection = std::move(connection_))
        connection->cancel();
}

void ImageDownload::connectionDidReceiveResponse(HttpConnection&, const HttpResponse& head) {
    status_ = head.status;
    // A later final head starts its body afresh.
    body_.clear();
    if (status_ < 200 || status_ > 299) {
        fail("the server answered status " + std::to_string(status_));
        return;
    }
    if (const auto length = contentLength(head); length && *length > maxBodyBytes_)
        fail("the picture is larger than " + std::to_string(maxBodyBytes_) + " bytes");
}

void ImageDownload::connectionDidReceiveData(HttpConnection&, std::string_view data) {
    // Written as a subtraction because body_ never exceeds the bound: with a bound of 1000 and 900
    // bytes held, a 200-byte piece exceeds the 100 left and fails.
    if (data.size() > maxBodyBytes_ - body_.size()) {
        fail("the picture is larger than " + std::to_string(maxBodyBytes_) + " bytes");
        return;
    }
    body_.append(data);
}

void ImageDownload::connectionDidFailWithError(HttpConnection&, const HttpError& error) {
    connection_.reset();
    end(std::nullopt, error.description);
}

void ImageDownload::connectionDidFinishLoading(HttpConnection&) {
    connection_.reset();
    // No 2xx head was seen, so status_ is still 0.
    if (status_ < 200 || status_ > 299) {
        end(std::nullopt, "the server sent no response");
        return;
    }
    end(std::move(body_), {});
}

void ImageDownload::fail(const std::string& reason) {
    if (auto connection = std::move(connection_))
        connection->cancel();
    end(std::nullopt, reason);
}

void ImageDownload::end(std::optional<std::string> body, const std::string& failure) {
    if (Outcome outcome = std::move(outcome_)) {
        outcome_ = nullptr;
        outcome(std::move(body), failure);
    }
}

} // namespace net
