// Every screen that works for a watch, opened for Lily while Tom becomes current: what it sends,
// stores and shows stays Lily's.
#include "app/tests/WatchScreensTable.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/net/HttpConnection.h"
#include "platform/ui/NavigationController.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebService.h"
#include "store/DataManager.h"

#include <algorithm>
#include <cxxabi.h>
#include <nlohmann/json.hpp>
#include <set>

namespace {

// The time a held-back reply waits at the service, on the virtual clock: within the time a request
// waits for its reply (WebService::kTimeOutSeconds, after which the screen hears a time-out instead)
// and well within the connection's stall deadline, past which the client would give the request up
// and the reply never land.
constexpr core::Duration kHeldBack = std::chrono::seconds(15);
static_assert(kHeldBack < std::chrono::duration<double>(WebService::kTimeOutSeconds));
static_assert(kHeldBack < net::HttpConnection::kStallDeadline / 2);

std::string className(std::type_index type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

std::vector<WatchScreenRow> everyRow() {
    std::vector<WatchScreenRow> rows;
    for (auto part : {shellWatchScreenRows, accountWatchScreenRows, locationWatchScreenRows,
                      settingsWatchScreenRows, messagesWatchScreenRows}) {
        auto some = part();
        rows.insert(rows.end(), std::make_move_iterator(some.begin()), std::make_move_iterator(some.end()));
    }
    return rows;
}

// Every row of one watch that a screen may store, but its last position, which the home poll keeps
// for the current watch.
struct WatchRows {
    std::vector<DeviceModel> profile;
    std::vector<DeviceSetModel> settings;
    std::vector<ContactModel> phoneBook;
    std::vector<Friendlist> friends;
    std::vector<AudioModel> chat;
    std::vector<MessageModel> record;
    std::vector<ShortMessageModel> shortMessages;
    std::vector<PhotoModel> photos;

    static WatchRows of(const std::string& bindNumber, const std::string& deviceId) {
        DataManager& store = DataManager::shareInstance();
        return {store.isSelect(bindNumber),
                store.isSelectDeviceSetTable(bindNumber),
                store.isSelectContactTable(bindNumber),
                store.isSelectFriendListTable(bindNumber),
                store.isSelectAudioTable(deviceId),
                store.isSelectWithDeviceID(deviceId),
                store.isSelectShortMessageWithDeviceID(deviceId),
                store.isSelectPhotoTable(deviceId)};
    }
    bool operator==(const WatchRows&) const = default;
};

} // namespace

void PrintTo(const WatchScreenRow& row, std::ostream* out) {
    *out << row.name;
}

void WatchScreensTest::SetUp() {
    SignedInWithPushTest::SetUp();
    ASSERT_EQ(defaults().string("binnumber"), kLily) << "the demo account starts on its first watch";
}

std::shared_ptr<ui::ViewController> WatchScreensTest::openRoute(const std::string& notification) {
    core::NotificationCenter::shared().post(notification);
    return topScreen();
}

std::shared_ptr<ui::ViewController> WatchScreensTest::pushed(std::shared_ptr<ui::ViewController> screen) {
    navigation->pushViewController(screen, true);
    return topScreen();
}

std::shared_ptr<ui::ViewController> WatchScreensTest::topScreen() {
    harness.settle();
    answered();
    return navigation->topViewController();
}

void WatchScreensTest::answered() {
    EXPECT_TRUE(waitForEveryReply(heldBack_));
}

bool WatchScreensTest::waitForAlert() {
    return waitFor([&] { return harness.alert() != nullptr; });
}

std::optional<std::string> WatchScreensTest::lastNamed(const std::string& action) const {
    const auto request = lastRequest(action);
    if (!request)
        return std::nullopt;
    for (const auto& [key, value] : request->parameters) {
        if (key == "deviceId")
            return value;
    }
    return std::nullopt;
}

namespace {

class WatchScreensTableTest : public WatchScreensTest, public ::testing::WithParamInterface<WatchScreenRow> {
protected:
    // The service's own type-3 push for Tom: his entry changed, and the application makes him
    // current once it has imported him again.
    void makeTomCurrent() {
        const std::size_t handled = device::RemoteNotifications::shared().fetchResults().size();
        ASSERT_TRUE(service.changeWatch(kTomId, {{"Firmware", "changed while a screen stood"}}));
        ASSERT_TRUE(
            waitFor([&] { return device::RemoteNotifications::shared().fetchResults().size() > handled; }));
        ASSERT_TRUE(waitFor([] { return defaults().string("binnumber") == kTom; }));
        answered();
    }

