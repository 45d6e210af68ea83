#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "messages/MessageRecordViewController.h"
#include "platform/core/Configuration.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/db/Database.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/device/SystemSounds.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/NotificationBanner.h"
#include "shell/AppDelegate.h"
#include "shell/CenterViewController.h"
#include "shell/HomePoll.h"
#include "shell/SideslipViewController.h"
#include "shell/tests/ScreenTest.h"
#include "simulator/SimulatorStore.h"
#include "store/DataManager.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>

namespace {

using nlohmann::json;

class AppDelegateTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        device::RemoteNotifications::shared().reset();
        device::SystemSounds::shared().reset();
        ui::kit::NotificationBanner::clearShown();
        core::Configuration configuration = core::Configuration::current();
        configuration.preferredLanguages = {"en-US"};
        configuration.appVersion = "1.10.0";
        core::Configuration::set(configuration);
        app = std::make_shared<AppDelegate>();
        app->setWindow(harness.window());
    }
    void TearDown() override {
        device::RemoteNotifications::shared().reset();
        ScreenTest::TearDown();
    }

    void launch(const std::optional<json>& payload = std::nullopt) {
        ASSERT_TRUE(app->applicationDidFinishLaunchingWithOptions(payload));
        navigation = app->nav();
        harness.settle();
    }
    // Delivers a push as the platform does and answers what the completion handler heard.
    std::optional<device::BackgroundFetchResult> push(const json& payload) {
        std::optional<device::BackgroundFetchResult> result;
        app->applicationDidReceiveRemoteNotificationFetchCompletionHandler(
            payload, [&](device::BackgroundFetchResult answer) { result = answer; });
        harness.runPending();
        return result;
    }
    static json payload(const json& content, const std::string& alert = "News") {
        return {{"aps", {{"alert", alert}, {"badge", 3}}}, {"Content", content}};
    }

    std::shared_ptr<AppDelegate> app;
};

TEST_F(AppDelegateTest, LaunchWritesSettingsRegistersAndShowsSignIn) {
    launch();
    EXPECT_EQ(defaults().string("currentLanguage_phone"), "1");
    EXPECT_EQ(defaults().string("currentVersion"), "11000");
    EXPECT_EQ(defaults().string("currentTimezone"), "1");
    ASSERT_NE(dynamic_cast<LoginViewController*>(navigation->topViewController().get()), nullptr);
    EXPECT_EQ(harness.window()->rootViewController(), navigation);

    using Kind = device::RemoteNotifications::Registration::Kind;
    const auto registrations = device::RemoteNotifications::shared().registrations();
    ASSERT_GE(registrations.size(), 2u);
    EXPECT_EQ(registrations[0],
              (device::RemoteNotifications::Registration{Kind::userNotificationSettings, 7}));
    EXPECT_EQ(registrations[1].kind, Kind::remoteNotifications);

    ASSERT_TRUE(waitFor([] { return defaults().contains("pToken"); }));
    const std::string token = defaults().string("pToken").value_or("");
    ASSERT_EQ(token.size(), 71u);
    for (std::size_t i = 0; i < token.size(); ++i)
        EXPECT_EQ(token[i] == ' ', i % 9 == 8) << i;
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef "), std::string::npos);
}

TEST_F(AppDelegateTest, ASavedReportIsSentOnceAndRemoved) {
    const auto report = core::Paths::documents() / "Exception.txt";
    ASSERT_TRUE(core::writeFileAtomically(report, "name:\nstd::runtime_error"));
    launch();
    EXPECT_FALSE(std::filesystem::exists(report));
    ASSERT_TRUE(waitFor([&] { return service.requestCount() >= 1; }));
    const auto requests = service.requests();
    EXPECT_EQ(requests[0].action, "ExceptionError");
    EXPECT_EQ(requests[0].parameters,
              (std::vector<std::pair<std::string, std::string>>{{"error", "name:\nstd::runtime_error"}}));
}

