#include "service/WebService.h"

#include "platform/core/Configuration.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Timer.h"
#include "platform/net/Compression.h"
#include "platform/net/HttpConnection.h"
#include "service/ResultElementReader.h"
#include "service/ServiceEnvelope.h"

#include <cassert>

// The connection's delegate; it keeps the request until the connection has finished or failed.
class WebService::ConnectionEvents final : public net::HttpConnectionDelegate {
public:
    explicit ConnectionEvents(std::shared_ptr<WebService> request) : request_(std::move(request)) {}

    void connectionDidReceiveResponse(net::HttpConnection&, const net::HttpResponse&) override {
        request_->didReceiveResponse();
    }
    void connectionDidReceiveData(net::HttpConnection& connection, std::string_view data) override {
        request_->didReceiveData(connection, data);
    }
    void connectionDidFailWithError(net::HttpConnection&, const net::HttpError&) override {
        request_->didFailWithError();
    }
    void connectionDidFinishLoading(net::HttpConnection& connection) override {
        request_->didFinishLoading(connection.takeBody());
    }

private:
    std::shared_ptr<WebService> request_;
};

std::shared_ptr<WebService>
WebService::newWithWebServiceActionAndDelegate(std::string action,
                                               std::shared_ptr<WebServiceProtocol> delegate) {
    return std::make_shared<WebService>(std::move(action), std::move(delegate));
}

WebService::WebService(std::string action, std::shared_ptr<WebServiceProtocol> delegate)
    : delegate_(std::move(delegate)), webServiceUrl_(core::Configuration::currentService().endpoint),
      webServiceAction_(std::move(action)) {}

WebService::WebService() : WebService(std::string(), nullptr) {}

WebService::~WebService() = default;

void WebService::getWebServiceResult(const std::string& resultElement) {
    const std::shared_ptr<WebService> self = weak_from_this().lock();
    assert(self && "a request lives in a shared_ptr");
    webServiceResult_ = resultElement;

    stopTimer();
    timer_ = core::Timer::scheduledTimer(kTimeOutSeconds, false, [self](core::Timer&) { self->timeOut(); });

    const core::Configuration::Service service = core::Configuration::currentService();
    net::HttpRequest request;
    request.method = "POST";
    request.url = webServiceUrl_;
    request.body = net::compress(ServiceEnvelope::text(webServiceAction_, webServiceParameter_,
                                                       service.endpoint, service.serviceNamespace),
                                 net::CompressionFormat::Gzip);
    request.headers.reserve(2);
    request.headers.push_back({"Content-Type", "application/x-gzip"});
    request.headers.push_back({"Content-Length", std::to_string(request.body.size())});

    connection_ = net::HttpConnection::connectionWithRequest(
        request, std::make_shared<ConnectionEvents>(self), net::BodyDelivery::Gathered);
    if (connection_.expired()) {
        // Reported from the run loop like every other outcome, never from inside this call.
        core::RunLoop::current().post([self] { self->WebServiceGetError(kConnectionIsNull); });
    }
}

void WebService::didReceiveResponse() {
    webData_.clear();
    receivedBytes_ = 0;
}

void WebService::didReceiveData(net::HttpConnection& connection, std::string_view data) {
    receivedBytes_ += data.size();
    if (receivedBytes_ > kReplyLimit) {
        // A body this large counts as no data, and nothing more of it is read: the connection ends
        // here without a word, so that the time-out tells the delegate as for any unreadable reply.
        connection.cancel();
    }
}

void WebService::didFailWithError() {
    WebServiceGetError(kConnectionIsError);
}

void WebService::didFinishLoading(const std::string& body) {
    std::optional<std::string> inflated = net::inflateStream(body, kReplyLimit);
    webData_ = inflated ? std::move(*inflated) : std::string();
    ResultElementReader::Outcome outcome = ResultElementReader::readInPlace(webData_, webServiceResult_);
    if (outcome.soapResults)
        soapResults_ = std::move(outcome.soapResults);
    if (outcome.complete)
        WebServiceGetCompleted();
}

void WebService::timeOut() {
    // The connection goes on, as a late reply still completes; but from now on a peer that sends a
    // byte now and then no longer keeps it (and this request, and its delegate) alive.
    if (const auto connection = connection_.lock())
        connection->demandSteadyProgress();
    WebServiceGetError(kTimeOut);
}

void WebService::WebServiceGetCompleted() {
    stopTimer();
    if (const auto delegate = delegate_)
        delegate->WebServiceGetCompleted(*this);
}

void WebService::WebServiceGetError(const std::string& error) {
    stopTimer();
    if (const auto delegate = delegate_)
        delegate->WebServiceGetErrorError(*this, error);
}

void WebService::stopTimer() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}
