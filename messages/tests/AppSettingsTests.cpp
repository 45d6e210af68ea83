/*
 * Tests the settings screen opened from the root container: its rows, clearing the cache, signing
 * out and the notification preferences. Each test drives the screen through the harness and checks
 * what the screen shows, what the simulated service received and what ends up in the stored
 * defaults, the tables of DataManager and the documents folder. The sign-out cases vary the
 * service's answer to "LoginOut" (its result text, a transport error or a delay) and check, for
 * each one, where the user ends up and what the defaults say. The preference test checks that a
 * refusal stores nothing and that a success stores all three values.
 */
#include "account/ChangePasswordViewController.h"
#include "account/LoginViewController.h"
#include "messages/APPSetTableViewCell.h"
#include "messages/APPSetViewController.h"
#include "messages/HelpcontetViewController.h"
#include "messages/MessageNotiViewController.h"
#include "messages/tests/MessagesTest.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "shell/CenterViewController.h"
#include "shell/HomePoll.h"
#include "shell/SideslipViewController.h"
#include "simulator/FaultMode.h"
#include "store/DataManager.h"

#include <filesystem>
#include <fstream>
#include <typeinfo>

namespace {

namespace fs = std::filesystem;

// Creates the parent directories first, so that nested names such as "sub/c.wav" can be written.
// Only whether the file exists is checked later; its bytes don't matter.
void writeFile(const fs::path& path) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "bytes";
}

class AppSettingsTest : public MessagesTest {
protected:
    // Opens the screen through the root container's "showSet" route. It uses EXPECT_NE rather than
    // ASSERT_NE because gtest's ASSERT macros only work in functions that return void, so each
    // caller asserts on the null result itself.
    std::shared_ptr<APPSetViewController> openSettings() {
        auto screen = std::dynamic_pointer_cast<APPSetViewController>(openFromRootContainer("showSet"));
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Always selects in section 0. The settle lets the pushed screen or the alert appear before
    // the caller inspects it.
    void selectRow(APPSetViewController& screen, int row) {
        harness.selectRow(*screen.tableView(), ui::IndexPath{0, row});
        harness.settle();
    }
};

// Opening the screen stores showRight "1" and showLeft "0", and the screen lays out five rows.
// Three rows push a screen, checked by its class and title, and the version row shows an alert
// instead.
TEST_F(AppSettingsTest, TheFiveRowsOpenTheirScreensAndTheVersion) {
    const auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), core::localized("setting"));
    EXPECT_EQ(defaults().string("showRight"), "1");
    EXPECT_EQ(defaults().string("showLeft"), "0");
    const auto cells = harness.findAll<APPSetTableViewCell>();
    ASSERT_EQ(cells.size(), 5u);
    EXPECT_NE(harness.findImage("clean_cache"), nullptr);
    savePicture("settings");

    struct Pushed {
        int row;
        const std::type_info& screen;
        const char* title;
    };
    for (const Pushed& pushed : {Pushed{APPSetViewController::Notifications, typeid(MessageNotiViewController), "msg_notification"},
                                 Pushed{APPSetViewController::ChangePassword, typeid(ChangePasswordViewController), "change_pwd"},
                                 Pushed{APPSetViewController::Help, typeid(HelpcontetViewController), "Help_str"}}) {
        SCOPED_TRACE(pushed.title);
        selectRow(*screen, pushed.row);
        const auto top = navigation->topViewController();
        // typeid of the dereferenced pointer gives the dynamic type, so this checks the exact
        // pushed class and not a base class.
        EXPECT_EQ(typeid(*top), pushed.screen);
        EXPECT_EQ(top->title(), core::localized(pushed.title));
        // Pops without animation and settles, so that the settings screen is on top again before
        // the next row is selected.
        navigation->popViewController(false);
        harness.settle();
    }
    selectRow(*screen, APPSetViewController::Version);
    ui::AlertView& alert = harness.requireAlert();
    EXPECT_EQ(alert.title(), core::localized("app_version"));
    // The message is the localised "version_no", then " : ", then the version string "1.0.0".
    EXPECT_EQ(alert.message(), core::localized("version_no") + " : 1.0.0");
    harness.answerAlert(0);
    EXPECT_EQ(harness.alert(), nullptr);
}

