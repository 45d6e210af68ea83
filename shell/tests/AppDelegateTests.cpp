#include "account/AddWatchTextViewController.h"
#include "account/BabySelectViewController.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "account/QRCodeViewController.h"
#include "messages/MessageRecordViewController.h"
#include "settings/BookViewController.h"
#include "platform/core/Configuration.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Text.h"
#include "platform/core/UserSettings.h"
#include "platform/core/tests/SettingsOnDisk.h"
#include "platform/db/Database.h"
#include "platform/device/RemoteNotifications.h"
#include "platform/device/SystemSounds.h"
#include "platform/net/HttpConnection.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/NotificationBanner.h"
#include "screenkit/PendingAssociationRow.h"
#include "shell/AppDelegate.h"
#include "shell/CenterViewController.h"
#include "shell/HomePoll.h"
#include "shell/SideslipViewController.h"
#include "shell/tests/ScreenTest.h"
#include "simulator/SimulatorStore.h"
#include "store/DataManager.h"

#include <algorithm>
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

// A change made in the turn that ends the run (a sign-out, then the end) is on disk when the end
// returns, though the turn it was made in never ends.
TEST_F(AppDelegateTest, TheEndOfTheRunPutsTheSettingsChangedInItsLastTurnOnDisk) {
    launch();
    core::RunLoop::main().post([&] {
        defaults().set("QVloginScaleKey", "0");
        app->applicationWillTerminate();
        EXPECT_EQ(core::testing::settingsOnDisk(defaults().file()).value("QVloginScaleKey", ""), "0");
    });
    harness.runPending();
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

// The poll after the sign-in brings the request the application was started from: it was asked
// about, and is not asked again (its row is filed for the phone book).
TEST_F(AppDelegateTest, TheRequestAStartWasAskedAboutIsNotAskedAgainByThePoll) {
    ASSERT_TRUE(service.requestAssociation("2001", "1005"));
    launch(payload({"2", "2001", "1005,Grandma"}, "Grandma asks to follow Lily"));
    harness.answerAlert(core::localized("cancel"));
    signInAsDemo();
    const std::size_t polls = countOf("GetNotification");
    harness.advance(HomePoll::kPollSeconds);
    ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > polls; }));
    ASSERT_TRUE(waitForEveryReply());
    harness.settle();
    EXPECT_EQ(harness.alert(), nullptr);
    const auto book = DataManager::shareInstance().isSelectContactTable(std::string("860000000000001"));
    EXPECT_EQ(std::count_if(book.begin(), book.end(), PendingAssociationRow::isPending), 1);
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

