#include "shell/HomePoll.h"

#include "account/WatchListImport.h"
#include "location/AddressText.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/core/Thread.h"
#include "platform/core/Timer.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "platform/ui/Application.h"
#include "platform/ui/kit/Toast.h"
#include "screenkit/AssociationRequests.h"
#include "screenkit/PendingAssociationRow.h"
#include "screenkit/SentParameter.h"
#include "screenkit/SessionEnd.h"
#include "screenkit/WatchRecords.h"
#include "screenkit/WatchRelease.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "shell/HomeScreenTexts.h"
#include "shell/HomeScreenView.h"
#include "shell/NotificationStream.h"
#include "store/DataManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace {

using nlohmann::json;

constexpr double kToastSeconds = 3.0;
constexpr double kUnboundToastSeconds = 2.0;
constexpr double kToastOffset = 50;

core::UserSettings& settings() {
    return core::UserSettings::shared();
}

std::optional<std::string> textOf(const json& object, const char* key) {
    return net::jsonText(object, key);
}

// A list of the reply; a missing key, or one that is not a list, counts as an empty list.
const json& listOf(const json& reply, const char* key) {
    static const json* const empty = new json(json::array());
    const auto found = reply.find(key);
    return found != reply.end() && found->is_array() ? *found : *empty;
}

} // namespace

// What one poll reply's entries ask for: each refresh once per watch, and only of a watch the store
// holds (the account's watches), however many entries name others; the watch settings they write,
// written once at the reply's end as the last entry left them; and the watches the re-import stores.
struct HomePoll::FollowUps {
    std::set<std::pair<std::int64_t, std::string>> sent; // by tag and watch
    std::optional<std::set<std::string>> held;           // read from the store at the first refresh
    std::optional<std::string> noDeviceId;
    std::optional<std::string> selectDeviceId;
    std::vector<std::string> reimported; // once each, in the order the entries named them
    // The association requests: each raised (an alert and a pending row) once per reply, and at most
    // kAssociationRequestsPerReply of them; their pending rows are stored together at the reply's end.
    std::optional<std::string> noUseId;
    std::optional<std::string> addSuccess;                   // as the entries leave it; unset: the setting's
    std::set<std::pair<std::string, std::string>> requested; // by watch and requester
    std::vector<ContactModel> pendingRows;

    bool addSuccessIsSet() const {
        return addSuccess ? core::leadingInteger(*addSuccess) == 1 : settings().integer("addSuccess") == 1;
    }
    // True for a request not asked yet in this reply while there is room for one more.
    bool request(const std::string& deviceId, const std::string& requesterId) {
        return requested.size() < kAssociationRequestsPerReply &&
               requested.emplace(deviceId, requesterId).second;
    }

    bool holds(const std::string& deviceId) {
        if (!held) {
            held.emplace();
            for (const DeviceModel& watch : DataManager::shareInstance().getAllFavourie()) {
                if (watch.DeviceID)
                    held->insert(*watch.DeviceID);
            }
        }
        return held->contains(deviceId);
    }
    // A refresh entry of a held watch names it as NODeviceID; true the first time the reply asks
    // this of it.
    bool refresh(std::int64_t tag, const std::string& deviceId) {
        if (!holds(deviceId))
            return false;
        noDeviceId = deviceId;
        return sent.emplace(tag, deviceId).second;
    }
    void reimport(const std::string& deviceId) {
        selectDeviceId = deviceId;
        if (std::find(reimported.begin(), reimported.end(), deviceId) == reimported.end())
            reimported.push_back(deviceId);
    }
};

// The delegate of a re-import: the watches its poll reply named travel with the request, so that
// its list stores each of them, whatever later replies name while it is on its way, and none
// released since it left.
class HomePoll::Reimport : public WebServiceProtocol {
public:
    Reimport(HomePoll& poll, std::vector<std::string> watches)
        : poll_(poll), reimported_{std::move(watches), WatchRelease::releasesSoFar()} {}
    void WebServiceGetCompleted(WebService& request) override { poll_.handleReply(request, &reimported_); }

private:
    HomePoll& poll_; // the request keeps the poll, or ends with its thread
    const Reimported reimported_;
};