// The cache clear empties the message, chat, audio, photo and location-cache rows of every watch
// and removes the .wav files lying directly in the documents folder. Watches, contacts, positions
// and device settings survive, and so does every other file.
TEST_F(AppSettingsTest, ClearingTheCacheEmptiesTheMessageTablesAndTheWavFilesOnly) {
    const auto screen = openSettings();
    ASSERT_NE(screen, nullptr);
    // The home screen beneath keeps the watch's address cache as its poll ticks; its upkeep landing
    // after the clear would fill the cache again.
    HomePoll::stopAll();
    harness.settle();
    DataManager& manager = DataManager::shareInstance();
    const auto watches = manager.getAllFavourie();
    // The fixture stores at least two watches. Rows are then added for devices "2001" and "2002",
    // so the clear is seen to reach both of them.
    ASSERT_GE(watches.size(), 2u);
    for (const char* device : {"2001", "2002"}) {
        ShortMessageModel sms;
        sms.Device = device;
        sms.Type = "2";
        sms.SMS = "hello";
        manager.addShortMessageDeviceID(sms);
        manager.addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime(device, "1", device, "c", "m", "t");
        AudioModel audio;
        audio.DeviceID = device;
        manager.addAudioWithDeviceVoiceId(audio);
        PhotoModel photo;
        photo.DeviceID = device;
        photo.DevicePhotoId = "7";
        manager.addPhotoPhotoId(photo);
        manager.addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
            device, "22.5", "114.0", "somewhere", "1", "t");
    }
    // These counts are taken before the clear and compared afterwards, which shows that contacts
    // and positions are kept.
    const std::size_t contacts = manager.isSelectContactTable(watches[0].BindNumber).size();
    const std::size_t positions = manager.isSelectLocationTable(watches[0].DeviceID).size();
    const fs::path documents = core::Paths::documents();
    // A nested .wav file, .amr files and a text file are written beside the top-level .wav files.
    // The listing at the end shows which of them the clear removed.
    for (const char* name : {"a.wav", "b.amr", "sub/c.wav", "myRecord.wav", "myRecord.amr", "Exception.txt"})
        writeFile(documents / name);

    struct Family {
        long long deviceModelType;
        const char* text;
    };
    // The confirmation text depends on deviceModelType: 1 gives "cache_PS_k4" and 0 gives
    // "cache_PS". Each confirmation is cancelled.
    for (const Family& family : {Family{1, "cache_PS_k4"}, Family{0, "cache_PS"}}) {
        defaults().set("deviceModelType", family.deviceModelType);
        selectRow(*screen, APPSetViewController::ClearCache);
        EXPECT_EQ(harness.requireAlert().message(), core::localized(family.text));
        harness.answerAlert(core::localized("cancel"));
    }
    // The one photo row added above is still there, so neither cancelled confirmation cleared
    // anything.
    EXPECT_EQ(manager.isSelectPhotoTable(std::string("2001")).size(), 1u); // cancelling clears nothing

    // Only this confirmation is answered with OK. It leads to the "cache_success" toast.
    selectRow(*screen, APPSetViewController::ClearCache);
    harness.answerAlert(core::localized("OK"));
    EXPECT_EQ(harness.lastToast(), core::localized("cache_success"));
    for (const char* device : {"2001", "2002"}) {
        SCOPED_TRACE(device);
        EXPECT_TRUE(manager.isSelectShortMessageWithDeviceID(std::string(device)).empty());
        EXPECT_TRUE(manager.isSelectWithDeviceID(std::string(device)).empty());
        EXPECT_TRUE(manager.isSelectAudioTable(std::string(device)).empty());
        EXPECT_TRUE(manager.isSelectPhotoTable(std::string(device)).empty());
        EXPECT_TRUE(manager.isSelectLocationCacheWithDeviceID(std::string(device)).empty());
    }
    EXPECT_EQ(manager.getAllFavourie().size(), watches.size());
    EXPECT_EQ(manager.isSelectContactTable(watches[0].BindNumber).size(), contacts);
    EXPECT_EQ(manager.isSelectLocationTable(watches[0].DeviceID).size(), positions);
    EXPECT_EQ(manager.isSelectDeviceSetTable(watches[0].BindNumber).size(), 1u);

    std::vector<std::string> remaining;
    for (const auto& entry : fs::recursive_directory_iterator(documents)) {
        // Files whose names begin with "vesk.data" are left out of the listing. The file named
        // exactly so is checked separately below.
        if (entry.is_regular_file() && entry.path().filename().string().rfind("vesk.data", 0) != 0)
            remaining.push_back(fs::relative(entry.path(), documents).string());
    }
    std::sort(remaining.begin(), remaining.end());
    // The listing is sorted so it can be compared as one vector. a.wav and myRecord.wav are gone,
    // but sub/c.wav stays: only the .wav files directly in documents are removed.
    EXPECT_EQ(remaining, (std::vector<std::string>{"Exception.txt", "b.amr", "myRecord.amr", "sub/c.wav"}));
    EXPECT_TRUE(fs::exists(documents / "vesk.data"));
    // The tables are there again, and writable.
    PhotoModel photo;
    photo.DeviceID = "2001";
    // The insert succeeds, so the emptied tables can still be written.
    EXPECT_TRUE(manager.addPhotoPhotoId(photo));
}