    // The actions of the requests received from the index on, and each one's "deviceId".
    std::vector<std::pair<std::string, std::string>> watchesNamed(std::size_t from) const {
        std::vector<std::pair<std::string, std::string>> named;
        const auto requests = service.requests();
        for (std::size_t i = from; i < requests.size(); ++i) {
            for (const auto& [key, value] : requests[i].parameters) {
                if (key == "deviceId")
                    named.emplace_back(requests[i].action, value);
            }
        }
        return named;
    }

    void expectOnlyLilyNamed(std::size_t from, const std::string& step) {
        for (const auto& [action, deviceId] : watchesNamed(from))
            EXPECT_EQ(deviceId, kLilyId) << step << ": \"" << action << "\" named another watch";
    }

    std::size_t requestsSoFar() {
        answered();
        return service.requests().size();
    }
};

// The rule by which the table finds its screens: every class of screen that holds a ScreenWatch is
// known to ScreenWatch::holders() from the program's start (its constructor is a template over the
// screen's class), and a request about a watch takes a NamedWatch, which a screen can get only from
// its ScreenWatch (tools/layers refuses any other issuer in the screens). So a screen that asks about
// a watch without holding it does not build, and one that holds it without a row fails here.
TEST(WatchScreensTable, EveryScreenThatHoldsAWatchHasARowAndEveryRowsScreenHoldsOne) {
    const std::vector<std::type_index> holders = ScreenWatch::holders();
    const std::vector<WatchScreenRow> rows = everyRow();
    std::set<std::type_index> covered;
    for (const WatchScreenRow& row : rows)
        covered.insert(row.holder);
    for (const std::type_index holder : holders)
        EXPECT_TRUE(covered.contains(holder)) << className(holder) << " holds its watch and has no row";
    for (const WatchScreenRow& row : rows)
        EXPECT_NE(std::find(holders.begin(), holders.end(), row.holder), holders.end())
            << row.name << ": " << className(row.holder) << " holds no ScreenWatch";
}

// Opened for Lily; Tom made current while it stands (a reply held back until then lands after);
// each action taken: every request names Lily, Tom's rows stay as they were, and the screen still
// shows Lily.
TEST_P(WatchScreensTableTest, AScreenOpenedForOneWatchSendsStoresAndShowsForItAlone) {
    const WatchScreenRow& row = GetParam();
    const std::size_t opened = requestsSoFar();
    const auto screen = row.open(*this);
    ASSERT_NE(screen, nullptr);

    for (const WatchScreenAction& action : row.actions) {
        if (!action.lateReplyOf)
            continue;
        service.setFaults(action.lateReplyOf, {.delay = kHeldBack});
        const std::size_t before = countOf(action.lateReplyOf);
        action.take(*this, *screen);
        ASSERT_TRUE(waitFor([&] { return countOf(action.lateReplyOf) > before; }))
            << action.name << " sent no \"" << action.lateReplyOf << "\"";
        ++heldBack_;
        // That reply is held from its request on: later requests of the action are answered at once.
        service.clearFaults();
    }
    makeTomCurrent();
    const WatchRows tomBefore = WatchRows::of(kTom, kTomId);
    for (const WatchScreenAction& action : row.actions) {
        if (action.lateReplyOf)
            continue;
        const std::size_t before = requestsSoFar();
        action.take(*this, *screen);
        answered();
        expectOnlyLilyNamed(before, action.name);
    }
    if (heldBack_ > 0) {
        harness.advance(std::chrono::duration<double>(kHeldBack).count() + 1);
        heldBack_ = 0;
        answered();
    }

    expectOnlyLilyNamed(opened, row.name);
    EXPECT_FALSE(watchesNamed(opened).empty()) << row.name << " asked nothing about Lily";
    EXPECT_TRUE(WatchRows::of(kTom, kTomId) == tomBefore) << "Tom's rows changed";
    EXPECT_TRUE(row.showsLily(*this, *screen)) << row.name << " no longer shows Lily";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, WatchScreensTableTest, ::testing::ValuesIn(everyRow()),
                         [](const ::testing::TestParamInfo<WatchScreenRow>& shown) {
                             std::string name;
                             for (const char c : std::string(shown.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