TEST_F(AppDelegateTest, OlderPlatformsReopenARememberedSignIn) {
    DataManager::shareInstance().createDeviceTable();
    DeviceModel watch;
    watch.BindNumber = "860000000000001";
    watch.DeviceID = "2001";
    DataManager::shareInstance().addFavourite(watch);
    DataManager::shareInstance().createLocation();
    DataManager::shareInstance().addLocationDeviceID(LocationModel{.Device = "2001"});
    defaults().set("QVloginScaleKey", "1");
    defaults().set("LoginId", "1001");
    defaults().set("binnumber", "860000000000001");

    ui::Device::shared().setSystemVersion("7.1");
    launch();
    ASSERT_TRUE(waitFor([&] { return service.requestCount() >= 1; })); // the container refreshes the list
    harness.settle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    EXPECT_NE(dynamic_cast<LoginViewController*>(navigation->viewControllers()[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<SideslipViewController*>(navigation->viewControllers()[1].get()), nullptr);
    EXPECT_EQ(device::RemoteNotifications::shared().registrations().front().kind,
              device::RemoteNotifications::Registration::Kind::remoteNotificationTypes);
}

TEST_F(AppDelegateTest, OnCurrentPlatformsSignInIsAlwaysFirst) {
    defaults().set("QVloginScaleKey", "1");
    launch();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(AppDelegateTest, AStartFromAnAssociationPushAsksAboutIt) {
    launch(payload({"2", "2001", "1005,Grandma"}, "Grandma asks to follow Lily"));
    EXPECT_EQ(defaults().string("NoType"), "2");
    EXPECT_EQ(defaults().string("NODeviceID"), "2001");
    EXPECT_EQ(defaults().string("NOUseID"), "1005");
    EXPECT_EQ(harness.requireAlert().message(), "Grandma asks to follow Lily");
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0);
}

TEST_F(AppDelegateTest, AStartFromATypeNinePushShowsNothing) {
    launch(payload({9, 2001}));
    EXPECT_EQ(defaults().string("NoType"), "9");
    EXPECT_EQ(harness.alert(), nullptr);
}

// A store file that SQLite finds damaged, made from a sound one of the earlier run (of several
// pages) in its place.
struct DamagedStore {
    const char* name;
    std::function<void(const std::filesystem::path&)> damage;
};

std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::mt19937 random(11);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// What a person finds there: the size and digest of a file's bytes, or of each file in a folder by
// its name; none for a file that is missing.
std::map<std::string, std::string> contentsOf(const std::filesystem::path& path) {
    const auto digest = [](const std::filesystem::path& file) {
        const auto bytes = core::readFile(file);
        return bytes ? std::to_string(bytes->size()) + " bytes, " + core::md5Hex(*bytes) : "none";
    };
    if (!std::filesystem::is_directory(path))
        return {{"", digest(path)}};
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(path))
        files.emplace(entry.path().filename().string(), digest(entry.path()));
    return files;
}

class DamagedStoreAppDelegateTest : public AppDelegateTest,
                                    public ::testing::WithParamInterface<DamagedStore> {
protected:
    static void writeEarlierStore(const std::filesystem::path& file) {
        db::Database earlier("earlier.run");
        ASSERT_TRUE(earlier.open(file));
        ASSERT_TRUE(
            earlier.execute("create table favourite_info (BabyName varchar(500), BindNumber varchar(200))"));
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(earlier.execute("insert into favourite_info values (?, ?)",
                                        {std::string(1000, 'L'), std::to_string(i)}));
        }
    }
};

// The start keeps the damaged file as it is beside a fresh, empty store (so sign-in comes first),
// the sign-in's import fills the store from the service, and the next start keeps it.
TEST_P(DamagedStoreAppDelegateTest, TheStartSetsItAsideAndTheSignInFillsAFreshStore) {
    // The store set-up opened lets go of the file first, as the earlier run's end would.
    const auto home = core::Paths::home();
    core::Paths::setHome(home / "tmp" / "elsewhere");
    DataManager::shareInstance().createDataBaseAndTable();
    core::Paths::setHome(home);
    const auto documents = core::Paths::documents();
    writeEarlierStore(documents / "vesk.data");
    GetParam().damage(documents / "vesk.data");
    const auto damaged = contentsOf(documents / "vesk.data");

    launch();
    DataManager& store = DataManager::shareInstance();
    EXPECT_TRUE(store.getAllFavourie().empty());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(contentsOf(documents / "vesk.data.unreadable"), damaged);

    signInAsDemo();
    EXPECT_EQ(store.getAllFavourie().size(), 2u);
    EXPECT_EQ(store.isSelectDeviceSetTable("860000000000001").size(), 1u);
    EXPECT_EQ(store.isSelectContactTable("860000000000001").size(), 2u);
    EXPECT_EQ(store.isSelectLocationTable("2002").size(), 1u);

    ASSERT_TRUE(store.createDataBaseAndTable()) << "the next start";
    EXPECT_EQ(store.getAllFavourie().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(documents / "vesk.data.unreadable.2"));
    EXPECT_EQ(contentsOf(documents / "vesk.data.unreadable"), damaged);
}