// The removal of another watch's binding leaves the current watch as it is and removes the other
// one: it can no longer be chosen, and neither the zoom-in (which asks about the last push's watch)
// nor the poll's entries ask about it.
TEST_F(SignedInAppDelegateTest, RemovalOfAnotherWatchRemovesItFromTheStoreTheChooserAndTheRequests) {
    constexpr const char* kRemoved = "860000000000002";
    DataManager& manager = DataManager::shareInstance();
    ASSERT_EQ(manager.isSelect(std::string(kRemoved)).size(), 1u);
    push(payload({9, "2002"}));
    harness.advance(3.5); // the banner
    harness.settle();
    EXPECT_EQ(defaults().string("binnumber"), "860000000000001");
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "still at home";
    EXPECT_TRUE(manager.isSelect(std::string(kRemoved)).empty());
    EXPECT_TRUE(manager.isSelectDeviceSetTable(std::string(kRemoved)).empty());
    EXPECT_TRUE(manager.isSelectContactTable(std::string(kRemoved)).empty());
    EXPECT_TRUE(manager.isSelectLocationTable(std::string("2002")).empty());
    EXPECT_EQ(manager.isSelect(std::string("860000000000001")).size(), 1u);

    core::NotificationCenter::shared().post("selectBaby");
    harness.settle();
    const auto chooser = std::dynamic_pointer_cast<BabySelectViewController>(navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->addd().size(), 1u);
    EXPECT_EQ(chooser->addd().front().DeviceID, "2001");
    navigation->popViewController(false);
    harness.settle();

    // The push left its watch in NODeviceID; a zoom-in then asks nothing. Named by a poll entry
    // after it, the current watch is asked about.
    const std::size_t settingsBefore = countOf("GetDeviceSet");
    ASSERT_EQ(defaults().string("NODeviceID"), "2002");
    harness.tap(*harness.findImage("home_zoom_in"));
    service.withStore([](simulator::SimulatorStore& store) {
        for (const char* watch : {"2002", "2001"}) {
            for (const int type : {230, 231, 232})
                store.addNotification("1001", {{"Type", type}, {"DeviceID", watch}});
        }
    });
    const std::size_t polls = countOf("GetNotification");
    harness.advance(HomePoll::kPollSeconds);
    ASSERT_TRUE(waitFor([&] {
        return countOf("GetNotification") > polls && countOf("GetDeviceDetail") >= 1 &&
               countOf("GetDeviceContact") >= 1 && countOf("GetDeviceSet") > settingsBefore;
    }));
    harness.settle();
    harness.tap(*harness.findImage("home_zoom_in"));
    ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceSet") > settingsBefore + 1; }));
    for (const auto& request : service.requests()) {
        if (request.action != "GetDeviceSet" && request.action != "GetDeviceDetail" &&
            request.action != "GetDeviceContact")
            continue;
        EXPECT_EQ(std::find(request.parameters.begin(), request.parameters.end(),
                            std::pair<std::string, std::string>{"deviceId", "2002"}),
                  request.parameters.end())
            << request.action << " names the removed watch";
    }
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

// Each relation screen answers what its opener handed it, with the relation chosen on it, whatever
// a poll entry naming another watch writes while it is open, and whatever a second relation screen
// opened over it chooses and writes. The openers were found by
//   grep -rn 'EditHeadAndNameViewController>(\|showEditHeadAndName' --include=*.cpp account shell settings messages
// : the push's alert (AppDelegate), the home screen's alert (CenterViewController, through the
// route), the phone book's pending row and its add and edit steps (BookViewController), the message
// record (MessageRecordViewController) and the binding screens (BindingCheck). Those that answer a
// request, and a binding, are here; the phone book's other steps send no request of their own
// (TheNextStepFollowsTheStepHanded).
class RelationScreenOpenedTest : public RelationScreenTitleTest {
public:
    void answerTheRequestThePushToldOf() {
        ASSERT_TRUE(service.requestAssociation("2001", "1002"));
        answerThePushsAlert();
        afterThePushsBanner();
    }
    // The banner of a push lies over the top of the screen for its time.
    void afterThePushsBanner() {
        harness.advance(3.5);
        harness.settle();
    }
    void answerThePendingRow() {
        ASSERT_TRUE(service.requestAssociation("2001", "1002"));
        pollOnce([&] { return harness.alert() != nullptr; }); // the request's alert
        core::NotificationCenter::shared().post("showBook");
        harness.settle();
        const auto book = std::dynamic_pointer_cast<BookViewController>(navigation->topViewController());
        ASSERT_NE(book, nullptr);
        const auto& rows = book->conArray();
        const auto pending = std::find_if(rows.begin(), rows.end(), [](const ContactModel& row) {
            return row.DeviceContactId == std::optional<std::string>("100000000");
        });
        ASSERT_NE(pending, rows.end());
        const int row = static_cast<int>(pending - rows.begin()) + 1; // below the watch's own row
        book->tableView()->scrollToRowAtIndexPath({0, row});
        harness.runPending();
        harness.selectRow(*book->tableView(), {0, row});
        harness.answerAlert(core::localized("OK"));
    }

    // One tick of the home poll, its reply handled (on the poll's thread, after the service has
    // recorded the request: `handled` says when); an alert it raised for a request already being
    // answered is cancelled.
    void pollOnce(const std::function<bool()>& handled) {
        const std::size_t polls = countOf("GetNotification");
        harness.advance(HomePoll::kPollSeconds);
        ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > polls; }));
        ASSERT_TRUE(waitFor(handled));
        harness.advance(0.5);
        dismissWhatThePollsRaised();
    }
    // Every request answered and handled, and the alerts a poll's entries raised dismissed.
    void dismissWhatThePollsRaised() {
        ASSERT_TRUE(waitFor([] { return net::HttpConnection::unended() == 0; }));
        harness.settle();
        while (harness.alert())
            harness.answerAlert(core::localized("cancel"));
    }
    std::shared_ptr<EditHeadAndNameViewController> relationOnTop() const {
        return std::dynamic_pointer_cast<EditHeadAndNameViewController>(navigation->topViewController());
    }
};