// The main-thread work of one poll reply, run in one hop in the order it was made: the screen's
// changes reach the screen only while it is there; the rest runs whatever becomes of it.
class HomePoll::MainWork {
public:
    explicit MainWork(std::weak_ptr<HomeScreenView> screen) : screen_(std::move(screen)) {}

    void add(std::function<void()> work) { work_.push_back(std::move(work)); }
    void toScreen(ScreenChange change) {
        add([screen = screen_, change = std::move(change)] {
            if (const auto shown = screen.lock()) // taken, and let go, on the main thread
                change(*shown);
        });
    }
    bool empty() const { return work_.empty(); }
    void run() const {
        for (const auto& work : work_)
            work();
    }

private:
    std::weak_ptr<HomeScreenView> screen_;
    std::vector<std::function<void()>> work_;
};

void HomePoll::CacheUpkeep::write(DataManager& store) const {
    if (deleteServerTime)
        store.deleteLocationCacheWithDeviceCacheID(*deleteServerTime);
    if (add) {
        store
            .addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
                deviceId, add->LatitudeCache, add->LongitudeCache, add->LocationAddress,
                add->LocationCacheType, add->ServerTimeCache);
    }
}

HomePoll::CacheUpkeep HomePoll::takePendingUpkeep() {
    return withState([this](HomeScreenState&) { return std::exchange(pendingUpkeep_, {}); });
}

HomePoll::HomePoll(std::weak_ptr<HomeScreenView> screen) : screen_(std::move(screen)) {}

HomePoll::~HomePoll() {
    stopAndJoin();
}

void HomePoll::toScreen(const std::weak_ptr<HomeScreenView>& screen, ScreenChange change) {
    core::DispatchQueue::main().runOrAsync([screen, change = std::move(change)] {
        if (const auto shown = screen.lock()) // taken, and let go, on the main thread
            change(*shown);
    });
}

void HomePoll::releaseOnMain(std::shared_ptr<HomePoll>&& poll) {
    if (poll && !core::RunLoop::isMainThread())
        core::DispatchQueue::main().async([poll = std::move(poll)] {});
}

void HomePoll::send(const ServiceRequest& request, std::int64_t tag,
                    std::shared_ptr<WebServiceProtocol> answering) {
    if (stopRequested_)
        return; // ending: nothing more is asked
    // A delegate of its own lives as long as the request: the deleters below hold it.
    WebServiceProtocol* const delegate = answering ? answering.get() : this;
    if (loop_ && &core::RunLoop::current() == loop_.get()) {
        // The poll's end joins this thread first, and its loop's requests end with it: a request
        // sent here cannot outlive the poll, so it holds none of it and has nothing to let go.
        ++requestsOnTheirWay_;
        request.send(std::shared_ptr<WebServiceProtocol>(
                         delegate, [this, answering](WebServiceProtocol*) { --requestsOnTheirWay_; }),
                     tag);
        return;
    }
    std::shared_ptr<HomePoll> self = weak_from_this().lock();
    if (!self)
        return;
    request.send(std::shared_ptr<WebServiceProtocol>(
                     delegate, [keep = std::move(self),
                                answering](WebServiceProtocol*) mutable { releaseOnMain(std::move(keep)); }),
                 tag);
}

void HomePoll::post(const std::string& name) const {
    core::NotificationCenter::shared().post(name, screen_);
}

void HomePoll::newThread() {
    if (thread_)
        return; // one poll per screen
    storesLater_ = true;
    // The poll outlives its thread (its end joins it), so the timer reaches it without holding it:
    // a tick takes no reference that would have to be let go on the main thread.
    thread_ = std::make_unique<core::Thread>("poll", [this] {
        loop_ = core::RunLoop::currentShared();
        timer_ = core::Timer::scheduledTimer(kPollSeconds, true, [this](core::Timer&) {
            if (!stopRequested_)
                ChangeNotifitication();
        });
    });
    threadId_ = thread_->id();
    NotificationStream::addHomePoll(weak_from_this());
}

bool HomePoll::isPolling() const {
    return timer_ && timer_->isValid();
}

bool HomePoll::isRunning() const {
    return isPolling() && !stopRequested_;
}

std::optional<std::thread::id> HomePoll::pollThreadId() const {
    return threadId_;
}

void HomePoll::threadExit() {
    if (!loop_ || !timer_)
        return;
    // The timer belongs to the poll thread's loop, so it is stopped there.
    loop_->post([timer = timer_] { timer->invalidate(); });
}

