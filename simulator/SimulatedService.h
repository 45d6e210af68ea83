#pragma once

#include "platform/core/Clock.h"
#include "simulator/ActionRegistry.h"
#include "simulator/FaultMode.h"
#include "simulator/PictureFolder.h"
#include "simulator/RecordedRequest.h"
#include "simulator/SentPush.h"

#include <cstddef>
#include <cstdint>
#include <deque>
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
class RunLoop;
class Thread;
} // namespace core
namespace net {
class HttpExchange;
class HttpServer;
} // namespace net

namespace simulator {

class PushChannelServer;
class PushDemo;

// The stand-in for the remote service: SOAP 1.2 over HTTP POST on loopback at "/Client", gzip bodies
// both ways, one JSON result text per action. It runs on a thread of its own; everything here may
// be called from any thread.
//
// It is also the push sender: a push channel on loopback (PushChannelServer) to which each phone's
// channel connects, saying the device token it signs in with; a push for an account goes to the
// channels of the token that account last signed in with.
//
// For tests: start it on port 0, point the client at endpoint(), then read what it received
// (requests()), change its state (loadFixture(), withStore()), and make one action misbehave
// (setFaults()) or answer a forged result text (setResultText()). Events that the service announces
// by push (requestAssociation(), approveAssociation(), changeWatch(), removeBinding(), sendPush())
// change the state and send the push; sentPushes() tells what went out.
class SimulatedService {
public:
    static constexpr const char* kServicePath = "/Client";
    // The file server's picture read, served on the service's port (and on the files port when
    // one is given): GET with the query value "path", answered from the pictures added by tests,
    // else from the pictures folder.
    static constexpr const char* kImagePath = "/IFile/GetImage";
    // The file server's read of a chat message's file (an AMR voice or a text body) by server path.
    // setFaults(kAmrPath, ...) delays or stalls these reads (the other faults do not apply).
    static constexpr const char* kAmrPath = "/IFile/GetAMR";
    // The help pictures of the two watch families, served by GET on the service's port in the language
    // of the query value "language" ("en", "zh-Hans" or "zh-Hant"; English for any other): the files
    // "<k4|k5>_app_help.<language>.jpg" of the help folder, whose words tools/imagegen draws.
    static constexpr const char* kK4HelpPath = "/download/k4_app_help.jpg";
    static constexpr const char* kK5HelpPath = "/download/k5_app_help.jpg";
    // The largest request envelope read, inflated (and the largest body taken): far above the
    // largest the application sends (a picture or a voice message as hexadecimal text), far below
    // what a small compressed body could otherwise make the service hold.
    static constexpr std::size_t kMaxEnvelopeBytes = std::size_t{4} << 20;

    struct Options {
        std::filesystem::path dataFolder; // where the state database lives; empty: in memory
        std::uint16_t port = 0;           // 0: an ephemeral port
        std::uint16_t pushPort = 0;       // the push channel's; 0: an ephemeral port
        // A port of its own for the file server, as deployments have; none: the service's port.
        std::optional<std::uint16_t> filesPort = std::nullopt;
        std::string serviceNamespace = "tempuri.org";
        // Loaded when the state has no account yet; empty: none.
        std::filesystem::path fixtureFile = demoFixtureFile();
        // The file server's pictures by server path (see PictureFolder); empty: none.
        std::filesystem::path picturesFolder = demoPicturesFolder();
        // The help pictures (see kK4HelpPath); empty: none.
        std::filesystem::path helpFolder = demoHelpFolder();
        // Plays the demo's timeline of pushes after the first sign-in with a push token (PushDemo).
        bool pushDemo = false;
        // What requests() keeps: the newest requests, at most this many, and older ones only while
        // the envelopes and values kept stay within the bytes (the newest is always kept).
        std::size_t recordedRequests = 1000;
        std::size_t recordedBytes = std::size_t{16} << 20;
        // What the state keeps of "ExceptionError" reports, which need no sign-in: the newest, within
        // these limits.
        ReportLimits keptReports{};
        // A connection that keeps the service waiting this long is closed (HttpServer::Limits).
        core::Duration idleTimeout = std::chrono::seconds(60);
    };

    static std::filesystem::path demoFixtureFile();
    static std::filesystem::path demoPicturesFolder();
    static std::filesystem::path demoHelpFolder();
    // The voice the demo's watch sends (an AMR file).
    static std::filesystem::path demoVoiceFile();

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
    std::uint16_t pushPort() const { return pushPort_; }
    // "127.0.0.1:<push port>"
    std::string pushChannelAddress() const;
    // "127.0.0.1:<files port>", or of the service's port when the files have none of their own.
    std::string fileServerHost() const;
    // Points the application's configuration (serviceEndpoint, serviceNamespace, fileServerHost,
    // pushChannel, helpPageServer) at this service.
    void useAsServiceEndpoint() const;

    // The newest requests received, oldest first, as many as Options::recordedRequests and
    // Options::recordedBytes keep.
    std::vector<RecordedRequest> requests() const;
    // How many requests were received since the start or the last clearRequests(), kept or not.
    std::size_t requestCount() const;
    void clearRequests();

    void setFaults(const std::string& action, FaultMode faults);
    void clearFaults();
    // Answers the action with this result text instead of its handler's reply; nothing restores it.
    void setResultText(const std::string& action, std::optional<std::string> text);