// Every way the sign-out can end: where the user is, what the settings say, whether the home poll
// was told to stop, and what was shown.
TEST_F(AppSettingsTest, SignOutOutcomes) {
    // resultText set to none leaves the simulated service's normal answer, which the first case
    // calls "Code 1". The field leaves tells whether the user ends up back on the sign-in screen.
    struct Case {
        const char* name;
        std::optional<std::string> resultText; // none: the service's own answer
        bool transportError;
        bool leaves;
        const char* toast; // a localisation key, or none
    };
    const std::vector<Case> cases{
        {"Code 1", std::nullopt, false, true, nullptr},
        {"Code 0", std::string(R"({"Code":0,"Message":"x"})"), false, true, "abnormal_login"},
        {"Code 3", std::string(R"({"Code":3,"Message":"busy"})"), false, false, nullptr},
        {"transport error", std::nullopt, true, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Faults are cleared at the start of every case, so the closed connection of the
        // transport-error case can't carry over into a later case.
        service.clearFaults();
        service.setResultText("LoginOut", c.resultText);
        if (c.transportError) {
            simulator::FaultMode faults;
            faults.closeWithoutReply = true;
            service.setFaults("LoginOut", faults);
        }
        // Each case starts from signed-in values. Leaving resets them to loginType 1,
        // QVloginScaleKey "0" and goSowMain "1". A case that stays keeps them.
        defaults().set("loginType", 2);
        defaults().set("QVloginScaleKey", "1");
        defaults().set("goSowMain", "0");
        defaults().set("passType", "1");
        const auto screen = openSettings();
        ASSERT_NE(screen, nullptr);
        int threadExits = 0;
        // A fresh owner and counter are used in each case. threadExit counts as the home poll
        // being told to stop.
        const auto owner = std::make_shared<int>();
        core::NotificationCenter::shared().addObserver(owner, "threadExit",
                                                       [&](const core::Notification&) { ++threadExits; });
        // Only the toasts shown after this point are compared, so toasts from earlier cases don't
        // count.
        const std::size_t toastsBefore = harness.toasts().size();

        harness.tap(*screen->logoutButton());
        EXPECT_EQ(harness.requireAlert().message(), core::localized("sure_logout"));
        // Answering OK sends the "LoginOut" request. passType is "0" in all four cases, whatever
        // the reply turns out to be.
        ASSERT_TRUE(waitForAction("LoginOut", [&] { harness.answerAlert(core::localized("OK")); }));
        EXPECT_EQ(defaults().string("passType"), "0");
        // A leaving case waits until the navigation stack is down to the sign-in screen. A staying
        // case has no screen change to wait for, so it waits for every reply instead.
        if (c.leaves)
            ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 1; }));
        else
            ASSERT_TRUE(waitForEveryReply());
        harness.settle();

        const bool signedIn = dynamic_cast<LoginViewController*>(navigation->topViewController().get()) != nullptr;
        EXPECT_EQ(signedIn, c.leaves);
        EXPECT_EQ(threadExits, c.leaves ? 1 : 0);
        EXPECT_EQ(defaults().integer("loginType"), c.leaves ? 1 : 2);
        EXPECT_EQ(defaults().string("QVloginScaleKey"), c.leaves ? "0" : "1");
        EXPECT_EQ(defaults().string("goSowMain"), c.leaves ? "1" : "0");
        const auto toasts = harness.toasts();
        const std::vector<std::string> shown(toasts.begin() + static_cast<std::ptrdiff_t>(toastsBefore), toasts.end());
        EXPECT_EQ(shown, c.toast ? std::vector<std::string>{core::localized(c.toast)} : std::vector<std::string>{});
        // Posted only after the count has been read, so it doesn't count. It stops whatever poll
        // is still running before the next case starts.
        core::NotificationCenter::shared().post("threadExit");
        harness.settle();
    }
}