void HomePoll::requestStop() {
    stopRequested_ = true;
}

void HomePoll::stopAndJoin() {
    requestStop();
    if (thread_) {
        thread_->stop();
        thread_->join();
        timer_->invalidate(); // its thread is gone: nothing else can
        // The loop goes with the thread, and with it the requests it still carried (they hold the poll).
        thread_.reset();
        loop_.reset();
    }
    if (!storesLater_)
        return;
    // A tick whose reply never came still keeps its address cache; what the poll gave the store is
    // stored before the poll (or the application) ends.
    DataManager& store = DataManager::shareInstance();
    if (CacheUpkeep upkeep = takePendingUpkeep(); !upkeep.empty())
        store.inTransactionAsync(
            [upkeep = std::move(upkeep)] { upkeep.write(DataManager::shareInstance()); });
    store.finishQueuedWork();
}

void HomePoll::stopAll() {
    const std::vector<std::shared_ptr<HomePoll>> stopping = NotificationStream::homePolls();
    for (const auto& poll : stopping)
        poll->requestStop(); // every poll stops at once, not one after the other
    for (const auto& poll : stopping)
        poll->stopAndJoin();
}

void HomePoll::ChangeNotifitication() {
    keepAddressCache();
    fallBackPosition();
    send(ServiceActions::getNotification(), kNotificationTag);
}

void HomePoll::keepAddressCache() {
    // The upkeep waits for the tick's reply, to be stored with its position; one whose reply never
    // came is stored now, alone.
    if (withState([this](const HomeScreenState&) { return !pendingUpkeep_.empty(); }))
        storeTick(std::nullopt, MainWork(screen_));
    withState([this](HomeScreenState& state) {
        if (state.locationCar.latitude == 0 || state.locationCar.longitude == 0)
            return;
        CacheUpkeep& todo = pendingUpkeep_;
        if (state.locationcacheArray.size() >= kAddressCacheLimit) {
            todo.deleteServerTime = state.locationcache->ServerTimeCache;
        } else if (state.locationCar != state.locationCar_old && state.locationModel) {
            state.locationCar_old = state.locationCar;
            todo.deviceId = state.deviceModel.DeviceID;
            todo.add = LocationCache{state.locationModel->Latitude, state.locationModel->Longitude,
                                     state.address_str, state.locationModel->LocationType,
                                     state.locationModel->ServerTime};
        }
    });
}

void HomePoll::fallBackPosition() {
    struct Shown {
        std::optional<std::string> line;
        std::optional<std::string> icon;
    };
    const Shown shown = withState([](HomeScreenState& state) {
        Shown change;
        if (state.locationCar != device::Coordinate{})
            return change;
        const auto& first = state.locationcache;
        if (!first || (first->LatitudeCache == "0" && first->LongitudeCache == "0") ||
            first->LatitudeCache.value_or("").empty() || first->LongitudeCache.value_or("").empty()) {
            state.locationCar = HomeScreenView::kDefaultPoint;
            return change;
        }
        const LocationCache& last = *state.locationcache_lately;
        const device::Coordinate cached{coordinateDegrees(last.LatitudeCache),
                                        coordinateDegrees(last.LongitudeCache)};
        if (cached.latitude == 0 || cached.longitude == 0) {
            state.locationCar = HomeScreenView::kDefaultPoint;
        } else {
            state.locationCar = cached;
            if (!state.locationModel)
                state.locationModel = LocationModel{};
            state.locationModel->LocationType = last.LocationCacheType;
            state.locationModel->ServerTime = last.ServerTimeCache;
        }
        change.line = last.ServerTimeCache.value_or("") + "  " + last.LocationAddress.value_or("");
        if (state.locationModel && core::leadingInteger(state.locationModel->LocationType.value_or("")) == 2)
            change.icon = fixIconName(2, state.deviceModel, state.isGPS);
        return change;
    });
    if (!shown.line && !shown.icon)
        return;
    toScreen([shown](HomeScreenView& screen) {
        if (shown.line)
            screen.showAddressLine(*shown.line);
        if (shown.icon)
            screen.showFixIcon(*shown.icon);
    });
}

void HomePoll::showFailure(const json& reply) const {
    core::DispatchQueue::main().runOrAsync([message = textOf(reply, "Message").value_or("")] {
        ui::kit::Toast::show(message, kToastSeconds, kToastOffset);
    });
}

