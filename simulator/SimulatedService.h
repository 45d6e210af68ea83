#pragma once

#include "simulator/ActionRegistry.h"
#include "simulator/FaultMode.h"
#include "simulator/PictureFolder.h"
#include "simulator/RecordedRequest.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace core {
class Thread;
}
namespace net {
class HttpExchange;
class HttpServer;
} // namespace net

namespace simulator {

// The stand-in for the remote service: SOAP 1.2 over HTTP POST on loopback at "/Client", gzip bodies
// both ways, one JSON result text per action. It runs on a thread of its own; everything here may
// be called from any thread.
//
// For tests: start it on port 0, point the client at endpoint(), then read what it received
// (requests()), change its state (loadFixture(), withStore()), and make one action misbehave
// (setFaults()) or answer a forged result text (setResultText()).
class SimulatedService {
public:
    static constexpr const char* kServicePath = "/Client";
    // The file server's picture read, served on the same port: GET with the query value "path",
    // answered from the pictures added by tests, else from the pictures folder.
    static constexpr const char* kImagePath = "/IFile/GetImage";

    struct Options {
        std::filesystem::path dataFolder; // where the state database lives; empty: in memory
        std::uint16_t port = 0;           // 0: an ephemeral port
        std::string serviceNamespace = "tempuri.org";
        // Loaded when the state has no account yet; empty: none.
        std::filesystem::path fixtureFile = demoFixtureFile();
        // The file server's pictures by server path (see PictureFolder); empty: none.
        std::filesystem::path picturesFolder = demoPicturesFolder();
    };

    static std::filesystem::path demoFixtureFile();
    static std::filesystem::path demoPicturesFolder();

    SimulatedService();
    explicit SimulatedService(Options options);
    ~SimulatedService();
    SimulatedService(const SimulatedService&) = delete;
    SimulatedService& operator=(const SimulatedService&) = delete;

    // Opens the state and starts listening on the service's own thread. Answers false (with the
    // reason in problem()) when the state cannot be opened or the port cannot be taken.
    bool start();
    void stop();
    const std::string& problem() const { return problem_; }

    std::uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>/Client"
    std::string endpoint() const;
    // Points the application's configuration (serviceEndpoint, serviceNamespace, fileServerHost) at
    // this service.
    void useAsServiceEndpoint() const;

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;
    void clearRequests();

    void setFaults(const std::string& action, FaultMode faults);
    void clearFaults();
    // Answers the action with this result text instead of its handler's reply; nothing restores it.
    void setResultText(const std::string& action, std::optional<std::string> text);

    bool loadFixture(const nlohmann::json& fixture);
    // Runs the work with the state, on the calling thread, while no request is being handled.
    void withStore(const std::function<void(SimulatorStore&)>& work);

    // Further actions (tests of actions not yet in the families).
    void addAction(ActionDefinition definition);
    // A picture the file server hands out for the server path, before the folder's; an unknown path
    // answers 404.
    void addPicture(const std::string& serverPath, std::string bytes);

private:
    struct Answer {
        int status = 200;
        std::string resultText; // the reply's JSON, or the fault's envelope when faulted
        bool faulted = false;
    };

    void handle(std::shared_ptr<net::HttpExchange> exchange);
    Answer answer(RecordedRequest& record, const std::string& body);
    void reply(std::shared_ptr<net::HttpExchange> exchange, const std::string& action, const Answer& answer,
               const FaultMode& faults);

    Options options_;
    std::string problem_;
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_; // guards everything below
    std::unique_ptr<SimulatorStore> store_;
    ActionRegistry registry_;
    std::vector<RecordedRequest> requests_;
    std::map<std::string, FaultMode> faults_;
    std::map<std::string, std::string> resultTexts_;
    std::map<std::string, std::string> pictures_;
    PictureFolder picturesFolder_;

    std::unique_ptr<core::Thread> thread_;
    std::unique_ptr<net::HttpServer> server_; // created and destroyed on thread_
};

} // namespace simulator