struct RelationRequest {
    const char* name;
    void (RelationScreenOpenedTest::*open)();
    const char* action; // what "next" sends
    std::vector<std::pair<std::string, std::string>> named; // the parameters that name what it answers
};

struct RelationRace {
    RelationRequest opener;
    bool anotherWatchsEntry;
    bool secondScreenOver;
};

void PrintTo(const RelationRace& race, std::ostream* out) {
    *out << race.opener.name << (race.anotherWatchsEntry ? ", another watch's entry" : "")
         << (race.secondScreenOver ? ", a second screen over it" : "");
}

class RelationScreenRaceTest : public RelationScreenOpenedTest,
                               public ::testing::WithParamInterface<RelationRace> {};

TEST_P(RelationScreenRaceTest, NextSendsWhatTheOpenerHandedWithTheRelationChosenThere) {
    const RelationRace& race = GetParam();
    (this->*race.opener.open)();
    harness.settle();
    const auto first = relationOnTop();
    ASSERT_NE(first, nullptr);
    harness.tap(*first->relationButton(2)); // grandpa

    if (race.anotherWatchsEntry) {
        service.withStore([](simulator::SimulatorStore& store) {
            store.addNotification("1001", {{"Type", 230}, {"DeviceID", "2002"}});
        });
        pollOnce([&] { return defaults().string("NODeviceID") == "2002"; });
    }
    if (race.secondScreenOver) {
        ASSERT_TRUE(service.requestAssociation("2002", "1003"));
        push(payload({"2", "2002", "1003,Grandma"}));
        harness.answerAlert(core::localized("OK"));
        afterThePushsBanner();
        dismissWhatThePollsRaised(); // a poll meanwhile may raise the same request's alert
        const auto second = relationOnTop();
        ASSERT_NE(second, nullptr);
        ASSERT_NE(second, first);
        harness.tap(*second->relationButton(1)); // mother
        ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
        ASSERT_TRUE(waitFor([&] { return relationOnTop() == first; })) << "the second one answered";
        const auto answered = lastRequest("LinkDeviceConfirm");
        ASSERT_TRUE(answered);
        EXPECT_EQ(answered->parameters[1], (std::pair<std::string, std::string>{"deviceId", "2002"}));
        EXPECT_EQ(answered->parameters[4], (std::pair<std::string, std::string>{"photo", "2"}));
    }

    const std::size_t sent = countOf(race.opener.action);
    harness.tap("下一步");
    ASSERT_TRUE(waitFor([&] { return countOf(race.opener.action) > sent; }));
    const auto request = lastRequest(race.opener.action);
    ASSERT_TRUE(request);
    for (const auto& parameter : race.opener.named) {
        EXPECT_NE(std::find(request->parameters.begin(), request->parameters.end(), parameter),
                  request->parameters.end())
            << parameter.first;
    }
    for (const auto& chosen : std::vector<std::pair<std::string, std::string>>{
             {"photo", "3"}, {"name", core::localized("grandpa")}}) {
        EXPECT_NE(std::find(request->parameters.begin(), request->parameters.end(), chosen),
                  request->parameters.end())
            << chosen.first;
    }
    EXPECT_EQ(defaults().integer("headType"), 3) << "written by next, for the contact screen";
    EXPECT_EQ(defaults().string("Chenghu"), core::localized("grandpa"));
}