void HomePoll::WebServiceGetCompleted(WebService& request) {
    handleReply(request, nullptr);
}

void HomePoll::handleReply(WebService& request, const Reimported* reimported) {
    const std::string text = request.soapResults().value_or("");
    if (text.empty())
        return;
    const auto reply = net::parseJsonObject(text);
    if (!reply)
        return;
    const long long code = net::jsonInteger(*reply, "Code");
    const std::int64_t tag = request.tag();
    if (code == 0) {
        if (tag == kAddressTag) {
            const std::string time = withState([](HomeScreenState& state) {
                state.address_str = state.severTimer;
                return state.severTimer;
            });
            toScreen([time](HomeScreenView& screen) { screen.showAddressLine(time); });
            return;
        }
        showFailure(*reply);
        threadExit();
        post("poptoroot");
        return;
    }
    if (code != 1) {
        if (tag != kAddressTag)
            showFailure(*reply);
        return;
    }
    switch (tag) {
    case kNotificationTag:
        NotificationStream::fromHomePoll(*this, *reply);
        break;
    case kDeviceDetailTag:
        handleProfileReply(*reply, sentParameter(request, "deviceId"));
        break;
    case kDeviceSetTag:
        handleSettingsReply(*reply, sentParameter(request, "deviceId"));
        break;
    case kDeviceContactTag:
        handleContactsReply(*reply, sentParameter(request, "deviceId"));
        break;
    case kCheckAppVersionTag:
        handleVersionReply(*reply);
        break;
    case kDeviceListTag: // sent only through a Reimport
        if (reimported)
            handleReimportReply(*reply, *reimported);
        break;
    case kLocateTag:
        toScreen([](HomeScreenView& screen) { screen.showLocateSpinner(); });
        break;
    case kAddressTag:
        handleAddressReply(*reply);
        break;
    default:
        break;
    }
}

void HomePoll::actOnReply(const json& reply) {
    handlePollReply(reply);
}

void HomePoll::actOnReplyOfAWait(json reply) {
    if (!isRunning())
        return;
    // The poll's end joins its thread, whose loop then drops what it has not run: the task needs no
    // reference to the poll.
    loop_->post([this, reply = std::move(reply)] {
        if (!stopRequested_)
            handlePollReply(reply);
    });
}

void HomePoll::handlePollReply(const json& reply) {
    MainWork shown(screen_);
    // The start-up locate reply is handled here too and counts nothing: without "New" the badge a
    // push has set stays.
    if (reply.contains("New")) {
        const long long badge = net::jsonInteger(reply, "New");
        shown.add([badge] { ui::Application::shared().setApplicationIconBadgeNumber(badge); });
    }
    const DeviceModel watch = withState([](const HomeScreenState& state) { return state.deviceModel; });
    const std::string deviceId = watch.DeviceID.value_or("");
    const bool numberedBadge = watch.DeviceType.value_or("") == "1";
    const auto isOfTheWatch = [&deviceId](const json& entry) {
        return entry.is_object() && textOf(entry, "DeviceID").value_or("") == deviceId;
    };
    // A stop asked for while a long reply is handled takes effect between its entries: what was
    // handled is shown, nothing more is stored.
    for (const json& entry : listOf(reply, "NewList")) {
        if (stopRequested_)
            return storeTick(std::nullopt, std::move(shown));
        if (isOfTheWatch(entry))
            handleNewListEntry(entry, numberedBadge, shown);
    }
    // Each state of the watch would replace the one before it: the last one is stored.
    const json& states = listOf(reply, "DeviceState");
    const auto latest = std::find_if(states.rbegin(), states.rend(), isOfTheWatch);
    std::optional<LocationModel> position;
    if (latest != states.rend())
        position = positionRow(*latest);
    FollowUps followUps;
    for (const json& entry : listOf(reply, "Notification")) {
        if (stopRequested_)
            break;
        if (entry.is_object())
            handleNotificationEntry(entry, followUps, shown);
    }
    finishNotifications(followUps);
    storeTick(std::move(position), std::move(shown));
}