// A sign-out acts once, in its session. A slow service answers "LoginOut" after the client's
// time-out: the time-out, or the home poll refused once the service ended the session, has taken the
// parent to the sign-in screen, and the parent has signed in again before the reply lands. Neither the
// time-out nor the late reply stops the new home screen's poll or marks the account signed out.
TEST_F(AppSettingsTest, ASignOutAnsweredAfterItsTimeOutLeavesTheNextSessionAlone) {
    // The delay, in seconds, of the slow "LoginOut" answer. The new session's clock is advanced by
    // the same amount so that the late reply lands within it.
    constexpr double kLate = 25;
    struct Case {
        const char* name;
        double answeredAfter;
        // The home poll's requests fail until the sign-out's time-out, so that the time-out, not the
        // poll's refusal, leaves the settings.
        bool pollFails;
    };
    for (const Case& c : {Case{"answered at once", 0, false}, Case{"left on its time-out", kLate, true},
                          Case{"left on the poll's refusal", kLate, false}}) {
        SCOPED_TRACE(c.name);
        service.clearFaults();
        const auto screen = openSettings();
        ASSERT_NE(screen, nullptr);
        if (c.answeredAfter > 0)
            service.setFaults("LoginOut", simulator::FaultMode{.delay = core::seconds(c.answeredAfter)});
        if (c.pollFails)
            service.setFaults("GetNotification", simulator::FaultMode{.closeWithoutReply = true});
        harness.tap(*screen->logoutButton());
        ASSERT_TRUE(waitForAction("LoginOut", [&] { harness.answerAlert(core::localized("OK")); }));
        // Each check moves simulated time on by one second, so the time-out or the poll's refusal
        // can fire.
        ASSERT_TRUE(waitFor([&] {
            harness.advance(1);
            return navigation->viewControllers().size() == 1;
        }));
        // The sign-out marks the account signed out when it leaves itself; the poll's refusal does not.
        EXPECT_EQ(defaults().string("QVloginScaleKey"), c.pollFails || c.answeredAfter == 0 ? "0" : "1");
        // With no delay, no late reply is left to land in a later session.
        if (c.answeredAfter == 0)
            continue;

        service.clearFaults();
        signInAsDemo();
        const auto home = std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController());
        ASSERT_NE(home, nullptr);
        ASSERT_TRUE(home->mainControl()->isPolling());
        // The delayed "LoginOut" reply now arrives while the new session is running.
        harness.advance(kLate);
        ASSERT_TRUE(waitForEveryReply());
        harness.settle();
        EXPECT_EQ(navigation->topViewController(), home);
        EXPECT_TRUE(home->mainControl()->isPolling()) << "the new session's poll was stopped";
        EXPECT_EQ(defaults().string("QVloginScaleKey"), "1")
            << "the next start would open the sign-in screen";
        core::NotificationCenter::shared().post("threadExit");
        // Posting threadExit and returning to the root gives the next case a fresh start.
        navigation->popToRootViewController(false);
        harness.settle();
    }
}