const RelationRequest kRelationRequests[] = {
    {"ThePushsAlert", &RelationScreenOpenedTest::answerTheRequestThePushToldOf, "LinkDeviceConfirm",
     {{"deviceId", "2001"}, {"userId", "1002"}}},
    {"TheHomeScreensAlert", &RelationScreenOpenedTest::answerTheHomeScreensAlert, "LinkDeviceConfirm",
     {{"deviceId", "2001"}, {"userId", "1002"}}},
    {"ThePendingRow", &RelationScreenOpenedTest::answerThePendingRow, "LinkDeviceConfirm",
     {{"deviceId", "2001"}, {"userId", "1002"}}},
    {"TheMessageRecordsRow", &RelationScreenOpenedTest::answerTheMessageRecordsRow, "LinkDeviceConfirm",
     {{"deviceId", "2001"}, {"userId", "1002"}}},
    {"TheScannerOfTheLeftMenu", &RelationScreenOpenedTest::scanAWatchSomeoneAdministers, "LinkDevice",
     {{"bindNumber", "860000000000003"}}},
};

std::vector<RelationRace> relationRaces() {
    std::vector<RelationRace> races;
    for (const RelationRequest& opener : kRelationRequests) {
        for (const bool entry : {false, true}) {
            for (const bool second : {false, true})
                races.push_back({opener, entry, second});
        }
    }
    return races;
}

INSTANTIATE_TEST_SUITE_P(Openers, RelationScreenRaceTest, ::testing::ValuesIn(relationRaces()),
                         [](const ::testing::TestParamInfo<RelationRace>& test) {
                             return std::string(test.param.opener.name) +
                                    (test.param.anotherWatchsEntry ? "_AnotherWatchsEntry" : "") +
                                    (test.param.secondScreenOver ? "_ASecondScreenOver" : "");
                         });

// Two association pushes whose alerts stand one over the other: each alert answers the request it
// told of. The parent declines the later one and takes the earlier.
TEST_F(RelationScreenOpenedTest, EachOfTwoStandingAssociationAlertsAnswersItsOwnRequest) {
    HomePoll::stopAll(); // only the pushes raise alerts here
    harness.settle();
    const std::vector<std::string> grandmasBefore = watchesBoundTo("1005");
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    push(payload({"2", "2001", "1002,New parent"}, "New parent asks to follow Lily"));
    ASSERT_TRUE(service.requestAssociation("2002", "1005"));
    push(payload({"2", "2002", "1005,Grandma"}, "Grandma asks to follow Tom"));
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 2u);
    EXPECT_EQ(harness.requireAlert().message(), "Grandma asks to follow Tom");

    harness.answerAlert(core::localized("cancel"));
    EXPECT_EQ(harness.requireAlert().message(), "New parent asks to follow Lily");
    harness.answerAlert(core::localized("OK"));
    afterThePushsBanner();
    const auto relation = relationOnTop();
    ASSERT_NE(relation, nullptr);
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    const auto confirm = lastRequest("LinkDeviceConfirm");
    ASSERT_TRUE(confirm);
    EXPECT_NE(std::find(confirm->parameters.begin(), confirm->parameters.end(),
                        std::pair<std::string, std::string>{"deviceId", "2001"}),
              confirm->parameters.end());
    EXPECT_NE(std::find(confirm->parameters.begin(), confirm->parameters.end(),
                        std::pair<std::string, std::string>{"userId", "1002"}),
              confirm->parameters.end());
    ASSERT_TRUE(waitFor([&] { return watchesBoundTo("1002") == std::vector<std::string>{"2001"}; }));
    EXPECT_EQ(watchesBoundTo("1005"), grandmasBefore) << "the declined request stays unanswered";
}

constexpr const char* kLilysWatch = "860000000000001";

// The requesters of the pending rows in the watch's phone book.
std::vector<std::string> pendingRequesters(const char* bindNumber) {
    std::vector<std::string> requesters;
    for (const ContactModel& row :
         DataManager::shareInstance().isSelectContactTable(std::string(bindNumber))) {
        if (PendingAssociationRow::isPending(row))
            requesters.push_back(row.ObjectId.value_or(""));
    }
    return requesters;
}