void HomePoll::handleNewListEntry(const json& entry, bool numberedBadge, MainWork& shown) const {
    const long long voice = net::jsonInteger(entry, "Voice");
    const long long message = net::jsonInteger(entry, "Message");
    const long long sms = net::jsonInteger(entry, "SMS");
    if (voice >= 1)
        post("refreshIIIIII");
    shown.toScreen(
        [voice, numberedBadge](HomeScreenView& screen) { screen.showVoiceBadge(voice, numberedBadge); });
    if (message >= 1) {
        core::NotificationCenter::shared().post("refreshMessage", message);
        shown.toScreen([](HomeScreenView& screen) { screen.showMessageDot(true); });
    }
    if (sms >= 1)
        core::NotificationCenter::shared().post("refreshSMS", sms);
    if (message < 1 && sms < 1)
        shown.toScreen([](HomeScreenView& screen) { screen.showMessageDot(false); });
    if (net::jsonInteger(entry, "Photo") >= 1)
        post("refreshPhoto");
}

LocationModel HomePoll::positionRow(const json& deviceState) const {
    LocationModel row;
    row.Device = withState([](const HomeScreenState& state) { return state.deviceModel.DeviceID; });
    row.Altitude = textOf(deviceState, "Altitude");
    row.Course = textOf(deviceState, "Course");
    row.LocationType = textOf(deviceState, "LocationType");
    row.CreateTime = textOf(deviceState, "DeviceTime");
    row.Electricity = textOf(deviceState, "Electricity");
    row.GSM = textOf(deviceState, "GSM");
    row.Step = textOf(deviceState, "Step");
    row.Health = textOf(deviceState, "Health");
    row.Latitude = textOf(deviceState, "Latitude");
    row.Longitude = textOf(deviceState, "Longitude");
    row.Online = textOf(deviceState, "Online");
    row.SatelliteNumber = textOf(deviceState, "SatelliteNumber");
    row.ServerTime = textOf(deviceState, "ServerTime");
    row.Speed = textOf(deviceState, "Speed");
    row.DeviceTime = textOf(deviceState, "DeviceTime");
    return row;
}

void HomePoll::storeTick(std::optional<LocationModel> position, MainWork shown) {
    CacheUpkeep upkeep = takePendingUpkeep();
    if (stopRequested_)
        position.reset(); // ending: the upkeep stays with the store, the position is not shown
    if (upkeep.empty() && !position) {
        if (!shown.empty())
            core::DispatchQueue::main().runOrAsync([shown = std::move(shown)] { shown.run(); });
        return;
    }
    // In one transaction, so that a reader never finds the watch without a position; the watch's
    // rows are read back in it for the screen, which then need not wait for the store itself.
    auto store = [upkeep = std::move(upkeep), position = std::move(position),
                  shown = std::move(shown)]() mutable {
        DataManager& manager = DataManager::shareInstance();
        std::optional<std::vector<LocationModel>> stored;
        manager.inTransaction([&] {
            upkeep.write(manager);
            if (position) {
                manager.deleteLocationWithDeviceID(position->Device);
                manager.addLocationDeviceID(*position);
                stored = manager.isSelectLocationTable(position->Device);
            }
        });
        if (stored) {
            shown.toScreen([device = position->Device, rows = std::move(*stored)](HomeScreenView& screen) {
                screen.showStoredLocation(device, rows);
            });
        }
        return std::move(shown);
    };
    if (!storesLater_) { // a tick of the screen's own, before the poll thread started
        core::DispatchQueue::main().runOrAsync([shown = store()] { shown.run(); });
        return;
    }
    // Neither the poll thread nor the store's queue waits for other work (the transaction runs here
    // when the store is free, else on its queue), and the store hands the showing to the main thread,
    // which may therefore join the poll's thread at any time; the poll is let go there, once the
    // showing has run.
    DataManager::shareInstance().inTransactionAsync(
        [store = std::move(store), keep = weak_from_this().lock()]() mutable {
            core::DispatchQueue::main().async([shown = store(), keep = std::move(keep)] { shown.run(); });
        });
}