INSTANTIATE_TEST_SUITE_P(
    DamagedFiles, DamagedStoreAppDelegateTest,
    ::testing::Values(
        DamagedStore{"RandomBytes",
                     [](const std::filesystem::path& file) {
                         ASSERT_TRUE(core::writeFileInPlace(file, noise(16384)));
                     }},
        DamagedStore{"CutToOnePage",
                     [](const std::filesystem::path& file) { std::filesystem::resize_file(file, 4096); }},
        // The first page, with the schema, stays: only SQLite's check of the pages finds the others.
        DamagedStore{"OverwrittenPages",
                     [](const std::filesystem::path& file) {
                         std::fstream pages(file, std::ios::in | std::ios::out | std::ios::binary);
                         pages.seekp(4096);
                         const std::string bytes = noise(8192);
                         pages.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                         ASSERT_TRUE(pages.good());
                     }},
        DamagedStore{"AFolder",
                     [](const std::filesystem::path& file) {
                         std::filesystem::remove(file);
                         ASSERT_TRUE(core::writeFileInPlace(file / "notes.txt", "kept"));
                     }}),
    [](const ::testing::TestParamInfo<DamagedStore>& kind) { return std::string(kind.param.name); });

class SignedInAppDelegateTest : public AppDelegateTest {
protected:
    void SetUp() override {
        AppDelegateTest::SetUp();
        launch();
        signInAsDemo();
    }
};

TEST_F(SignedInAppDelegateTest, AnAssociationPushAddsThePendingRowAndOpensTheRelationScreen) {
    // The home poll's unread counts would set the badge again beside the push's; a poll reply
    // still on its way after a "threadExit" could do it too, so the poll is stopped and joined, and
    // what its last reply handed the main thread is shown before the push comes.
    HomePoll::stopAll();
    harness.settle();
    defaults().set("NotificationVibration", "1");
    defaults().set("NotificationSound", "1");
    EXPECT_EQ(push(payload({"2", "2001", "1005,Grandma"})), device::BackgroundFetchResult::noData);

    EXPECT_EQ(device::SystemSounds::shared().played(), (std::vector<int>{4095, 1007}));
    ASSERT_EQ(ui::kit::NotificationBanner::shown().size(), 1u);
    EXPECT_EQ(ui::kit::NotificationBanner::shown()[0].title, "Quorvane");
    EXPECT_EQ(ui::kit::NotificationBanner::shown()[0].detail, "News");
    EXPECT_EQ(ui::kit::NotificationBanner::shown()[0].duration, 3.0);
    EXPECT_EQ(defaults().string("Type2"), "0");
    EXPECT_EQ(defaults().string("NOUseID"), "1005");
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 3);

    const auto contacts = DataManager::shareInstance().isSelectContactTable("860000000000001");
    ASSERT_EQ(contacts.size(), 3u);
    EXPECT_EQ(contacts.back().DeviceContactId, "100000000");
    EXPECT_EQ(contacts.back().Photo, "8");
    EXPECT_EQ(contacts.back().Relationship, "Grandma");
    EXPECT_EQ(contacts.back().PhoneNumber, core::localized("to_agree_with_associated_equipment"));

    harness.answerAlert(core::localized("OK"));
    harness.settle();
    EXPECT_NE(dynamic_cast<EditHeadAndNameViewController*>(navigation->topViewController().get()), nullptr);
    EXPECT_EQ(defaults().integer("editWatch"), 4);
}

