#include "simulator/SimulatedService.h"

#include "simulator/AssociationRequest.h"
#include "simulator/ChatMessages.h"
#include "simulator/actions/WatchPhotos.h"
#include "simulator/MessageRecords.h"

#include "platform/core/Configuration.h"
#include "platform/core/Paths.h"
#include "platform/core/Thread.h"
#include "platform/core/Timer.h"
#include "platform/net/Compression.h"
#include "platform/net/server/HttpServer.h"
#include "platform/net/Json.h"
#include "platform/net/UrlQuery.h"
#include "simulator/PushChannelServer.h"
#include "simulator/PushDemo.h"
#include "simulator/PushPayload.h"
#include "simulator/ServiceWording.h"
#include "simulator/SoapReplyWriter.h"
#include "simulator/SoapRequestReader.h"
#include "simulator/actions/ActionClock.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"

#include <algorithm>
#include <iostream>
#include <system_error>
#include <variant>

namespace simulator {
namespace {

using nlohmann::json;

// The first two bytes of every gzip stream. A body that does not begin with them is refused before
// any inflation is tried.
constexpr std::string_view kGzipMagic = "\x1f\x8b";

// The keys as a reason quotes them: a request of many keys gets a short reason all the same.
std::string keyList(const std::vector<std::string>& keys) {
    // The separators are not counted. Once the next key would take the quoted text past 200
    // characters, the list stops with an ellipsis: keys of 150 and 60 characters give "(first,
    // ...)", since 150 + 60 > 200.
    constexpr std::size_t kQuoted = 200;
    std::string text;
    for (const std::string& key : keys) {
        if (text.size() + key.size() > kQuoted)
            return "(" + text + ", ...)";
        text += (text.empty() ? "" : ", ") + key;
    }
    return "(" + text + ")";
}

// The reply document ended as the fault has it; a document without the result element (a SOAP
// fault) stays as it is.
std::string withDocumentEnd(std::string document, const std::string& resultEndTag,
                            FaultMode::DocumentEnd end) {
    constexpr std::string_view kBodyEndTag = "</s:Body>";
    const std::size_t result = document.find(resultEndTag);
    if (result == std::string::npos)
        return document;
    const std::size_t afterResult = result + resultEndTag.size();
    switch (end) {
    case FaultMode::DocumentEnd::Whole:
        break;
    case FaultMode::DocumentEnd::CutAfterResult:
        // Everything after the result's end tag is dropped, so the later end tags are missing.
        document.resize(afterResult);
        break;
    case FaultMode::DocumentEnd::CutAfterBody:
        // Keeps the text up to and including the first body end tag after the result, and drops
        // whatever follows it.
        document.resize(document.find(kBodyEndTag, afterResult) + kBodyEndTag.size());
        break;
    case FaultMode::DocumentEnd::StrayEndTagAfterResult:
        // An end tag with no matching open element is placed right after the result.
        document.insert(afterResult, "</s:Header>");
        break;
    case FaultMode::DocumentEnd::TrailingJunk:
        // Bytes that are not XML follow the otherwise complete document.
        document += "\n<<\x01\xff not xml";
        break;
    }
    return document;
}

} // namespace

// The fixtures are found through QUORVANE_SOURCE_DIR, so they do not depend on the working
// directory.
std::filesystem::path SimulatedService::demoFixtureFile() {
    return std::filesystem::path(QUORVANE_SOURCE_DIR) / "simulator" / "fixtures" / "demo.json";
}

std::filesystem::path SimulatedService::demoPicturesFolder() {
    return std::filesystem::path(QUORVANE_SOURCE_DIR) / "simulator" / "fixtures" / "pictures";
}

std::filesystem::path SimulatedService::demoHelpFolder() {
    return std::filesystem::path(QUORVANE_SOURCE_DIR) / "simulator" / "fixtures" / "help";
}

std::filesystem::path SimulatedService::demoVoiceFile() {
    return std::filesystem::path(QUORVANE_SOURCE_DIR) / "simulator" / "fixtures" / "voices" / "watch-hello.amr";
}

SimulatedService::SimulatedService() : SimulatedService(Options{}) {}

// The built-in actions are registered at construction, so they are known before any start. The
// push demo writes to standard output.
SimulatedService::SimulatedService(Options options)
    : options_(std::move(options)), picturesFolder_(options_.picturesFolder) {
    addAllActions(registry_);
    if (options_.pushDemo)
        pushDemo_ = std::make_unique<PushDemo>(*this, std::cout);
}

SimulatedService::~SimulatedService() {
    stop();
}

bool SimulatedService::start() {
    // Stopping first lets start be called again: a running thread and its servers are torn down
    // before a new store is opened.
    stop();
    {
        std::lock_guard lock(mutex_);
        std::filesystem::path file;
        // A failure to create the folder is not reported here. It shows only if the store then
        // cannot open its file.
        if (!options_.dataFolder.empty()) {
            std::error_code error;
            std::filesystem::create_directories(options_.dataFolder, error);
            file = options_.dataFolder / "simulator.sqlite";
        }
        store_ = std::make_unique<SimulatorStore>(file, options_.keptReports);
        if (!store_->isOpen()) {
            problem_ = "cannot open the state database " + file.string();
            return false;
        }
        // The fixture seeds only a store without accounts, so a database that already holds
        // accounts keeps its state.
        if (!options_.fixtureFile.empty() && !store_->hasAccounts()) {
            const auto text = core::readFile(options_.fixtureFile);
            const auto fixture = text ? net::parseJsonObject(*text) : std::nullopt;
            // Three cases end here: a file that cannot be read, a text that is not a JSON object,
            // and a fixture the store rejects. The store's reason, if any, stays appended after
            // the file name.
            if (!fixture || !store_->loadFixture(*fixture, problem_)) {
                problem_ = "cannot load the fixture " + options_.fixtureFile.string() + " " + problem_;
                return false;
            }
        }
    }
    // The thread's setup function writes these flags through references, and they are checked once
    // the thread has been made.
    bool listening = false;
    bool pushListening = false;
    // With no files port there is nothing extra to listen on, so this check passes from the start.
    bool filesListening = !options_.filesPort;
    net::HttpServer::Limits limits;
    limits.maxBodyBytes = kMaxEnvelopeBytes;
    limits.idleTimeout = options_.idleTimeout;
    thread_ = std::make_unique<core::Thread>(
        "simulator",
        [this, &listening, &pushListening, &filesListening, limits] {
            // The servers are created on the service thread, so they belong to its run loop. Both
            // send every exchange to handle.
            server_ = std::make_unique<net::HttpServer>(
                [this](std::shared_ptr<net::HttpExchange> exchange) { handle(std::move(exchange)); }, limits);
            listening = server_->listen(options_.port);
            port_ = server_->port();
            // Without a separate files server, file downloads use the main port.
            filesPort_ = port_;
            if (listening && options_.filesPort) {
                filesServer_ = std::make_unique<net::HttpServer>(
                    [this](std::shared_ptr<net::HttpExchange> exchange) { handle(std::move(exchange)); },
                    limits);
                filesListening = filesServer_->listen(*options_.filesPort);
                filesPort_ = filesServer_->port();
            }
            auto pushServer = std::make_unique<PushChannelServer>();
            pushListening = pushServer->listen(options_.pushPort);
            pushPort_ = pushServer->port();
            std::lock_guard lock(mutex_);
            // loop_ is set under the mutex because announce reads it, from other threads, to post
            // deliveries.
            loop_ = &core::RunLoop::current();
            pushServer_ = std::move(pushServer);
        },
        core::Thread::Lifetime::UntilStopped);
    if (!listening || !pushListening || !filesListening) {
        // Reports the first port that failed, checking the main port, then the push port, then the
        // files port.
        const std::uint16_t refused = !listening       ? options_.port
                                      : !pushListening ? options_.pushPort
                                                       : options_.filesPort.value_or(0);
        problem_ = "cannot listen on 127.0.0.1:" + std::to_string(refused);
        // Tears down whatever did start, so a failed start leaves no thread behind.
        stop();
        return false;
    }
    return true;
}

void SimulatedService::stop() {
    if (!thread_)
        return;
    // The server belongs to its thread: it is closed there, and the loop stops after it.
    thread_->loop().post([this] {
        // The push server is moved out under the lock, so deliver and pushChannelTokens find none
        // from then on. It is closed after the lock is released.
        std::unique_ptr<PushChannelServer> pushServer;
        {
            std::lock_guard lock(mutex_);
            loop_ = nullptr;
            pushServer = std::move(pushServer_);
        }
        if (pushServer)
            pushServer->close();
        server_.reset();
        filesServer_.reset();
        core::RunLoop::current().stop();
    });
    // join returns once the posted teardown has run and the loop has stopped.
    thread_->join();
    thread_.reset();
}

std::string SimulatedService::endpoint() const {
    return "http://127.0.0.1:" + std::to_string(port_) + kServicePath;
}

std::string SimulatedService::pushChannelAddress() const {
    return "127.0.0.1:" + std::to_string(pushPort_);
}

std::string SimulatedService::fileServerHost() const {
    return "127.0.0.1:" + std::to_string(filesPort_);
}

// Only the path counts, so a query such as language=zh-Hant does not change the match.
bool SimulatedService::isHelpPicture(const std::string& target) {
    const std::string_view path = net::targetPath(target);
    return path == kK4HelpPath || path == kK5HelpPath;
}

std::optional<std::string> SimulatedService::helpPicture(const std::string& target) const {
    // The file's name is made of known parts only, never of the request's text.
    const std::string family = net::targetPath(target) == kK4HelpPath ? "k4" : "k5";
    const std::string asked = net::queryValue(target, "language").value_or("");
    // An unknown or absent language falls back to English: language=fr on the K4 path reads
    // k4_app_help.en.jpg from the help folder.
    const std::string language = asked == "zh-Hans" || asked == "zh-Hant" ? asked : "en";
    if (options_.helpFolder.empty())
        return std::nullopt;
    return core::readFile(options_.helpFolder / (family + "_app_help." + language + ".jpg"));
}

void SimulatedService::useAsServiceEndpoint() const {
    // Starts from the current configuration, so only the addresses and the namespace change.
    core::Configuration configuration = core::Configuration::current();
    configuration.serviceEndpoint = endpoint();
    configuration.serviceNamespace = options_.serviceNamespace;
    configuration.fileServerHost = fileServerHost();
    configuration.pushChannel = pushChannelAddress();
    // Help pictures are served by the main server, so the help host uses the main port, not the
    // files port.
    configuration.helpPageServer = "127.0.0.1:" + std::to_string(port_);
    core::Configuration::set(configuration);
}

std::vector<RecordedRequest> SimulatedService::requests() const {
    std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it while requests keep arriving.
    return {requests_.begin(), requests_.end()};
}

std::size_t SimulatedService::requestCount() const {
    std::lock_guard lock(mutex_);
    // Counts every request kept since the last clear, including those already dropped from the
    // bounded list.
    return requestCount_;
}

void SimulatedService::clearRequests() {
    std::lock_guard lock(mutex_);
    requests_.clear();
    recordedBytes_ = 0;
    requestCount_ = 0;
}

// Called with mutex_ held.
void SimulatedService::keepRecord(RecordedRequest request) {
    ++requestCount_;
    recordedBytes_ += request.heldBytes();
    requests_.push_back(std::move(request));
    // Drops the oldest records until both the count bound and the byte bound hold. The newest
    // record is never dropped, so a single oversized request is still kept. With a bound of 3
    // records, the fourth record drops the first.
    while (requests_.size() > 1 && (requests_.size() > options_.recordedRequests ||
                                    recordedBytes_ > options_.recordedBytes)) {
        recordedBytes_ -= requests_.front().heldBytes();
        requests_.pop_front();
    }
}

void SimulatedService::setFaults(const std::string& action, FaultMode faults) {
    std::lock_guard lock(mutex_);
    // One FaultMode per action name, replacing any earlier one. handle also looks up kAmrPath here
    // for voice downloads.
    faults_[action] = std::move(faults);
}

void SimulatedService::clearFaults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

void SimulatedService::setResultText(const std::string& action, std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    // A set text answers every call of that action in place of its handler; nullopt restores
    // normal handling.
    if (text)
        resultTexts_[action] = std::move(*text);
    else
        resultTexts_.erase(action);
}

bool SimulatedService::loadFixture(const json& fixture) {
    std::lock_guard lock(mutex_);
    // Fails when there is no store yet. A rejected fixture leaves its reason in problem_.
    return store_ && store_->loadFixture(fixture, problem_);
}

std::optional<std::string> SimulatedService::verificationCode(const std::string& phoneNumber) {
    std::optional<std::string> code;
    withStore([&](SimulatorStore& store) {
        const auto sent = store.verificationCode(phoneNumber);
        // A code counts only until its expiry time. An expired code gives nullopt, and so does a
        // number that was never sent one.
        if (sent && sent->expiresAtMs > nowMilliseconds())
            code = sent->code;
    });
    return code;
}

void SimulatedService::withStore(const std::function<void(SimulatorStore&)>& work) {
    std::lock_guard lock(mutex_);
    // Before start there is no store, and the work is not run.
    if (store_)
        work(*store_);
}

void SimulatedService::addAction(ActionDefinition definition) {
    std::lock_guard lock(mutex_);
    registry_.add(std::move(definition));
}

void SimulatedService::addPicture(const std::string& serverPath, std::string bytes) {
    std::lock_guard lock(mutex_);
    // Pictures added here are looked up before the store, the pictures folder and the watch
    // photos.
    pictures_[serverPath] = std::move(bytes);
}

std::string SimulatedService::watchName(const std::string& deviceId) {
    // Called with mutex_ held and a store present. An unknown watch, or one without BabyName,
    // gives an empty name.
    const auto watch = store_->device(deviceId);
    return watch ? net::jsonText(*watch, "BabyName").value_or("") : std::string();
}

// Called with mutex_ held. Unless pushOnly is set, a notification is stored for the account's
// poll; the push is then built and its delivery posted to the service thread.
void SimulatedService::announce(const Announcement& announcement, bool pushOnly) {
    if (!pushOnly) {
        store_->addNotification(announcement.loginId, {{"Type", announcement.type},
                                                       {"DeviceID", announcement.deviceId},
                                                       {"Content", announcement.detail},
                                                       {"Message", announcement.alert}});
    }
    // The badge sums the voice, message, SMS and photo counts of every entry unread returns. Two
    // unread voices and one unread photo give a badge of 3.
    long long badge = 0;
    for (const SimulatorStore::Unread& counts : store_->unread(announcement.loginId))
        badge += counts.voice + counts.message + counts.sms + counts.photo;
    json payload = PushPayload::make(announcement.type, announcement.deviceId, announcement.detail,
                                     announcement.alert, badge);
    // Without a loop (before start or after stop), the notification is stored but no push is sent
    // or recorded.
    if (!loop_)
        return;
    // The token is read now, under the lock, while the delivery runs later on the loop thread.
    loop_->post([this, loginId = announcement.loginId, token = store_->pushToken(announcement.loginId),
                 payload = std::move(payload)]() mutable {
        deliver(std::move(loginId), std::move(token), std::move(payload));
    });
}

void SimulatedService::deliver(std::string loginId, std::optional<std::string> token, json payload) {
    // Runs as a posted task rather than inside announce, so it takes the mutex itself.
    std::lock_guard lock(mutex_);
    std::size_t channels = 0;
    if (token && pushServer_)
        channels = pushServer_->send(*token, payload.dump(-1, ' ', false, json::error_handler_t::replace));
    sentPushes_.push_back({std::move(loginId), std::move(payload), channels});
}

bool SimulatedService::requestAssociation(const std::string& deviceId, const std::string& requesterLoginId) {
    std::lock_guard lock(mutex_);
    // Without a store, nothing is asked.
    const auto request = store_ ? AssociationRequest::ask(*store_, deviceId, requesterLoginId) : std::nullopt;
    if (!request)
        return false;
    // Type 2 goes to the watch's administrator, carrying the request's content and message.
    announce({request->administrator, 2, deviceId, request->content, request->message});
    return true;
}

bool SimulatedService::approveAssociation(const std::string& deviceId, const std::string& requesterLoginId) {
    std::lock_guard lock(mutex_);
    // The watch and the account must both exist, and takeAssociationRequest must succeed, before
    // anything is bound.
    if (!store_ || !store_->device(deviceId) || !store_->account(requesterLoginId) ||
        !store_->takeAssociationRequest(deviceId, requesterLoginId))
        return false;
    store_->bindDevice(requesterLoginId, deviceId);
    // Type 3 goes only to the requester, worded in the requester's language with an empty name.
    announce({requesterLoginId, 3, deviceId, "",
              worded(*store_, requesterLoginId, wordings::kJoined, "", watchName(deviceId))});
    return true;
}

bool SimulatedService::changeWatch(const std::string& deviceId, const json& fields) {
    std::lock_guard lock(mutex_);
    auto watch = store_ ? store_->device(deviceId) : std::nullopt;
    if (!watch || !fields.is_object())
        return false;
    // merge_patch follows JSON Merge Patch: a null value removes a field, an object merges into
    // the field, and any other value replaces it.
    watch->merge_patch(fields);
    // A patch that changes or removes DeviceID is refused before saving, so the stored watch stays
    // as it was.
    if (net::jsonText(*watch, "DeviceID").value_or("") != deviceId)
        return false; // a watch keeps its id
    store_->saveDevice(*watch);
    // Every account bound to the watch gets a type 3 push, worded in its own language.
    for (const std::string& loginId : store_->accountsOf(deviceId))
        announce({loginId, 3, deviceId, "",
                  worded(*store_, loginId, wordings::kDetailsChanged, "", watchName(deviceId))});
    return true;
}

bool SimulatedService::removeBinding(const std::string& loginId, const std::string& deviceId) {
    std::lock_guard lock(mutex_);
    if (!store_ || !store_->unbindDevice(loginId, deviceId))
        return false;
    // Type 9 goes only to the account that lost the watch.
    announce(
        {loginId, 9, deviceId, "", worded(*store_, loginId, wordings::kUnbound, "", watchName(deviceId))});
    return true;
}

bool SimulatedService::watchSendsVoice(const std::string& deviceId, const std::string& amr, int seconds) {
    std::lock_guard lock(mutex_);
    // Only a body that passes ChatMessages::isAmrFile is stored.
    return store_ && ChatMessages::isAmrFile(amr) &&
           ChatMessages(*store_).add(deviceId, "", ChatMessages::Kind::Voice, amr, seconds).has_value();
}

bool SimulatedService::watchSendsText(const std::string& deviceId, const std::string& text) {
    std::lock_guard lock(mutex_);
    // The length passed for a text message is its size in bytes, not in characters.
    return store_ && ChatMessages(*store_).add(deviceId, "", ChatMessages::Kind::Text, text,
                                               static_cast<long long>(text.size())).has_value();
}

bool SimulatedService::recordMessage(const std::string& deviceId, int type, const std::string& content,
                                     const std::string& message) {
    std::lock_guard lock(mutex_);
    return store_ && MessageRecords(*store_).add(deviceId, type, content, message).has_value();
}

bool SimulatedService::sendPush(const std::string& loginId, int type, const std::string& deviceId,
                                const std::string& detail, const std::string& alert) {
    std::lock_guard lock(mutex_);
    if (!store_ || !store_->account(loginId))
        return false;
    // pushOnly sends the push but stores no notification for the poll.
    announce({loginId, type, deviceId, detail, alert}, true);
    return true;
}

std::vector<SentPush> SimulatedService::sentPushes() const {
    std::lock_guard lock(mutex_);
    return sentPushes_;
}

std::vector<std::string> SimulatedService::pushChannelTokens() const {
    std::lock_guard lock(mutex_);
    return pushServer_ ? pushServer_->tokens() : std::vector<std::string>{};
}

// Routes each exchange by path and method. Image, voice and help downloads are answered here;
// anything other than a POST to the service path is refused; a service call goes through answer
// and then reply. Each branch keeps exactly one record before it responds.
void SimulatedService::handle(std::shared_ptr<net::HttpExchange> exchange) {
    const net::HttpRequest& request = exchange->request();
    RecordedRequest record;
    record.method = request.method;
    record.target = request.url;
    record.headers = request.headers;
    record.bodyLength = request.body.size();

    // One lock for the whole exchange: a test that sees the request also sees its delayed reply
    // scheduled, so that advancing the clock reaches it.
    std::lock_guard lock(mutex_);
    // A picture is looked up in this order: pictures added with addPicture, the store's uploads,
    // the pictures folder, then watch photos.
    if (net::targetPath(request.url) == kImagePath && request.method == "GET") {
        const auto path = net::queryValue(request.url, "path");
        std::optional<std::string> picture;
        if (path) {
            const auto added = pictures_.find(*path);
            if (added != pictures_.end())
                picture = added->second;
            else if (auto uploaded = store_ ? store_->picture(*path) : std::nullopt)
                picture = std::move(uploaded);
            else
                picture = picturesFolder_.read(*path);
            if (!picture && store_)
                picture = watchPhotoPicture(*store_, *path);
        }
        if (!picture)
            record.problem =
                path && !PictureFolder::isServablePath(*path) ? "not a picture path" : "no such picture";
        keepRecord(std::move(record));
        if (picture)
            exchange->respond({200, {{"Content-Type", "image/png"}}, std::move(*picture)});
        else
            exchange->respond({404, {}, {}});
        return;
    }
    if (net::targetPath(request.url) == kAmrPath && request.method == "GET") {
        const auto path = net::queryValue(request.url, "path");
        std::optional<std::string> file;
        if (path && store_)
            file = ChatMessages(*store_).file(*path);
        if (!file)
            record.problem = "no such file";
        keepRecord(std::move(record));
        // Voice downloads use the FaultMode set under kAmrPath, and only its stall and delay take
        // effect.
        const auto fault = faults_.find(kAmrPath);
        const FaultMode faults = fault != faults_.end() ? fault->second : FaultMode{};
        if (faults.stall)
            return; // unanswered: the client gives up by itself
        net::HttpResponse response{404, {}, {}};
        if (file)
            response = {200, {{"Content-Type", "application/octet-stream"}}, std::move(*file)};
        // A zero or negative delay answers at once; otherwise a timer holds the exchange and the
        // response until it answers.
        if (faults.delay <= core::Duration::zero()) {
            exchange->respond(response);
            return;
        }
        core::Timer::scheduledTimer(faults.delay, false,
                                    [exchange = std::move(exchange), response = std::move(response)](core::Timer&) {
                                        exchange->respond(response);
                                    });
        return;
    }
    if (isHelpPicture(request.url) && request.method == "GET") {
        std::optional<std::string> help = helpPicture(request.url);
        if (!help)
            record.problem = "no such picture";
        keepRecord(std::move(record));
        if (help)
            exchange->respond({200, {{"Content-Type", "image/jpeg"}}, std::move(*help)});
        else
            exchange->respond({404, {}, {}});
        return;
    }
    // Only the exact service path, query included, is served. A POST to any other path gets 404,
    // and any other method on the service path gets 405.
    if (request.url != kServicePath || request.method != "POST") {
        record.problem = request.url != kServicePath ? "no such path" : "only POST is served";
        keepRecord(std::move(record));
        exchange->respond({request.url != kServicePath ? 404 : 405, {}, {}});
        return;
    }
    // answer fills in the record's action, parameters, envelope and problem, so it must run before
    // the record is kept.
    const Answer outcome = answer(record, request.body);
    // The push demo learns of each Login that carries an appleId and is answered with Code 1. The
    // LoginId is taken from the answer's JSON.
    if (pushDemo_ && record.action == "Login" && !outcome.faulted && !record.value("appleId").empty()) {
        const auto signedIn = net::parseJsonObject(outcome.resultText);
        if (signedIn && net::jsonInteger(*signedIn, "Code") == 1)
            pushDemo_->accountSignedIn(net::jsonText(*signedIn, "LoginId").value_or(""));
    }
    const auto faults = faults_.find(record.action);
    // The FaultMode is looked up by the action read from the envelope. An envelope that could not
    // be read leaves the action empty.
    const FaultMode applied = faults == faults_.end() ? FaultMode{} : faults->second;
    // The action is copied here because the record is moved into the list on the next line.
    const std::string action = record.action;
    keepRecord(std::move(record));
    reply(std::move(exchange), action, outcome, applied);
}

SimulatedService::Answer SimulatedService::answer(RecordedRequest& record, const std::string& body) {
    // Each refusal is a 500 SOAP fault marked as faulted, so reply sends it without wrapping it.
    // The reason is also kept in the record.
    const auto refuse = [&record](const std::string& code, const std::string& reason) {
        record.problem = reason;
        return Answer{500, SoapReplyWriter::fault(code, reason), true};
    };
    const net::HttpHeader* contentType = net::findHeader(record.headers, "Content-Type");
    // The header value must match exactly, so a value with a charset suffix is refused.
    if (!contentType || contentType->value != "application/x-gzip")
        return refuse("s:Sender", "the body must be sent as application/x-gzip");
    if (!body.starts_with(kGzipMagic))
        return refuse("s:Sender", "the body is not a gzip stream");
    // Inflation is bounded by kMaxEnvelopeBytes, the same bound the server puts on the compressed
    // body.
    auto inflated = net::inflateStream(body, kMaxEnvelopeBytes);
    if (!inflated)
        return refuse("s:Sender", "the body is not one complete gzip stream of at most " +
                                      std::to_string(kMaxEnvelopeBytes) + " bytes inflated");
    record.envelope = std::move(*inflated);

    auto read = SoapRequestReader::read(record.envelope, options_.serviceNamespace, kServicePath);
    if (const auto* refusal = std::get_if<SoapRequestReader::Refusal>(&read))
        return refuse(refusal->code, refusal->reason);
    // Copies the action and parameters that were read into the record's ServiceCall part. The HTTP
    // fields of the record stay as they were.
    static_cast<ServiceCall&>(record) = std::get<ServiceCall>(std::move(read));

    // An unknown action and a known action whose parameters fit none of its forms get different
    // reasons.
    if (!registry_.knows(record.action))
        return refuse("s:Sender", "the action " + record.action + " is not supported");
    const ActionDefinition* definition = registry_.find(record.action, record);
    if (!definition)
        return refuse("s:Sender",
                      "the parameters " + keyList(record.keys()) + " match no form of " + record.action);

    // A text set by setResultText is sent before the session is checked or the handler runs, and
    // it is not reworded.
    if (const auto forged = resultTexts_.find(record.action); forged != resultTexts_.end())
        return Answer{200, forged->second, false};
    const auto answered = [&](json result) {
        // For actions whose texts the application shows as they stand, the Message key is replaced
        // by its wording in the caller's language. For an account with language "2", that is the
        // key's simplified Chinese text.
        if (std::ranges::find(kActionsAnsweredInWords, record.action) != std::end(kActionsAnsweredInWords)) {
            const std::string key = net::jsonText(result, "Message").value_or("");
            result["Message"] = writtenMessage(*store_, record.value("loginId"), key);
        }
        return Answer{200, result.dump(-1, ' ', false, json::error_handler_t::replace), false};
    };
    // A session action from an unknown account, or from an account whose session is no longer
    // valid, gets reply(0, "abnormal_login") as a normal 200 answer, and the handler is not
    // called.
    if (definition->needsSession) {
        const auto account = store_->account(record.value("loginId"));
        if (!account || !account->sessionValid)
            return answered(simulator::reply(0, "abnormal_login"));
    }
    try {
        return answered(definition->handler(record, *store_));
    } catch (const std::exception& error) { // a fixture of a shape the handler cannot read
        return refuse("s:Receiver", std::string("the service failed: ") + error.what());
    }
}

void SimulatedService::reply(std::shared_ptr<net::HttpExchange> exchange, const std::string& action,
                             const Answer& outcome, const FaultMode& faults) {
    // Closes the connection with nothing sent.
    if (faults.closeWithoutReply) {
        exchange->close();
        return;
    }
    if (faults.stall)
        return; // the exchange is dropped unanswered; the client waits until it gives up

    net::HttpResponse response;
    // Only a fault status other than 200 overrides the answer's status. A fault of 200 keeps the
    // answer's status, so it cannot turn a refused call's 500 into 200.
    response.status = faults.httpStatus != 200 ? faults.httpStatus : outcome.status;
    // A forged body is sent exactly as set, and none of the document, encoding or truncation
    // faults apply to it.
    if (faults.forgedBody) {
        response.body = *faults.forgedBody;
    } else {
        // A refusal is already a whole SOAP fault document; any other answer's text is wrapped in
        // the action's response. The document-end fault then looks for the action's result end
        // tag, such as "</LoginResult>".
        const std::string envelope = withDocumentEnd(
            outcome.faulted ? outcome.resultText
                            : SoapReplyWriter::response(options_.serviceNamespace, action, outcome.resultText,
                                                        {faults.prefixedResult, faults.emptyResult}),
            "</" + action + "Result>", faults.documentEnd);
        switch (faults.encoding) {
        case FaultMode::Encoding::Gzip:
            response.body = net::compress(envelope, net::CompressionFormat::Gzip);
            break;
        case FaultMode::Encoding::Zlib:
            response.body = net::compress(envelope, net::CompressionFormat::Zlib);
            break;
        case FaultMode::Encoding::Plain:
            response.body = envelope;
            break;
        }
        // Truncation halves the encoded bytes, so 300 gzip bytes become 150 and the client sees an
        // incomplete stream.
        if (faults.truncated)
            response.body.resize(response.body.size() / 2);
    }
    // Both the Gzip and the Zlib encodings are labelled application/x-gzip. A plain or forged body
    // is labelled as SOAP XML.
    const bool compressed = !faults.forgedBody && faults.encoding != FaultMode::Encoding::Plain;
    response.headers.push_back(
        {"Content-Type", compressed ? "application/x-gzip" : "application/soap+xml; charset=utf-8"});

    // As for voice downloads, a positive delay hands the exchange and the response to a timer, and
    // the reply goes out when it fires.
    if (faults.delay <= core::Duration::zero()) {
        exchange->respond(response);
        return;
    }
    core::Timer::scheduledTimer(
        faults.delay, false, [exchange = std::move(exchange), response = std::move(response)](core::Timer&) {
            exchange->respond(response);
        });
}

} // namespace simulator