void HomePoll::handleNotificationEntry(const json& entry, FollowUps& followUps, MainWork& shown) {
    const std::string deviceId = textOf(entry, "DeviceID").value_or("");
    switch (net::jsonInteger(entry, "Type")) {
    case 230:
        if (followUps.refresh(kDeviceDetailTag, deviceId))
            send(ServiceActions::getDeviceDetail(issue(deviceId)), kDeviceDetailTag);
        break;
    case 231:
        if (followUps.refresh(kDeviceSetTag, deviceId))
            send(ServiceActions::getDeviceSet(issue(deviceId)), kDeviceSetTag);
        break;
    case 232:
        if (!followUps.holds(deviceId))
            break;
        followUps.noDeviceId = deviceId;
        if (followUps.addSuccessIsSet())
            followUps.addSuccess = "0";
        else if (followUps.refresh(kDeviceContactTag, deviceId))
            send(ServiceActions::getDeviceContact(issue(deviceId)), kDeviceContactTag);
        break;
    case 2: {
        if (settings().integer("Type2") != 1)
            break;
        const std::vector<std::string> content = core::split(textOf(entry, "Content").value_or(""), ",");
        const std::string requesterId = part(content, 0);
        followUps.noDeviceId = deviceId;
        followUps.noUseId = requesterId;
        followUps.addSuccess = "1";
        const AssociationRequest request{deviceId, requesterId};
        // The push (or the one the application started from) may have brought it already; an
        // answered one waits for nothing.
        if (!followUps.request(deviceId, requesterId) || AssociationRequests::isAnswered(request))
            break;
        if (AssociationRequests::ask(request)) {
            shown.toScreen([message = textOf(entry, "Message").value_or(""), deviceId,
                            requesterId](HomeScreenView& screen) {
                screen.showAssociationAlert(message, deviceId, requesterId);
            });
        }
        followUps.pendingRows.push_back(PendingAssociationRow::make(
            DataManager::shareInstance(), request, part(content, 1), settings().string("binnumber")));
        break;
    }
    case 9:
        if (settings().integer("Type9") != 1)
            break;
        shown.add([] {
            ui::kit::Toast::show(core::localized("administrator_lift_device"), kUnboundToastSeconds,
                                 kToastOffset);
        });
        settings().set("binnumber", "");
        screenkit::saveSignedOut(settings());
        post("poptoroot");
        // The watch is gone at once, whatever the sign-in then imports.
        if (!deviceId.empty()) {
            WatchListImport::removeDevice(DataManager::shareInstance(), deviceId);
            WatchRelease::announce(deviceId);
        }
        break;
    case 3:
        if (settings().integer("Type3") != 1)
            break;
        followUps.reimport(deviceId);
        break;
    default:
        break;
    }
}

void HomePoll::finishNotifications(const FollowUps& followUps) {
    if (!followUps.pendingRows.empty()) {
        DataManager& store = DataManager::shareInstance();
        store.inTransaction([&] {
            for (const ContactModel& row : followUps.pendingRows)
                PendingAssociationRow::file(store, row);
        });
    }
    // Saved together: each save of the settings file waits for the disk.
    std::vector<std::pair<std::string, std::string>> written;
    for (const auto& [key, value] :
         {std::pair{"NODeviceID", &followUps.noDeviceId}, std::pair{"NOUseID", &followUps.noUseId},
          std::pair{"addSuccess", &followUps.addSuccess},
          // The re-import reads it when its reply comes: the last such entry.
          std::pair{"selectDeviceID", &followUps.selectDeviceId}}) {
        if (*value)
            written.emplace_back(key, **value);
    }
    if (!written.empty())
        settings().setTexts(written);
    if (!followUps.selectDeviceId)
        return;
    send(ServiceActions::getDeviceList(), kDeviceListTag,
         std::make_shared<Reimport>(*this, followUps.reimported));
}

void HomePoll::handleProfileReply(const json& reply, const std::optional<std::string>& deviceId) {
    static constexpr const char* kColumns[] = {
        "BabyName",     "BindNumber",      "DeviceType",     "Birthday",
        "CreateTime",   "CurrentFirmware", "SetVersionNO",   "ContactVersionNO",
        "OperatorType", "SmsNumber",       "SmsBalanceKey",  "SmsFlowKey",
        "DeviceID",     "UserId",          "DeviceModelID",  "Firmware",
        "Gender",       "Grade",           "HireExpireDate", "HomeAddress",
        "HomeLat",      "HomeLng",         "IsGuard",        "Password",
        "PhoneCornet",  "PhoneNumber",     "Photo",          "SchoolAddress",
        "SchoolLat",    "SchoolLng",       "SerialNumber",   "UpdateTime",
        "LatestTime"};
    DataManager& store = DataManager::shareInstance();
    store.inTransaction([&] {
        for (const char* column : kColumns)
            store.updataSQLAndTypeAndValueAndDevice("favourite_info", column, textOf(reply, column),
                                                    deviceId);
    });
    post("changeHeadImage");
}