// Two parents ask to follow Lily: answering one removes that one's pending row, and the other's
// stays until it is answered in turn.
TEST_F(RelationScreenOpenedTest, AnsweringOneParentsRequestKeepsAnotherParentsPendingRow) {
    HomePoll::stopAll();
    harness.settle();
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    push(payload({"2", "2001", "1002,New parent"}));
    ASSERT_TRUE(service.requestAssociation("2001", "1005"));
    push(payload({"2", "2001", "1005,Grandma"}));
    EXPECT_EQ(pendingRequesters(kLilysWatch), (std::vector<std::string>{"1002", "1005"}));

    harness.answerAlert(core::localized("OK"));     // Grandma's, on top
    harness.answerAlert(core::localized("cancel")); // the other, for later
    afterThePushsBanner();
    ASSERT_NE(relationOnTop(), nullptr);
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    ASSERT_TRUE(waitFor([&] { return relationOnTop() == nullptr; }));
    harness.settle();
    EXPECT_EQ(pendingRequesters(kLilysWatch), std::vector<std::string>{"1002"});
}

// One request reaches the phone by the poll and by the push: asked about once, filed once.
TEST_F(RelationScreenOpenedTest, ARequestThePollRaisedIsNotAskedAgainByItsPush) {
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    const std::size_t polls = countOf("GetNotification");
    harness.advance(HomePoll::kPollSeconds);
    ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > polls && harness.alert(); }));
    harness.settle();
    push(payload({"2", "2001", "1002,New parent"}));
    harness.settle();
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(pendingRequesters(kLilysWatch), std::vector<std::string>{"1002"});

    harness.answerAlert(core::localized("OK"));
    afterThePushsBanner();
    EXPECT_EQ(harness.alert(), nullptr);
    const auto& stack = navigation->viewControllers();
    EXPECT_EQ(std::count_if(stack.begin(), stack.end(),
                            [](const auto& screen) {
                                return std::dynamic_pointer_cast<EditHeadAndNameViewController>(screen) !=
                                       nullptr;
                            }),
              1);
}

// The other way round: the push first, then the poll's entry of the same request (a push of type 2
// also turns the poll's handling of such entries off, "Type2").
TEST_F(RelationScreenOpenedTest, ARequestThePushRaisedIsNotAskedAgainByThePoll) {
    ASSERT_TRUE(service.requestAssociation("2001", "1002"));
    push(payload({"2", "2001", "1002,New parent"}));
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    const std::size_t polls = countOf("GetNotification");
    harness.advance(HomePoll::kPollSeconds);
    ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") > polls; }));
    ASSERT_TRUE(waitForEveryReply());
    harness.settle();
    EXPECT_EQ(ui::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(pendingRequesters(kLilysWatch), std::vector<std::string>{"1002"});
}

// A relation screen open for a request that another relation screen answered closes, since its
// "next" could only be refused: here the push's alert opened one, and the message record's row of
// the same request another over it.
TEST_F(RelationScreenOpenedTest, ARelationScreenWhoseRequestWasAnsweredMeanwhileCloses) {
    HomePoll::stopAll();
    harness.settle();
    answerTheRequestThePushToldOf();
    const auto first = relationOnTop();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(service.recordMessage("2001", 2, "1002,New parent", "New parent asks to follow Lily"));
    core::NotificationCenter::shared().post("showMessageRecord");
    harness.settle();
    const auto record =
        std::dynamic_pointer_cast<MessageRecordViewController>(navigation->topViewController());
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(waitFor([&] { return !record->messageArray().empty(); }));
    harness.selectRow(*record->tableView(), {0, 0});
    harness.answerAlert(core::localized("OK"));
    harness.settle();
    const auto second = relationOnTop();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);

    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    ASSERT_TRUE(waitFor([&] { return watchesBoundTo("1002") == std::vector<std::string>{"2001"}; }));
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == record; }));
    // Back from the record: the first relation screen, whose request is answered, closes.
    navigation->popViewController(true);
    harness.settle();
    harness.advance(1.0);
    harness.settle();
    const auto& stack = navigation->viewControllers();
    EXPECT_EQ(std::find(stack.begin(), stack.end(), first), stack.end()) << "the first one closed";
    EXPECT_NE(std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController()), nullptr);
    EXPECT_EQ(countOf("LinkDeviceConfirm"), 1u);
}

