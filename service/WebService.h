#pragma once

#include "service/WebServiceParameter.h"
#include "service/WebServiceProtocol.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace core {
class Timer;
}
namespace net {
class HttpConnection;
}

// One request to the service: one action with its ordered parameters, posted as a gzip-compressed
// SOAP envelope; the text of the result element comes back to the delegate. No retry, no queue, no
// cancellation. The request belongs to the thread that starts it: its connection, its 20-second
// time-out and both delegate callbacks run on that thread's run loop.
//
// Limits: a reply body past kReplyLimit ends its connection at once; after the time-out has fired,
// the connection must make steady progress or it ends at its stall deadline (HttpConnection).
//
// Ownership: the request keeps its delegate; its connection and its running time-out keep the
// request. The sender keeps nothing, so a closed screen still receives its pending callbacks.
// A request lives in a shared_ptr (newWithWebServiceActionAndDelegate, or std::make_shared).
class WebService : public std::enable_shared_from_this<WebService> {
public:
    static constexpr double kTimeOutSeconds = 20.0;
    // Reply bodies, raw or inflated, larger than this count as no data; a body that grows past it
    // ends its connection at once.
    static constexpr std::size_t kReplyLimit = std::size_t{64} << 20;

    static constexpr const char* kConnectionIsNull = "The Connection is NULL";
    static constexpr const char* kConnectionIsError = "The Connection is Error";
    static constexpr const char* kTimeOut = "Time Out.";

    static std::shared_ptr<WebService>
    newWithWebServiceActionAndDelegate(std::string action, std::shared_ptr<WebServiceProtocol> delegate);
    // Posts to the setting serviceEndpoint; tag 0, an empty buffer.
    WebService(std::string action, std::shared_ptr<WebServiceProtocol> delegate);
    WebService();
    ~WebService();
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    const std::vector<WebServiceParameter>& webServiceParameter() const { return webServiceParameter_; }
    void setWebServiceParameter(std::vector<WebServiceParameter> parameters) {
        webServiceParameter_ = std::move(parameters);
    }

    // Starts the request; it returns at once and the outcome arrives later through the delegate.
    // The result element is the action name with Result appended ("GetDeviceListResult").
    void getWebServiceResult(const std::string& resultElement);

    // The result text; absent until the result element has started. Read it in WebServiceGetCompleted.
    const std::optional<std::string>& soapResults() const { return soapResults_; }

    const std::shared_ptr<WebServiceProtocol>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<WebServiceProtocol> delegate) { delegate_ = std::move(delegate); }
    const std::string& webServiceUrl() const { return webServiceUrl_; }
    void setWebServiceUrl(std::string url) { webServiceUrl_ = std::move(url); }
    const std::string& webServiceAction() const { return webServiceAction_; }
    void setWebServiceAction(std::string action) { webServiceAction_ = std::move(action); }
    const std::string& webServiceResult() const { return webServiceResult_; }
    // The reply body, gathered by the connection and taken at its end, then its inflated form, which
    // the reading of the reply uses up in place.
    const std::string& webData() const { return webData_; }
    const std::shared_ptr<core::Timer>& timer() const { return timer_; }

private:
    class ConnectionEvents;

    void didReceiveResponse();
    void didReceiveData(net::HttpConnection& connection, std::string_view data);
    void didFailWithError();
    void didFinishLoading(const std::string& body);
    void timeOut();
    void WebServiceGetCompleted();
    void WebServiceGetError(const std::string& error);
    void stopTimer();

    std::int64_t tag_ = 0;
    std::shared_ptr<WebServiceProtocol> delegate_;
    std::string webServiceUrl_;
    std::string webServiceAction_;
    std::vector<WebServiceParameter> webServiceParameter_;
    std::string webData_;
    std::size_t receivedBytes_ = 0; // of the body since the last response head
    std::optional<std::string> soapResults_;
    std::string webServiceResult_;
    std::shared_ptr<core::Timer> timer_;
    std::weak_ptr<net::HttpConnection> connection_; // kept by the connection's driver while it runs
};