void HomePoll::handleSettingsReply(const json& reply, const std::optional<std::string>& deviceId) {
    DataManager& store = DataManager::shareInstance();
    store.inTransaction([&] { storeSettings(store, reply, deviceId); });
}

void HomePoll::storeSettings(DataManager& store, const json& reply,
                             const std::optional<std::string>& deviceId) {
    const auto watches = store.isSelectFaWithDevice(deviceId);
    if (watches.empty())
        return;
    const auto bind = watches.front().BindNumber;
    const auto set = [&](const char* column, const std::optional<std::string>& value) {
        store.updataSQLAndTypeAndValueAndBindle("device_set", column, value, bind);
    };
    static constexpr const char* kFlags[] = {
        "WatchInformationShock", "WatchInformationSound", "WatchCallVibrate",    "WatchCallVoice",
        "WatchOffAlarm",         "RefusedStrangerCalls",  "TimeSwitchMachine",   "ClassDisable",
        "ExtendEmergencyPower",  "BodyFeelingAnswer",     "ReportCallsPosition", "AutoAnswer"};
    const auto flags = core::split(textOf(reply, "SetInfo").value_or(""), "-");
    for (int i = 11; i >= 0; --i)
        set(kFlags[i], part(flags, static_cast<std::size_t>(i)));
    const auto morning = core::split(textOf(reply, "ClassDisabled1").value_or(""), "-");
    const auto afternoon = core::split(textOf(reply, "ClassDisabled2").value_or(""), "-");
    set("ClassDisabled1", part(morning, 0));
    set("ClassDisabled2", part(morning, 1));
    set("ClassDisabled3", part(afternoon, 0));
    set("ClassDisabled4", part(afternoon, 1));
    for (const char* key :
         {"WeekDisabled", "TimerOpen", "TimerClose", "BrightScreen", "WeekAlarm1", "WeekAlarm2", "WeekAlarm3",
          "Alarm1", "Alarm2", "Alarm3", "LocationMode", "LocationTime", "FlowerNumber", "StepCalculate",
          "SleepCalculate", "HrCalculate", "SosMsgswitch"})
        set(key, textOf(reply, key));
    set("TimeZone", std::string{});
    set("Language", std::string{});
}

void HomePoll::handleContactsReply(const json& reply, const std::optional<std::string>& deviceId) {
    DataManager& store = DataManager::shareInstance();
    store.inTransaction([&] {
        const auto watches = store.isSelectFaWithDevice(deviceId);
        if (watches.empty())
            return;
        const auto bind = watches.front().BindNumber;
        std::vector<ContactModel> rows;
        for (const json& item : listOf(reply, "ContactArr")) {
            if (item.is_object())
                rows.push_back(contactRecord(bind, item));
        }
        // The service does not know the requests waiting for an answer: their rows stay.
        PendingAssociationRow::replacePhoneBook(store, bind, rows);
    });
}

void HomePoll::handleReimportReply(const json& reply, const Reimported& reimported) {
    const std::string selected = settings().string("selectDeviceID").value_or("");
    const auto watch = WatchListImport::reimportChangedDevices(
        DataManager::shareInstance(), reply, reimported.watches, selected, reimported.releasesWhenAsked);
    if (!watch)
        return;
    withState([&watch](HomeScreenState& state) { state.deviceModel = *watch; });
    post("changeHeadImage");
}

void HomePoll::handleAddressReply(const json& reply) {
    const std::string address = formatAddressText(reply);
    const std::string time = withState([&address](HomeScreenState& state) {
        state.address_str = address;
        return state.severTimer;
    });
    toScreen([line = time + "  " + address](HomeScreenView& screen) { screen.showAddressLine(line); });
}

void HomePoll::handleVersionReply(const json& reply) {
    settings().set("AppleUrl", textOf(reply, "AppleUrl"));
    const long long latest = net::jsonInteger(reply, "AppleVersion");
    toScreen([latest](HomeScreenView& screen) { screen.offerUpdate(latest); });
}