// The relation screen opened from the push's alert answers the request the push told of, though the
// home poll has named another watch since.
TEST_F(SignedInAppDelegateTest, AnAssociationPushIsAnsweredForItsWatchWhateverThePollNamedSince) {
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    push(payload({"2", "2001", "1002,New parent"}));
    ASSERT_NE(harness.alert(), nullptr);
    service.withStore([](simulator::SimulatorStore& store) {
        store.addNotification("1001", {{"Type", 230}, {"DeviceID", "2002"}});
    });
    const std::size_t polls = countOf("GetNotification");
    harness.advance(HomePoll::kPollSeconds);
    ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > polls; }));
    ASSERT_TRUE(waitFor([&] { return defaults().string("NODeviceID") == "2002"; }));

    harness.answerAlert(core::localized("OK"));
    harness.settle();
    ASSERT_NE(dynamic_cast<EditHeadAndNameViewController*>(navigation->topViewController().get()), nullptr);
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    const auto confirm = lastRequest("LinkDeviceConfirm");
    ASSERT_TRUE(confirm);
    ASSERT_GE(confirm->parameters.size(), 3u);
    EXPECT_EQ(confirm->parameters[1], (std::pair<std::string, std::string>{"deviceId", "2001"}));
    EXPECT_EQ(confirm->parameters[2], (std::pair<std::string, std::string>{"userId", "1002"}));
    ASSERT_TRUE(waitFor([&] { return watchesBoundTo("1002") == std::vector<std::string>{"2001"}; }));
}

TEST_F(SignedInAppDelegateTest, SoundsFollowThePreferences) {
    defaults().set("NotificationVibration", "1");
    defaults().set("NotificationSound", "0");
    push(payload({4, 2001}));
    EXPECT_EQ(device::SystemSounds::shared().played(), (std::vector<int>{4095}));
    EXPECT_EQ(harness.alert(), nullptr);
    defaults().set("NotificationVibration", "0");
    push({{"Content", {5, 2001}}});
    EXPECT_EQ(device::SystemSounds::shared().played(), (std::vector<int>{4095}));
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 0); // no badge: cleared
}

TEST_F(SignedInAppDelegateTest, RemovalOfTheCurrentWatchReturnsToSignIn) {
    push(payload({9, "2002"}));
    harness.settle();
    EXPECT_EQ(defaults().string("Type9"), "0");
    EXPECT_EQ(defaults().string("binnumber"), "860000000000001");
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    push(payload({9, "2001"}));
    harness.settle();
    EXPECT_EQ(defaults().string("binnumber"), "");
    EXPECT_EQ(defaults().string("QVloginScaleKey"), "0");
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(SignedInAppDelegateTest, AChangedWatchListIsReimportedInPlace) {
    service.withStore([](simulator::SimulatorStore& store) {
        json watch = *store.device("2002");
        watch["BabyName"] = "Tom B";
        watch["DeviceState"]["Latitude"] = "22.6000";
        store.saveDevice(watch);
    });
    push(payload({3, "2002"}));
    EXPECT_EQ(defaults().string("Type3"), "0");
    EXPECT_EQ(defaults().string("selectDeviceID"), "2002");
    ASSERT_TRUE(
        waitFor([] { return core::UserSettings::shared().string("binnumber") == "860000000000002"; }));

    DataManager& manager = DataManager::shareInstance();
    const auto watches = manager.isSelect("860000000000002");
    ASSERT_EQ(watches.size(), 1u);
    EXPECT_EQ(watches[0].BabyName, "Tom B");
    const auto state = manager.isSelectLocationTable("2002");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].Latitude, "22.6000");
    EXPECT_EQ(manager.isSelectDeviceSetTable("860000000000002").size(), 1u);
    EXPECT_EQ(manager.getAllFavourie().size(), 2u);
}

TEST_F(SignedInAppDelegateTest, MalformedPayloadsAreAnsweredAndIgnored) {
    for (const json& malformed :
         {json::object(), json::array({1}), json{{"Content", "3,2001"}}, json{{"Content", json::array({3})}},
          json{{"aps", 1}, {"Content", {{"a", 1}}}}, json{{"Content", {json::array(), nullptr, 5}}},
          json("text")}) {
        SCOPED_TRACE(malformed.dump());
        EXPECT_EQ(push(malformed), device::BackgroundFetchResult::noData);
    }
    harness.settle();
    EXPECT_EQ(defaults().string("Type3"), "1");
    EXPECT_EQ(defaults().string("binnumber"), "860000000000001");
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(SignedInAppDelegateTest, TheEndOfTheRunStopsAndJoinsEveryPollBeforeTheProcessEnds) {
    const auto container = std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController());
    ASSERT_NE(container, nullptr);
    const auto& screen = container->mainControl();
    ASSERT_TRUE(screen->isPolling());
    // A home screen left over from an earlier sign-in, still alive, polls too.
    auto earlier = SideslipViewController::makeSignedIn();
    ASSERT_TRUE(earlier->mainControl()->isPolling());

    app->applicationWillTerminate();
    EXPECT_FALSE(screen->isPolling());
    EXPECT_FALSE(earlier->mainControl()->isPolling());
    const auto polls = [&] {
        std::size_t count = 0;
        for (const auto& request : service.requests())
            count += request.action == "GetNotification";
        return count;
    };
    const std::size_t before = polls();
    harness.advance(12.0);
    EXPECT_EQ(polls(), before) << "no poll asks anything after the end";
}

