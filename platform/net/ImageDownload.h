#pragma once

#include "platform/net/HttpConnectionDelegate.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace net {

// One GET of a picture's body, bounded in size. A status outside 2xx, a body declared or received
// larger than the bound, a URL that cannot be requested and a transport failure all end it without a
// body. The outcome runs once, on the run loop of the thread that started it, never inside start().
class ImageDownload final : public HttpConnectionDelegate,
                            public std::enable_shared_from_this<ImageDownload> {
public:
    // The body, or nothing with the reason.
    using Outcome = std::function<void(std::optional<std::string> body, const std::string& failure)>;

    static std::shared_ptr<ImageDownload> start(const std::string& url, std::size_t maxBodyBytes,
                                                Outcome outcome);
    ImageDownload(std::size_t maxBodyBytes, Outcome outcome);

    // On the starting thread: the transfer stops and the outcome will not run.
    void cancel();

    void connectionDidReceiveResponse(HttpConnection& connection, const HttpResponse& head) override;
    void connectionDidReceiveData(HttpConnection& connection, std::string_view data) override;
    void connectionDidFailWithError(HttpConnection& connection, const HttpError& error) override;
    void connectionDidFinishLoading(HttpConnection& connection) override;

private:
    void fail(const std::string& reason);
    void end(std::optional<std::string> body, const std::string& failure);

    const std::size_t maxBodyBytes_;
    Outcome outcome_;
    std::shared_ptr<HttpConnection> connection_;
    std::string body_;
    int status_ = 0;
};

} // namespace net
