#pragma once

#include "platform/device/Coordinate.h"
#include "service/NamedWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"
#include "store/LocationCache.h"
#include "store/LocationModel.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace core {
class RunLoop;
class Thread;
class Timer;
} // namespace core
class DataManager;
class HomeScreenView;
struct ServiceRequest;

// What the home screen and its poll share. The screen writes it on the main thread (building,
// getLocation, ChangeHead); the poll's tick and replies read and write it on theirs.
struct HomeScreenState {
    DeviceModel deviceModel;                       // the current watch
    std::optional<LocationModel> locationModel;    // its stored last position
    device::Coordinate locationCar;                // the watch position on the map; (0, 0) none
    device::Coordinate locationCar_old;            // the position last added to the address cache
    std::string address_str;                       // the last address received, without the time
    std::string severTimer;                        // the time text of the shown position
    std::vector<LocationCache> locationcacheArray; // the address cache as loaded at building
    bool isGPS = true;                             // the watch has satellite positioning
    // The first and the last row of the address cache as loaded.
    std::optional<LocationCache> locationcache, locationcache_lately;
};

// The home screen's 5-second poll of the service, and the reply handler of every request of the
// screen. The tick keeps the address cache small, falls back to a cached or the default position and
// sends "GetNotification"; its reply sets the icon badge, the voice badge and the message dot,
// stores the current watch's new position, follows the notification entries (the watch's profile,
// settings and phone book fetched again, the association alert, the watch's removal, the re-import)
// and tells other screens by in-app notifications that new items wait. Every reply of
// "GetNotification" passes through the NotificationStream, which hands the poll its own replies and
// those a binding screen's wait took while the poll runs. However many entries ask for them, one
// reply sends each refresh once per watch, and only for a watch the store holds; the re-import goes
// once and stores every watch the reply named; NODeviceID, NOUseID, addSuccess and selectDeviceID
// are written once; at most kAssociationRequestsPerReply association requests are raised, each once;
// and the last of the watch's states is stored. A refresh's reply is stored for the watch its request
// asked about.
//
// Thread: it lives on the poll thread, a core::Thread whose loop carries its timer, the tick, the
// requests the poll sends and their replies. A reply is handled on the thread that started its
// request, so the replies of the screen's own requests are handled on the main thread; a reply that
// a binding screen's wait took is handed from the main thread to the poll's loop. The tick's
// store writes (the address-cache upkeep, and the position its reply brings) are given to the
// store together, as one transaction that also reads the watch's position back, without waiting for
// other work: with the store free, as on almost every tick, the poll thread runs it itself and no
// store thread is woken; with the store held, it goes to the store's queue and the poll thread goes
// on. A follow-up's reply is stored in one transaction of its own. Every view change goes to the
// screen, which the poll knows only as its HomeScreenView, on the main queue, in the order in which
// the poll makes it: those of one poll reply in one hop, after its position is stored when it
// brings one. Neither the poll thread nor the store's queue ever waits for the main thread, so the
// main thread may join the poll's thread. The shared state is read and written under one lock
// (withState), from any thread; in-app notifications are posted on the thread that handles the
// reply, with the screen held weakly as their object.
//
// A stop (requestStop, which stopAndJoin asks first) is looked at between the entries of a reply,
// so that the main thread's join never waits for a long reply to be handled.
//
// Ownership: the screen makes it, starts it and owns it; a request the poll sends from the main
// thread keeps it too (one sent from the poll's thread ends with that thread, which the poll's end
// joins), and so does a store write until the main thread has shown what it stored. It ends on the
// main thread only (a reference let go on another thread is handed there), and its end stops and
// joins its thread and waits for what it gave the store. It holds the screen
// weakly and reaches it on the main thread only, so the poll can never be the last holder of a view.
// It names the watches of its reply's entries in the requests that refresh them: an owner of the
// current watch and of the settings that name it.
class HomePoll : public WebServiceProtocol,
                 public std::enable_shared_from_this<HomePoll>,
                 private NamedWatch::Issuer {
public:
    // Request tags: which request a reply answers.
    static constexpr std::int64_t kNotificationTag = 0; // "GetNotification"; the start-up locate request
    static constexpr std::int64_t kDeviceDetailTag = 1;
    static constexpr std::int64_t kDeviceSetTag = 2;
    static constexpr std::int64_t kDeviceContactTag = 3;
    static constexpr std::int64_t kCheckAppVersionTag = 100;
    static constexpr std::int64_t kDeviceListTag = 102; // the type-3 re-import
    static constexpr std::int64_t kLocateTag = 1111;    // "RefreshDeviceState" from the locate button
    static constexpr std::int64_t kAddressTag = 1112;
    static constexpr std::int64_t kFindTag = 1200; // "SendDeviceCommand" "Find"

    static constexpr double kPollSeconds = 5.0;
    static constexpr std::size_t kAddressCacheLimit = 200;
    // The association requests one reply can raise (an alert and a pending row each), each once: a
    // reply of more is handled in bounded time, the others are left to the message record.
    static constexpr std::size_t kAssociationRequestsPerReply = 10;

    explicit HomePoll(std::weak_ptr<HomeScreenView> screen);
    ~HomePoll() override;
    HomePoll(const HomePoll&) = delete;
    HomePoll& operator=(const HomePoll&) = delete;

    // Starts the poll thread with its repeating timer; the first tick comes one period later. Once
    // only, on the main thread.
    void newThread();
    // The tick: address-cache upkeep, the fallback position, then "GetNotification".
    void ChangeNotifitication();
    // Stops the timer (from any thread: the stop is handed to the poll thread); the thread ends once
    // its requests have ended.
    void threadExit();
    bool isPolling() const;
    // The requests sent from the poll's thread that have not ended (any thread). Every other piece of
    // the poll's work on its way, a store write waiting to be shown included, holds the poll instead.
    int requestsOnTheirWay() const { return requestsOnTheirWay_; }
    std::optional<std::thread::id> pollThreadId() const;
    // Asks the poll to stop (any thread): a reply being handled is left between two of its entries,
    // and nothing more is handled or sent.
    void requestStop();
    // Stops the thread at once and joins it, then waits for the writes it gave the store (main
    // thread): at the screen's end and at the application's exit. Replies still on their way are
    // not handled.
    void stopAndJoin();
    // Every poll of the process stopped and joined: the application's exit (main thread).
    static void stopAll();

    // WebServiceProtocol: every reply of the home screen's requests, by "Code" and by tag.
    void WebServiceGetCompleted(WebService& request) override;

    // A "Code" 1 reply of the poll's own "GetNotification", as the NotificationStream hands it back:
    // acted on by the poll's rules on the calling thread, the one that handled the reply.
    void actOnReply(const nlohmann::json& reply);
    // A reply that a binding screen's wait took (main thread): handed to the poll's thread and acted
    // on there by the same rules, unless the poll has stopped by then. The main thread never waits.
    void actOnReplyOfAWait(nlohmann::json reply);
    // Polling, and not asked to stop.
    bool isRunning() const;

    // Runs the work with the shared state under the lock and answers what it answers.
    template <typename Work> auto withState(Work&& work) {
        std::lock_guard lock(mutex_);
        return work(state_);
    }
    template <typename Work> auto withState(Work&& work) const {
        std::lock_guard lock(mutex_);
        return work(std::as_const(state_));
    }

private:
    using ScreenChange = std::function<void(HomeScreenView&)>;
    class MainWork;
    // The address-cache rows that a tick trims and adds.
    struct CacheUpkeep {
        std::optional<std::optional<std::string>> deleteServerTime; // the oldest loaded row's time stamp
        std::optional<std::string> deviceId;
        std::optional<LocationCache> add;
        bool empty() const { return !deleteServerTime && !add; }
        void write(DataManager& store) const;
    };
    // The tick's upkeep still waiting for its reply, taken from under the lock.
    CacheUpkeep takePendingUpkeep();
    // Runs the change on the main thread with the screen, if it is still there: at once when called
    // there, else queued in order.
    static void toScreen(const std::weak_ptr<HomeScreenView>& screen, ScreenChange change);
    void toScreen(ScreenChange change) const { toScreen(screen_, std::move(change)); }
    // A reference taken on another thread is let go on the main thread, where the poll ends.
    static void releaseOnMain(std::shared_ptr<HomePoll>&& poll);
    // Sends the request with the poll as its delegate, or with the given delegate, which answers for
    // the poll and lives as long as the request.
    void send(const ServiceRequest& request, std::int64_t tag,
              std::shared_ptr<WebServiceProtocol> answering = {});
    class Reimport;
    // A reply; for a re-import, the watches its poll reply named.
    // What a re-import asked for: the watches its poll reply named, and the releases announced
    // when it left (a watch released since is not stored again).
    struct Reimported {
        std::vector<std::string> watches;
        std::uint64_t releasesWhenAsked = 0;
    };
    void handleReply(WebService& request, const Reimported* reimported);
    void post(const std::string& name) const;

    void keepAddressCache();
    void fallBackPosition();
    void showFailure(const nlohmann::json& reply) const;
    void handlePollReply(const nlohmann::json& reply);
    void handleNewListEntry(const nlohmann::json& entry, bool numberedBadge, MainWork& shown) const;
    struct FollowUps;
    void handleNotificationEntry(const nlohmann::json& entry, FollowUps& followUps, MainWork& shown);
    // What a reply's entries leave for its end: the watch settings written once, the re-import sent.
    void finishNotifications(const FollowUps& followUps);
    LocationModel positionRow(const nlohmann::json& deviceState) const;
    // Stores the tick's upkeep still waiting and the position, if any, in one transaction given to
    // the store, then runs the reply's main-thread work with the position read back; without
    // anything to store, hands the work to the main queue at once.
    void storeTick(std::optional<LocationModel> position, MainWork shown);
    // The refreshes of a watch, the one the request asked about ("deviceId").
    void handleProfileReply(const nlohmann::json& reply, const std::optional<std::string>& deviceId);
    void handleSettingsReply(const nlohmann::json& reply, const std::optional<std::string>& deviceId);
    static void storeSettings(DataManager& store, const nlohmann::json& reply,
                              const std::optional<std::string>& deviceId);
    void handleContactsReply(const nlohmann::json& reply, const std::optional<std::string>& deviceId);
    void handleReimportReply(const nlohmann::json& reply, const Reimported& reimported);
    void handleAddressReply(const nlohmann::json& reply);
    void handleVersionReply(const nlohmann::json& reply);

    const std::weak_ptr<HomeScreenView> screen_;

    mutable std::mutex mutex_;
    HomeScreenState state_;
    CacheUpkeep pendingUpkeep_; // under the lock: the tick's, until its reply is stored
    std::atomic<bool> stopRequested_{false};
    std::atomic<int> requestsOnTheirWay_{0};

    // Set by newThread before any other thread can read them; the loop is let go by stopAndJoin once
    // its thread has ended.
    std::shared_ptr<core::RunLoop> loop_;
    std::shared_ptr<core::Timer> timer_;
    std::optional<std::thread::id> threadId_;
    // Main thread only: made by newThread, let go by stopAndJoin.
    std::unique_ptr<core::Thread> thread_;
    // Set by newThread before its thread starts: from then on the tick's writes go to the store's
    // queue without waiting; before it, a tick of the screen's own stores them at once.
    bool storesLater_ = false;
};