TEST_F(AppSettingsTest, PreferencesAreStoredOnCodeOneOnlyAndTheMessageIsShownInTheTablesWords) {
    const auto settings = openSettings();
    ASSERT_NE(settings, nullptr);
    // These stored values drive the switches: Notification goes to on3, NotificationSound to on1
    // and NotificationVibration to on2.
    defaults().set("Notification", "1");
    defaults().set("NotificationSound", "0");
    defaults().set("NotificationVibration", "1");
    harness.selectRow(*settings->tableView(), ui::IndexPath{0, APPSetViewController::Notifications});
    harness.settle();
    auto screen = std::dynamic_pointer_cast<MessageNotiViewController>(navigation->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->on3()->isOn());
    EXPECT_FALSE(screen->on1()->isOn());
    EXPECT_TRUE(screen->on2()->isOn());
    savePicture("preferences");

    // A refusal keeps the stored preferences and the screen.
    service.setResultText("UpdateNotification", std::string(R"({"Code":2,"Message":"not_saved"})"));
    // Turns the sound on, so a refused save would have a changed value to store.
    harness.tap(*screen->on1());
    const std::size_t toastsBefore = harness.toasts().size();
    ASSERT_TRUE(waitForAction("UpdateNotification", [&] { harness.tap(*screen->save_Btn()); }));
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > toastsBefore; }));
    // The refusal's Message is shown as the service sent it, without being localised.
    EXPECT_EQ(harness.lastToast(), "not_saved");
    EXPECT_EQ(defaults().string("NotificationSound"), "0");
    EXPECT_EQ(navigation->topViewController(), screen);

    // All off: three "0"s, stored on success; then "edit_suc" and the service's Message.
    service.setResultText("UpdateNotification", std::nullopt);
    // on1 was left on after the refusal, while on2 and on3 were on from the start. These three
    // taps turn all of them off.
    harness.tap(*screen->on1());
    harness.tap(*screen->on2());
    harness.tap(*screen->on3());
    const std::size_t before = harness.toasts().size();
    ASSERT_TRUE(waitForAction("UpdateNotification", [&] { harness.tap(*screen->save_Btn()); }));
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() >= before + 2; }));
    // The parameters are compared in order, starting with the account's loginId.
    EXPECT_EQ(lastParameters("UpdateNotification"),
              (std::vector<std::pair<std::string, std::string>>{{"loginId", "1001"},
                                                                {"notification", "0"},
                                                                {"notificationSound", "0"},
                                                                {"notificationVibration", "0"}}));
    for (const char* key : {"Notification", "NotificationSound", "NotificationVibration"})
        EXPECT_EQ(defaults().string(key), "0") << key;
    const auto toasts = harness.toasts();
    EXPECT_EQ(toasts[before], core::localized("edit_suc"));
    EXPECT_EQ(toasts[before + 1], core::localized("preferences_saved"));
    harness.settle();
    // After the success, the preference screen pops back to the settings.
    EXPECT_EQ(navigation->topViewController(), settings);
    service.withStore([](simulator::SimulatorStore& store) {
        // The simulated account stores the false value as the text "False".
        EXPECT_EQ(store.account("1001")->record["NotificationSound"], "False");
    });
}

} // namespace