// Every way a parent reaches the relation screen gives it its title: the push's alert about an
// association request, the home screen's alert about one the poll brought, the message record's row
// of one, and the scanner of the left menu for a watch that someone administers.
class RelationScreenTitleTest : public SignedInAppDelegateTest {
public:
    void answerThePushsAlert() {
        push(payload({"2", "2001", "1002,New parent"}));
        harness.answerAlert(core::localized("OK"));
    }
    void answerTheHomeScreensAlert() {
        ASSERT_TRUE(service.requestAssociation("2001", "1002"));
        const std::size_t polls = countOf("GetNotification");
        harness.advance(HomePoll::kPollSeconds);
        ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > polls && harness.alert(); }));
        harness.answerAlert(core::localized("OK"));
    }
    void answerTheMessageRecordsRow() {
        ASSERT_TRUE(service.requestAssociation("2001", "1002"));
        ASSERT_TRUE(service.recordMessage("2001", 2, "1002,New parent", "New parent asks to follow Lily"));
        core::NotificationCenter::shared().post("showMessageRecord");
        harness.settle();
        const auto record =
            std::dynamic_pointer_cast<MessageRecordViewController>(navigation->topViewController());
        ASSERT_NE(record, nullptr);
        ASSERT_TRUE(waitFor([&] { return !record->messageArray().empty(); }));
        harness.selectRow(*record->tableView(), {0, 0});
        harness.answerAlert(core::localized("OK"));
    }
    void scanAWatchSomeoneAdministers() {
        harness.tap(*harness.findImage("home_menu"));
        harness.settle();
        harness.tap(*harness.findImage("left_add_watch"));
        harness.settle();
        const auto scanner = std::dynamic_pointer_cast<QRCodeViewController>(navigation->topViewController());
        ASSERT_NE(scanner, nullptr);
        scan(*scanner, "860000000000003");
        ASSERT_TRUE(waitFor([&] {
            return std::dynamic_pointer_cast<EditHeadAndNameViewController>(
                       navigation->topViewController()) != nullptr;
        }));
    }
};

struct RelationOpener {
    const char* name;
    void (RelationScreenTitleTest::*open)();
};

void PrintTo(const RelationOpener& opener, std::ostream* out) {
    *out << opener.name;
}

class RelationOpenersTest : public RelationScreenTitleTest,
                            public ::testing::WithParamInterface<RelationOpener> {};

TEST_P(RelationOpenersTest, TheRelationScreenHasItsTitle) {
    (this->*GetParam().open)();
    harness.settle();
    const auto relation =
        std::dynamic_pointer_cast<EditHeadAndNameViewController>(navigation->topViewController());
    ASSERT_NE(relation, nullptr);
    EXPECT_EQ(relation->title(), core::localized("edit_image_name"));
    EXPECT_NE(harness.findText(core::localized("edit_image_name")), nullptr) << "shown on its bar";
}

INSTANTIATE_TEST_SUITE_P(
    Openers, RelationOpenersTest,
    ::testing::Values(
        RelationOpener{"ThePushsAlert", &RelationScreenTitleTest::answerThePushsAlert},
        RelationOpener{"TheHomeScreensAlert", &RelationScreenTitleTest::answerTheHomeScreensAlert},
        RelationOpener{"TheMessageRecordsRow", &RelationScreenTitleTest::answerTheMessageRecordsRow},
        RelationOpener{"TheScannerOfTheLeftMenu", &RelationScreenTitleTest::scanAWatchSomeoneAdministers}),
    [](const ::testing::TestParamInfo<RelationOpener>& test) { return std::string(test.param.name); });

} // namespace