    bool loadFixture(const nlohmann::json& fixture);
    // The code the service last sent by short message to the phone number ("ForgotCheck"), while it
    // is still valid and unspent.
    std::optional<std::string> verificationCode(const std::string& phoneNumber);
    // Runs the work with the state, on the calling thread, while no request is being handled.
    void withStore(const std::function<void(SimulatorStore&)>& work);

    // Further actions (tests of actions not yet in the families).
    void addAction(ActionDefinition definition);
    // A picture the file server hands out for the server path, before the folder's; an unknown path
    // answers 404.
    void addPicture(const std::string& serverPath, std::string bytes);

    // Events the service announces. Each changes the state, adds the entry that the account's next
    // "GetNotification" carries, and pushes to the account's phone (on the service's thread, soon
    // after the call returns). Each answers false, changing and sending nothing, when an account or
    // the watch it names is unknown or the event does not apply.
    //
    // Type 2 to the watch's administrator (the bound account whose "UserId" is the watch's): the
    // requester asks to be associated with the watch; the request stays pending until approved.
    bool requestAssociation(const std::string& deviceId, const std::string& requesterLoginId);
    // Type 3 to the requester: its pending request was approved, and the watch is bound to it.
    bool approveAssociation(const std::string& deviceId, const std::string& requesterLoginId);
    // Type 3 to every account bound to the watch: the fields (top-level keys of a "deviceList" entry,
    // merged as a JSON merge patch) changed.
    bool changeWatch(const std::string& deviceId, const nlohmann::json& fields);
    // Type 9 to the account: the watch's binding to it was removed.
    bool removeBinding(const std::string& loginId, const std::string& deviceId);
    // The watch says something to its family: a voice (an AMR file) or a text. Every account bound
    // to it gets the entry in its next "GetDeviceVoice" and an unread voice for its poll.
    bool watchSendsVoice(const std::string& deviceId, const std::string& amr, int seconds);
    bool watchSendsText(const std::string& deviceId, const std::string& text);
    // An entry of the watch's message record (Type as the record codes it: 2 a binding request whose
    // Content is the requester's UserId, ",", its name; 101 to 199 an alarm at "lat-lng"; ...). Every
    // account bound to the watch gets it in its next "GetMessage" and an unread message for its poll.
    bool recordMessage(const std::string& deviceId, int type, const std::string& content,
                       const std::string& message);

    // A push alone, of any type (4, for one), with no change of state and no poll entry.
    bool sendPush(const std::string& loginId, int type, const std::string& deviceId,
                  const std::string& detail, const std::string& alert);

    // Every push sent, once its channels have been written to, oldest first.
    std::vector<SentPush> sentPushes() const;
    // The tokens of the phones' channels connected now (one per channel that has said its token).
    std::vector<std::string> pushChannelTokens() const;

private:
    struct Answer {
        int status = 200;
        std::string resultText; // the reply's JSON, or the fault's envelope when faulted
        bool faulted = false;
    };

    void handle(std::shared_ptr<net::HttpExchange> exchange);
    static bool isHelpPicture(const std::string& target);
    // The help picture the target asks for; none when its file is missing.
    std::optional<std::string> helpPicture(const std::string& target) const;
    // Under mutex_: keeps the request, and lets the oldest go past the limits.
    void keepRecord(RecordedRequest request);
    Answer answer(RecordedRequest& record, const std::string& body);
    void reply(std::shared_ptr<net::HttpExchange> exchange, const std::string& action, const Answer& answer,
               const FaultMode& faults);

    struct Announcement {
        std::string loginId;
        int type = 0;
        std::string deviceId;
        std::string detail;
        std::string alert;
    };
    // Under mutex_: the poll entry (unless pushOnly) and the push, handed to the service's thread.
    void announce(const Announcement& announcement, bool pushOnly = false);
    void deliver(std::string loginId, std::optional<std::string> token, nlohmann::json payload);
    // The watch's "BabyName"; empty when it has none (the wordings then say "the watch").
    std::string watchName(const std::string& deviceId);

    Options options_;
    std::string problem_;
    std::uint16_t port_ = 0;

    mutable std::mutex mutex_; // guards everything below
    std::unique_ptr<SimulatorStore> store_;
    ActionRegistry registry_;
    std::deque<RecordedRequest> requests_;
    std::size_t recordedBytes_ = 0; // of requests_
    std::size_t requestCount_ = 0;
    std::map<std::string, FaultMode> faults_;
    std::map<std::string, std::string> resultTexts_;
    std::map<std::string, std::string> pictures_;
    PictureFolder picturesFolder_;
    std::vector<SentPush> sentPushes_;
    core::RunLoop* loop_ = nullptr;                 // thread_'s, while it runs
    std::unique_ptr<PushChannelServer> pushServer_; // used, created and closed on thread_

    std::uint16_t pushPort_ = 0;
    std::uint16_t filesPort_ = 0;
    std::unique_ptr<core::Thread> thread_;
    std::unique_ptr<net::HttpServer> server_;      // created and destroyed on thread_
    std::unique_ptr<net::HttpServer> filesServer_; // likewise; only with a files port
    std::unique_ptr<PushDemo> pushDemo_;           // used on thread_ only
};

} // namespace simulator