// The parent answers an association alert while the scanner of the left menu is open, then adds a
// watch by its typed number from that scanner: the watch is bound, not confirmed, since the
// typed-number screen takes the step of the scanner that opened it.
TEST_F(RelationScreenOpenedTest, ABindNumberTypedAfterAnAssociationAlertIsBound) {
    harness.tap(*harness.findImage("home_menu"));
    harness.settle();
    harness.tap(*harness.findImage("left_add_watch"));
    harness.settle();
    const auto scanner = std::dynamic_pointer_cast<QRCodeViewController>(navigation->topViewController());
    ASSERT_NE(scanner, nullptr);
    answerTheRequestThePushToldOf();
    ASSERT_NE(relationOnTop(), nullptr);
    ASSERT_TRUE(waitForRequests(1, [&] { harness.tap("下一步"); }));
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == scanner; }));
    dismissWhatThePollsRaised();

    harness.tap(core::localized("input_bind_number"));
    harness.settle();
    const auto typed = std::dynamic_pointer_cast<AddWatchTextViewController>(navigation->topViewController());
    ASSERT_NE(typed, nullptr);
    harness.type(*typed->IMEITextField(), "860000000000003");
    harness.tap(core::localized("OK"));
    ASSERT_TRUE(waitFor([&] { return relationOnTop() != nullptr; }));
    harness.settle();
    EXPECT_EQ(relationOnTop()->editWatch(), RelationStep::kBindFurtherWatch);

    const std::size_t confirms = countOf("LinkDeviceConfirm");
    const std::size_t links = countOf("LinkDevice");
    harness.tap("下一步");
    ASSERT_TRUE(waitFor([&] { return countOf("LinkDevice") > links; }));
    EXPECT_EQ(countOf("LinkDeviceConfirm"), confirms);
    const auto linked = lastRequest("LinkDevice");
    ASSERT_TRUE(linked);
    EXPECT_NE(std::find(linked->parameters.begin(), linked->parameters.end(),
                        std::pair<std::string, std::string>{"bindNumber", "860000000000003"}),
              linked->parameters.end());
}

// After an approval the approved watch's phone book is fetched, though a poll entry has named
// another watch since the request came.
TEST_F(RelationScreenOpenedTest, AfterAnApprovalTheApprovedWatchsPhoneBookIsFetched) {
    answerTheRequestThePushToldOf();
    service.withStore([](simulator::SimulatorStore& store) {
        store.addNotification("1001", {{"Type", 230}, {"DeviceID", "2002"}});
    });
    pollOnce([&] { return defaults().string("NODeviceID") == "2002"; });
    ASSERT_TRUE(waitForEveryReply());
    const std::size_t from = service.requests().size();

    ASSERT_NE(relationOnTop(), nullptr);
    harness.tap("下一步");
    ASSERT_TRUE(waitFor([&] {
        const auto requests = service.requests();
        return std::any_of(requests.begin() + static_cast<std::ptrdiff_t>(from), requests.end(),
                           [](const auto& request) { return request.action == "GetDeviceContact"; });
    }));
    ASSERT_TRUE(waitForEveryReply());
    const auto requests = service.requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
        if (requests[i].action != "GetDeviceContact")
            continue;
        EXPECT_NE(std::find(requests[i].parameters.begin(), requests[i].parameters.end(),
                            std::pair<std::string, std::string>{"deviceId", "2001"}),
                  requests[i].parameters.end())
            << "the phone book of another watch was fetched";
    }
}

// The call sheet of the home screen goes with it when the current watch's removal returns to the
// sign-in screen: nothing of the home screen stays over the sign-in form.
TEST_F(SignedInAppDelegateTest, TheCallSheetClosesWhenTheRemovalOfTheCurrentWatchReturnsToSignIn) {
    harness.tap(*harness.findImage("home_call"));
    ASSERT_NE(harness.actionSheet(), nullptr);
    push(payload({9, "2001"}));
    harness.settle();
    ASSERT_EQ(navigation->viewControllers().size(), 1u);
    ASSERT_NE(dynamic_cast<LoginViewController*>(navigation->topViewController().get()), nullptr);
    EXPECT_EQ(harness.actionSheet(), nullptr);
}

} // namespace
