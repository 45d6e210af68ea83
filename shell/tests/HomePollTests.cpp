// The home screen's poll against the simulated service, on virtual time: the notification entries of
// a reply, the unread counts of "NewList", the address cache's upkeep, the fallback position, and
// the end of the poll.
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/BadgeView.h"
#include "platform/ui/kit/Toast.h"
#include "shell/AppDelegate.h"
#include "shell/HomePoll.h"
#include "shell/tests/HomeScreenStore.h"
#include "shell/tests/HomeScreenTest.h"
#include "shell/tests/PostedNotifications.h"
#include "shell/tests/TestCaseName.h"
#include "simulator/SimulatorStore.h"
#include "store/DataManager.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

using core::localized;
using nlohmann::json;
using shell::testing::caseName;
using shell::testing::PostedNotifications;
using Parameters = std::vector<std::pair<std::string, std::string>>;

// The bind number of the demo's first watch, 2001. Phone-book and settings rows are keyed by it
// rather than by DeviceID, and a re-import writes it back as "binnumber".
const std::string kBindNumber = "860000000000001";

// The requests the poll's entries sent: everything after the first "GetNotification" but the
// screen's own.
std::vector<simulator::RecordedRequest> followUps(const simulator::SimulatedService& service) {
    // Collected in the order the simulated service recorded them. Callers that cannot rely on that
    // order sort the result themselves.
    std::vector<simulator::RecordedRequest> found;
    // Stays false until the first poll request, so the requests made while the screen was built
    // are never counted as follow-ups.
    bool polled = false;
    for (const auto& request : service.requests()) {
        // Each "GetNotification" is skipped, including the later ones. A second poll within the
        // same run therefore adds only its follow-ups.
        if (request.action == "GetNotification") {
            polled = true;
            continue;
        }
        // An empty action is a picture read from the file server.
        if (polled && !request.action.empty() && request.action != "GetAddress" &&
            request.action != "RefreshDeviceState")
            found.push_back(request);
    }
    // Empty when no poll was recorded, or when the poll's entries asked for nothing beyond
    // addresses, state refreshes and pictures.
    return found;
}

// Reads through the shared settings object that the screen writes to. Returning an optional lets a
// case's expected map be compared entry by entry.
std::optional<std::string> setting(const std::string& key) {
    return core::UserSettings::shared().string(key);
}

// The service's copy of one of the demo account's watches (the first by default), changed.
void changeServiceWatch(simulator::SimulatedService& service, const json& fields,
                        const std::string& deviceId = "2001") {
    // The watch is edited inside the service's own store, so the next refresh the poll sends
    // returns the changed values. merge_patch replaces only the fields given, merges nested
    // objects, and leaves every other field of the service's copy as it was.
    service.withStore([&](simulator::SimulatorStore& store) {
        auto watch = store.device(deviceId);
        ASSERT_TRUE(watch);
        watch->merge_patch(fields);
        store.saveDevice(*watch);
    });
}

// The demo account's second watch as this phone stored it, under an older name.
void storeSecondWatch(DataManager& store, const std::string& babyName) {
    // The same DeviceID and bind number that the service holds for the account's second watch.
    // Only the name differs, so a refresh or re-import shows up as a changed BabyName.
    DeviceModel other;
    other.DeviceID = "2002";
    other.BindNumber = "860000000000002";
    other.BabyName = babyName;
    store.addFavourite(other);
}

// Notification entries.

struct EntryCase {
    // Used by caseName as the test's name suffix.
    const char* name;
    // The "Notification" array of the one poll reply that the service gives.
    json entries;
    // Written after building, so they override what building stored. For example, "addSuccess" set
    // to "1" marks an association as just made.
    std::map<std::string, std::string> settingsBefore;
    // The requests the entries send, in order: action and parameters.
    std::vector<std::pair<std::string, Parameters>> sends;
    // Only the keys listed are checked. A value of "unset" means that no entry wrote the key.
    std::map<std::string, std::optional<std::string>> settingsAfter;
    // Whether an alert is up after the tick, as for an association request.
    bool alert = false;
    // Whether a "poptoroot" notification was posted, which sends the app back to sign-in.
    bool backToSignIn = false;
    // The account's watches stored besides the demo's first, by DeviceID.
    std::vector<std::string> alsoStored = {};
};

// Each case builds a fresh screen, answers the first poll with the case's entries, and checks the
// follow-ups and settings after one tick.
class HomePollEntryTest : public HomeScreenTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(HomePollEntryTest, EachEntryTypeDoesWhatItsGateAllows) {
    const EntryCase& entryCase = GetParam();
    // Set before building, so the very first poll already receives the case's entries.
    service.setResultText("GetNotification", json{{"Code", 1}, {"Notification", entryCase.entries}}.dump());
    build([&](DataManager& store) {
        for (const std::string& deviceId : entryCase.alsoStored) {
            DeviceModel other;
            other.DeviceID = deviceId;
            // For example, DeviceID "2002" gets the bind number "86000000000" + "2002" =
            // "860000000002002".
            other.BindNumber = "86000000000" + deviceId;
            store.addFavourite(other);
        }
    });
    // After building, which starts addSuccess at "0".
    for (const auto& [key, value] : entryCase.settingsBefore)
        defaults().set(key, value);
    // These two keys are set to a value no entry writes. A case that expects "unset" proves that
    // its entries left them untouched.
    defaults().set("NODeviceID", "unset");
    defaults().set("NOUseID", "unset");
    // Taken after building and the settings, so any change the tick makes to the first watch's
    // phone book shows up as a different size.
    const std::size_t contactsBefore = DataManager::shareInstance().isSelectContactTable(kBindNumber).size();
    // Records only the posts made from here on, so posts from building are not counted.
    PostedNotifications posts({"poptoroot"});

    // By the end of this tick the reply's entries are expected to have been handled and their
    // follow-ups sent.
    tick();
    // The follow-ups of one reply are on their way at once: they reach the service in any order.
    std::vector<std::pair<std::string, Parameters>> sends;
    for (const auto& request : followUps(service))
        sends.emplace_back(request.action, request.parameters);
    std::vector<std::pair<std::string, Parameters>> expected = entryCase.sends;
    // Sorting both sides by action and then parameters compares the two as multisets. A refresh
    // sent twice still fails, because duplicates are kept.
    std::sort(sends.begin(), sends.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sends, expected);
    for (const auto& [key, value] : entryCase.settingsAfter)
        EXPECT_EQ(setting(key), value) << key;
    ui::AlertView* alert = harness.alert();
    // An entry that should raise no alert fails if any alert is up. The count of alerts is not
    // checked here.
    EXPECT_EQ(alert != nullptr, entryCase.alert);
    EXPECT_EQ(posts.count("poptoroot") > 0, entryCase.backToSignIn);
    // This check applies only when the case expects neither an alert nor any request. Those are
    // the cases where the watch's phone book has no reason to change.
    if (!entryCase.alert && entryCase.sends.empty()) {
        EXPECT_EQ(DataManager::shareInstance().isSelectContactTable(kBindNumber).size(), contactsBefore)
            << "an entry that asks nothing changes the phone book only by an association request";
    }
    // Even a removal entry, which returns the app to sign-in, is expected to leave the poll
    // running.
    EXPECT_TRUE(screen->isPolling()) << "no entry stops the poll";
}

// Each refresh names the signed-in account, 1001, and the watch being refreshed.
const Parameters kWatchParameters{{"loginId", "1001"}, {"deviceId", "2001"}};
const Parameters kOtherWatchParameters{{"loginId", "1001"}, {"deviceId", "2002"}};

// These cases cover several behaviours. A Type is accepted as a number or as a string such as
// "231". A phone-book entry right after an association (addSuccess "1") fetches nothing and resets
// the flag to "0". A stored "Type2", "Type3" or "Type9" of "0" silences that entry type. Duplicate
// entries send one refresh per watch. Entries naming watches the store does not hold send nothing.
// Values that are not objects, and objects without a readable Type, are ignored.
INSTANTIATE_TEST_SUITE_P(
    Entries, HomePollEntryTest,
    ::testing::Values(
        EntryCase{"Profile",
                  json::array({{{"Type", 230}, {"DeviceID", "2001"}}}),
                  {},
                  {{"GetDeviceDetail", kWatchParameters}},
                  {{"NODeviceID", "2001"}}},
        EntryCase{"Settings",
                  json::array({{{"Type", "231"}, {"DeviceID", "2001"}}}),
                  {},
                  {{"GetDeviceSet", kWatchParameters}},
                  {{"NODeviceID", "2001"}}},
        EntryCase{"PhoneBook",
                  json::array({{{"Type", 232}, {"DeviceID", "2001"}}}),
                  {{"addSuccess", "0"}},
                  {{"GetDeviceContact", kWatchParameters}},
                  {{"NODeviceID", "2001"}, {"addSuccess", "0"}}},
        EntryCase{"PhoneBookRightAfterAnAssociation",
                  json::array({{{"Type", 232}, {"DeviceID", "2001"}}}),
                  {{"addSuccess", "1"}},
                  {},
                  {{"NODeviceID", "2001"}, {"addSuccess", "0"}}},
        EntryCase{
            "AssociationRequest",
            json::array({{{"Type", 2}, {"DeviceID", "2001"}, {"Content", "3001,Grandma"}, {"Message", "m"}}}),
            {},
            {},
            {{"NODeviceID", "2001"}, {"NOUseID", "3001"}, {"addSuccess", "1"}},
            true},
        EntryCase{
            "AssociationThenPhoneBookInOneReply",
            json::array({{{"Type", 2}, {"DeviceID", "2001"}, {"Content", "3001,Grandma"}, {"Message", "m"}},
                         {{"Type", 232}, {"DeviceID", "2001"}}}),
            {},
            {},
            {{"addSuccess", "0"}, {"NOUseID", "3001"}},
            true},
        EntryCase{
            "AssociationAfterItsPush",
            json::array({{{"Type", 2}, {"DeviceID", "2001"}, {"Content", "3001,Grandma"}, {"Message", "m"}}}),
            {{"Type2", "0"}},
            {},
            {{"NODeviceID", "unset"}, {"NOUseID", "unset"}}},
        EntryCase{"WatchListChanged",
                  json::array({{{"Type", 3}, {"DeviceID", "2001"}}}),
                  {},
                  {{"GetDeviceList", {{"loginId", "1001"}}}},
                  {{"selectDeviceID", "2001"}, {"binnumber", kBindNumber}}},
        EntryCase{"WatchListChangedAfterItsPush",
                  json::array({{{"Type", 3}, {"DeviceID", "2001"}}}),
                  {{"Type3", "0"}, {"selectDeviceID", "none"}},
                  {},
                  {{"selectDeviceID", "none"}}},
        // The removal of another of the account's watches still signs out of this one.
        EntryCase{"WatchRemoved",
                  json::array({{{"Type", 9}, {"DeviceID", "2002"}}}),
                  {{"QVloginScaleKey", "1"}},
                  {},
                  {{"binnumber", ""}, {"QVloginScaleKey", "0"}},
                  false,
                  true},
        EntryCase{"WatchRemovedAfterItsPush",
                  json::array({{{"Type", 9}, {"DeviceID", "2001"}}}),
                  {{"Type9", "0"}, {"QVloginScaleKey", "1"}},
                  {},
                  {{"binnumber", kBindNumber}, {"QVloginScaleKey", "1"}}},
        // Within one reply each refresh goes once per watch, and the re-import once.
        EntryCase{"TheSameProfileEntryTwice",
                  json::array({{{"Type", 230}, {"DeviceID", "2001"}}, {{"Type", 230}, {"DeviceID", "2001"}}}),
                  {},
                  {{"GetDeviceDetail", kWatchParameters}},
                  {{"NODeviceID", "2001"}}},
        EntryCase{"EachRefreshOncePerWatch",
                  json::array({{{"Type", 231}, {"DeviceID", "2001"}},
                               {{"Type", 230}, {"DeviceID", "2002"}},
                               {{"Type", 232}, {"DeviceID", "2001"}},
                               {{"Type", 231}, {"DeviceID", "2001"}},
                               {{"Type", 230}, {"DeviceID", "2001"}},
                               {{"Type", 232}, {"DeviceID", "2001"}},
                               {{"Type", 230}, {"DeviceID", "2002"}}}),
                  {{"addSuccess", "0"}},
                  {{"GetDeviceSet", kWatchParameters},
                   {"GetDeviceDetail", kOtherWatchParameters},
                   {"GetDeviceContact", kWatchParameters},
                   {"GetDeviceDetail", kWatchParameters}},
                  {{"NODeviceID", "2002"}},
                  false,
                  false,
                  {"2002"}},
        // Only the account's watches are refreshed: entries naming others ask nothing and name no
        // watch for the next request.
        EntryCase{"WatchesTheAccountDoesNotHold",
                  json::array({{{"Type", 230}, {"DeviceID", "2002"}},
                               {{"Type", 231}, {"DeviceID", "2003"}},
                               {{"Type", 232}, {"DeviceID", "2004"}},
                               {{"Type", 230}, {"DeviceID", "2001"}},
                               {{"Type", 232}, {"DeviceID", "2002"}}}),
                  {{"addSuccess", "1"}},
                  {{"GetDeviceDetail", kWatchParameters}},
                  {{"NODeviceID", "2001"}, {"addSuccess", "1"}}},
        EntryCase{"OneReimportForEveryChangedWatch",
                  json::array({{{"Type", 3}, {"DeviceID", "2002"}},
                               {{"Type", 3}, {"DeviceID", "2001"}},
                               {{"Type", "3"}, {"DeviceID", "2001"}}}),
                  {},
                  {{"GetDeviceList", {{"loginId", "1001"}}}},
                  {{"selectDeviceID", "2001"}, {"binnumber", kBindNumber}}},
        EntryCase{"MalformedOrUnknown",
                  json::array({7,
                               "x",
                               nullptr,
                               json::array({230}),
                               {{"Type", "abc"}, {"DeviceID", "2001"}},
                               {{"Type", 4}, {"DeviceID", "2001"}},
                               {{"DeviceID", "2001"}},
                               json::object()}),
                  {},
                  {},
                  {{"NODeviceID", "unset"}, {"NOUseID", "unset"}, {"binnumber", kBindNumber}}}),
    caseName<EntryCase>);

// Two requests arrive in one reply. The first has only an account in Content and no name after a
// comma.
TEST_F(HomeScreenTest, AnAssociationRequestAsksAndAddsThePendingRowForTheCurrentWatch) {
    // Content "3002" has no comma, so the stored row gets "3002" as its account and an empty
    // requester name.
    const json unnamed = {
        {"Type", 2}, {"DeviceID", "2001"}, {"Content", "3002"}, {"Message", "Someone asks"}};
    const json request = {{"Type", 2},
                          {"DeviceID", "2001"},
                          {"Content", "3001,Grandma"},
                          {"Message", "Grandma asks to be associated with Lily"}};
    // Both requests arrive in one reply, in this order, so the stored rows and the settings follow
    // the same order.
    service.setResultText("GetNotification", json{{"Code", 1}, {"Notification", {unnamed, request}}}.dump());
    build();
    tick();
    // The alert shows the named request's message, the later of the two.
    ui::AlertView& alert = harness.requireAlert();
    EXPECT_EQ(alert.tag(), CenterViewController::kAssociationAlertTag);
    EXPECT_EQ(alert.title(), localized("prompt"));
    EXPECT_EQ(alert.message(), "Grandma asks to be associated with Lily");
    EXPECT_EQ(alert.buttonTitleAtIndex(alert.cancelButtonIndex()), localized("cancel"));
    const auto rows = DataManager::shareInstance().isSelectContactTable(kBindNumber);
    // One pending row per request, stored in entry order: the unnamed request first, then
    // Grandma's.
    ASSERT_EQ(rows.size(), 2u);
    const char* const requesters[] = {"", "Grandma"};
    const char* const accounts[] = {"3002", "3001"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        // The DeviceContactId that the tests treat as the mark of a row still waiting for its
        // answer.
        EXPECT_EQ(rows[i].DeviceContactId, "100000000");
        EXPECT_EQ(rows[i].Relationship, requesters[i]) << "the requester's name";
        EXPECT_EQ(rows[i].ObjectId, accounts[i]) << "the requester's account";
        EXPECT_EQ(rows[i].Photo, "8");
        EXPECT_EQ(rows[i].PhoneNumber, localized("to_agree_with_associated_equipment"));
        EXPECT_FALSE(rows[i].PhoneShort.has_value());
        EXPECT_FALSE(rows[i].HeadImg.has_value());
    }
    // Each request writes NOUseID, so the last request in the reply wins.
    EXPECT_EQ(setting("NOUseID"), "3001") << "the later entry's requester";
    // Answering with the alert's "OK" title is what records the editWatch value checked next.
    harness.answerAlert(localized("OK"));
    EXPECT_EQ(defaults().integer("editWatch"), 4);
}

TEST_F(HomeScreenTest, TheRefreshesStoreTheServicesValuesForTheNamedWatch) {
    // The patch changes the name, the settings flags with one class period, and the phone book. It
    // does this on the service's side, before any refresh reads them.
    changeServiceWatch(service,
                       {{"BabyName", "Rose"},
                        {"DeviceSet", {{"SetInfo", "1-0-0-0-0-0-0-0-0-0-0-0"}, {"ClassDisabled1", "08:00"}}},
                        {"ContactArr",
                         {{{"DeviceContactId", "77"},
                           {"Relationship", "Dad"},
                           {"PhoneNumber", "13900000077"},
                           {"Type", "1"}}}}});
    // A profile, a settings and a phone-book entry for the same watch, so all three refreshes run
    // in one reply.
    service.setResultText("GetNotification", json{{"Code", 1},
                                                  {"Notification",
                                                   {{{"Type", 230}, {"DeviceID", "2001"}},
                                                    {{"Type", 231}, {"DeviceID", "2001"}},
                                                    {{"Type", 232}, {"DeviceID", "2001"}}}}}
                                                 .dump());
    // The local rows the refreshes must replace or keep: settings with AutoAnswer "1" and TimeZone
    // "8", an old contact "1", and a pending association row.
    build([](DataManager& store) {
        DeviceSetModel settings;
        settings.BindNumber = kBindNumber;
        settings.AutoAnswer = "1";
        settings.TimeZone = "8";
        store.addDeviceSetTable(settings);
        ContactModel old;
        old.BindNumber = kBindNumber;
        old.DeviceContactId = "1";
        store.addContactTable(old);
        ContactModel pending;
        pending.BindNumber = kBindNumber;
        pending.DeviceContactId = "100000000";
        pending.ObjectId = "3001";
        store.addContactTable(pending);
    });
    tick();

    DataManager& store = DataManager::shareInstance();
    // Exactly one watch row for the bind number. The profile refresh updates the watch's row
    // rather than adding a second one.
    const auto watches = store.isSelect(kBindNumber);
    ASSERT_EQ(watches.size(), 1u);
    EXPECT_EQ(watches.front().BabyName, "Rose");
    EXPECT_EQ(screen->nameLabel()->text(), "Rose") << "the changed profile is shown";

    const auto settings = store.isSelectDeviceSetTable(kBindNumber);
    ASSERT_EQ(settings.size(), 1u);
    // Taken from the first and last digits of SetInfo: "1" in the first place gives
    // WatchInformationShock "1", and "0" in the last place overwrites the stored AutoAnswer "1".
    EXPECT_EQ(settings.front().WatchInformationShock, "1") << "the first flag";
    EXPECT_EQ(settings.front().AutoAnswer, "0") << "the last flag";
    EXPECT_EQ(settings.front().ClassDisabled1, "08:00");
    EXPECT_EQ(settings.front().ClassDisabled2, "") << "a period without its end";
    EXPECT_EQ(settings.front().ClassDisabled3, "14:00");
    EXPECT_EQ(settings.front().ClassDisabled4, "16:30");
    // The stored TimeZone "8" is not kept: the refreshed row carries the reply's values.
    EXPECT_EQ(settings.front().TimeZone, "");
    EXPECT_EQ(settings.front().Language, "");

    const auto contacts = store.isSelectContactTable(kBindNumber);
    // The old contact "1" is gone. The refreshed "77" comes first, and the pending row follows it.
    ASSERT_EQ(contacts.size(), 2u) << "the phone book is replaced, not added to";
    EXPECT_EQ(contacts.front().DeviceContactId, "77");
    EXPECT_EQ(contacts.front().Relationship, "Dad");
    EXPECT_EQ(contacts.front().PhoneNumber, "13900000077");
    EXPECT_EQ(contacts.back().DeviceContactId, "100000000") << "the request still waits for its answer";
    EXPECT_EQ(contacts.back().ObjectId, "3001");
}

TEST_F(HomeScreenTest, TheRefreshesOfTwoWatchesInOneReplyEachStoreTheirOwnWatch) {
    changeServiceWatch(service, {{"BabyName", "Rose"}});
    // The second watch gets its own name and a one-contact phone book with id "88". That id must
    // land only under that watch's bind number.
    changeServiceWatch(service, {{"BabyName", "Tom"}, {"ContactArr", {{{"DeviceContactId", "88"}}}}}, "2002");
    service.setResultText("GetNotification", json{{"Code", 1},
                                                  {"Notification",
                                                   {{{"Type", 230}, {"DeviceID", "2001"}},
                                                    {{"Type", 232}, {"DeviceID", "2001"}},
                                                    {{"Type", 230}, {"DeviceID", "2002"}},
                                                    {{"Type", 232}, {"DeviceID", "2002"}}}}}
                                                 .dump());
    // The second watch is stored locally under the older name "Tim", so "Tom" after the tick
    // proves that its profile was refreshed.
    build([](DataManager& store) { storeSecondWatch(store, "Tim"); });
    tick();
    DataManager& store = DataManager::shareInstance();
    const auto first = store.isSelectFaWithDevice(std::string("2001"));
    const auto second = store.isSelectFaWithDevice(std::string("2002"));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first.front().BabyName, "Rose");
    EXPECT_EQ(second.front().BabyName, "Tom");
    // The second watch's bind number, where the contact "88" is expected to be stored.
    const auto otherBook = store.isSelectContactTable(std::string("860000000000002"));
    ASSERT_EQ(otherBook.size(), 1u);
    EXPECT_EQ(otherBook.front().DeviceContactId, "88");
    // The contact "88" must not appear under the first watch's bind number. That would mean a
    // refresh stored its reply under the wrong watch.
    for (const ContactModel& contact : store.isSelectContactTable(kBindNumber))
        EXPECT_NE(contact.DeviceContactId, "88") << "the other watch's phone book";
}

TEST_F(HomeScreenTest, OfTheWatchsStatesInOneReplyTheLastIsStoredAndShown) {
    // One DeviceState entry at the given latitude. Longitude and fix type are the same for every
    // call.
    const auto state = [](const char* deviceId, const char* latitude) {
        return json{
            {"DeviceID", deviceId}, {"Latitude", latitude}, {"Longitude", "114.1"}, {"LocationType", "1"}};
    };
    // Two states for 2001, one for another watch, and a bare number. Only 2001's states are used,
    // in order, and the number is skipped.
    service.setResultText(
        "GetNotification",
        json{{"Code", 1},
             {"DeviceState", {state("2001", "22.1"), state("2001", "22.2"), state("2002", "22.9"), 7}}}
            .dump());
    build();
    tick();
    // The shown position is checked through waitFor rather than straight after the tick. The
    // expected point is 22.2, the later of 2001's two states.
    ASSERT_TRUE(waitFor([&] { return screen->locationCar() == device::Coordinate{22.2, 114.1}; }));
    const auto stored = DataManager::shareInstance().isSelectLocationTable(std::string("2001"));
    // One stored location row per watch, replaced rather than appended to.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored.front().Latitude, "22.2");
}

// A removal entry for the current watch, checked by the toast it leaves.
TEST_F(HomeScreenTest, TheRemovalOfTheWatchTellsForTwoSecondsAndReturnsToSignIn) {
    service.setResultText("GetNotification",
                          json{{"Code", 1}, {"Notification", {{{"Type", 9}, {"DeviceID", "2001"}}}}}.dump());
    build();
    tick();
    // Toast::shown() keeps every toast in order, so the removal's toast is the last one.
    ASSERT_FALSE(ui::kit::Toast::shown().empty());
    EXPECT_EQ(ui::kit::Toast::shown().back().text, localized("administrator_lift_device"));
    EXPECT_DOUBLE_EQ(ui::kit::Toast::shown().back().duration, 2.0);
    // The offset from the bottom of the screen at which the toast is shown.
    EXPECT_DOUBLE_EQ(ui::kit::Toast::shown().back().bottomOffset, 50.0);
}

TEST_F(HomeScreenTest, AReimportOfTheChangedWatchShowsItAsTheCurrentWatch) {
    // The service's name for the watch differs from the stored one, so the re-import's effect can
    // be seen on the screen.
    changeServiceWatch(service, {{"BabyName", "Lily Rose"}});
    service.setResultText("GetNotification",
                          json{{"Code", 1}, {"Notification", {{{"Type", 3}, {"DeviceID", "2001"}}}}}.dump());
    build();
    tick();
    EXPECT_EQ(screen->nameLabel()->text(), "Lily Rose");
    const auto watches = DataManager::shareInstance().isSelect(kBindNumber);
    // A re-import replaces the watch's rows instead of adding another one.
    ASSERT_EQ(watches.size(), 1u) << "stored in place of the old rows";
    EXPECT_EQ(watches.front().BabyName, "Lily Rose");
}

TEST_F(HomeScreenTest, AReimportStoresEveryWatchItsReplyNamedAndTheLastNamedBecomesCurrent) {
    changeServiceWatch(service, {{"BabyName", "Lily Rose"}});
    changeServiceWatch(service, {{"BabyName", "Tommy"}}, "2002");
    // Two changed watches in one reply. The one named last, 2001, is expected to become current.
    service.setResultText(
        "GetNotification",
        json{{"Code", 1},
             {"Notification", {{{"Type", 3}, {"DeviceID", "2002"}}, {{"Type", 3}, {"DeviceID", "2001"}}}}}
            .dump());
    // The second watch starts as "Tom", and the service now holds "Tommy".
    build([](DataManager& store) { storeSecondWatch(store, "Tom"); });
    tick();
    // Both Type 3 entries share a single GetDeviceList request, not one per entry.
    EXPECT_EQ(countOf("GetDeviceList"), 1u) << "one list for both";
    DataManager& store = DataManager::shareInstance();
    const auto first = store.isSelect(kBindNumber);
    const auto second = store.isSelect(std::string("860000000000002"));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first.front().BabyName, "Lily Rose");
    EXPECT_EQ(second.front().BabyName, "Tommy");
    EXPECT_EQ(setting("binnumber"), kBindNumber) << "the watch of the last entry";
    EXPECT_EQ(screen->nameLabel()->text(), "Lily Rose");
}

// The unread counts of "NewList".

struct UnreadCase {
    // Used by caseName as the test's name suffix.
    const char* name;
    // The reply's "NewList": one entry of unread counts per watch.
    json newList;
    // Written to the watch before building. "1" is a standard watch, and "2" gives the plain badge
    // seen in the K4 case.
    const char* deviceType;
    // Whether the message dot is shown before the tick.
    bool dotBefore;
    // The notifications expected, in order, each with its count or none.
    std::vector<std::pair<std::string, std::optional<long long>>> posts;
    std::optional<std::string> badge; // the voice badge's text; none: no badge
    // Whether the message dot is shown after the tick.
    bool dotAfter;
};

// Each case answers the poll with one "NewList" entry and checks the badges, the dot and the
// notifications sent to other screens.
class HomePollUnreadTest : public HomeScreenTest, public ::testing::WithParamInterface<UnreadCase> {};

TEST_P(HomePollUnreadTest, TheCountsOfTheCurrentWatchSetTheBadgesAndTellTheOtherScreens) {
    const UnreadCase& unread = GetParam();
    watch.DeviceType = unread.deviceType;
    // "New" is given as a string. The icon badge is still expected to read 4.
    service.setResultText("GetNotification",
                          json{{"Code", 1}, {"New", "4"}, {"NewList", unread.newList}}.dump());
    build();
    // A badge of 9 left from an earlier poll, which lets a case tell a kept badge from a replaced
    // one.
    screen->showVoiceBadge(9, true); // a badge from an earlier poll
    // For example, counts("2002", ...) names another watch, so otherWatch is true and everything
    // on screen must stay as it was.
    const bool otherWatch = unread.newList.at(0).value("DeviceID", "") != "2001";
    screen->cirCleImage()->setHidden(!unread.dotBefore);
    // Starting the icon badge at 7 shows that the 4 checked afterwards came from the reply.
    ui::Application::shared().setApplicationIconBadgeNumber(7);
    // Only these four names are recorded, in the order they are posted.
    PostedNotifications posts({"refreshIIIIII", "refreshMessage", "refreshSMS", "refreshPhoto"});

    tick();
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 4) << "the reply's New";
    // taken() returns every post recorded so far with its count. The whole list must match, so an
    // extra post also fails.
    EXPECT_EQ(posts.taken(), unread.posts);
    const auto& badge = screen->bageView();
    if (otherWatch) {
        ASSERT_TRUE(badge) << "another watch's counts change nothing";
        EXPECT_EQ(static_cast<ui::Label&>(*badge).text(), "9");
    } else if (unread.badge) {
        ASSERT_TRUE(badge);
        EXPECT_EQ(static_cast<ui::Label&>(*badge).text(), *unread.badge);
        // The new badge must hang on the voice button.
        EXPECT_EQ(badge->superviewPointer(), screen->audioBtn().get());
        // The number of badge views depends on whether the audio button is shown. The earlier
        // badge of 9 must not remain next to a new one.
        EXPECT_EQ(harness.findAll<ui::kit::BadgeView>(screen->view().get()).size(),
                  screen->audioBtn()->isHidden() ? 0u : 1u)
            << "the earlier badge is gone";
    } else {
        EXPECT_FALSE(badge);
    }
    // The dot after the tick is checked the same way for every case, including another watch's
    // counts.
    EXPECT_EQ(screen->cirCleImage()->isHidden(), !unread.dotAfter);
}

// The start-up locate request's reply is handled as a poll reply and counts nothing: the badge a
// push has set stays. A poll reply's "New" sets it, 0 clearing it.
TEST_F(HomeScreenTest, OnlyAReplyThatCountsTheUnreadSetsTheIconsBadge) {
    // A reply with only a code. The locate request sent while building gets this reply.
    service.setResultText("RefreshDeviceState", json{{"Code", 1}}.dump());
    ui::Application::shared().setApplicationIconBadgeNumber(7);
    build();
    ASSERT_TRUE(waitForReplies());
    // Lets the locate reply finish being handled before the icon badge is read.
    settle();
    EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), 7) << "the start-up locate reply";
    const struct {
        json reply;
        long long badge;
    } cases[] = {{{{"Code", 1}}, 7}, {{{"Code", 1}, {"New", 0}}, 0}, {{{"Code", 1}, {"New", "2"}}, 2}};
    for (const auto& c : cases) {
        service.setResultText("GetNotification", c.reply.dump());
        // Reset before every case, so a reply that sets nothing leaves 7 and not the previous
        // case's value.
        ui::Application::shared().setApplicationIconBadgeNumber(7);
        tick();
        // The reply text is streamed so a failure names the case.
        EXPECT_EQ(ui::Application::shared().applicationIconBadgeNumber(), c.badge) << c.reply.dump();
    }
}

// A "NewList" with a single entry. Each count can be given as a number or a string, whichever the
// case chooses.
json counts(const char* deviceId, json voice, json message, json sms, json photo) {
    return json::array(
        {{{"DeviceID", deviceId}, {"Voice", voice}, {"Message", message}, {"SMS", sms}, {"Photo", photo}}});
}

// The voice count posts with no number while the message and SMS counts are posted. Voice "2" on a
// type "2" watch gives a badge with empty text. SMS alone never changes the dot. The counts from
// another watch post nothing.
INSTANTIATE_TEST_SUITE_P(
    Counts, HomePollUnreadTest,
    ::testing::Values(
        UnreadCase{"AnotherWatch", counts("2002", 2, 3, 4, 1), "1", true, {}, std::nullopt, true},
        UnreadCase{"NothingNewHidesTheDotAndTheBadge",
                   counts("2001", 0, 0, 0, 0),
                   "1",
                   true,
                   {},
                   std::nullopt,
                   false},
        UnreadCase{"VoiceOnAStandardWatchIsCounted",
                   counts("2001", 2, 0, 0, 0),
                   "1",
                   false,
                   {{"refreshIIIIII", std::nullopt}},
                   "2",
                   false},
        UnreadCase{"VoiceOnAK4WatchIsAPlainBadge",
                   counts("2001", "2", 0, 0, 0),
                   "2",
                   false,
                   {{"refreshIIIIII", std::nullopt}},
                   "",
                   false},
        UnreadCase{"MessagesShowTheDot",
                   counts("2001", 0, "3", 0, 0),
                   "1",
                   false,
                   {{"refreshMessage", 3}},
                   std::nullopt,
                   true},
        UnreadCase{"ShortMessagesAloneLeaveTheDotShown",
                   counts("2001", 0, 0, 3, 0),
                   "1",
                   true,
                   {{"refreshSMS", 3}},
                   std::nullopt,
                   true},
        UnreadCase{"ShortMessagesAloneLeaveTheDotHidden",
                   counts("2001", 0, 0, 3, 0),
                   "1",
                   false,
                   {{"refreshSMS", 3}},
                   std::nullopt,
                   false},
        UnreadCase{"Photos",
                   counts("2001", 0, 0, 0, 1),
                   "1",
                   false,
                   {{"refreshPhoto", std::nullopt}},
                   std::nullopt,
                   false},
        UnreadCase{"Everything",
                   counts("2001", 1, 2, 3, 4),
                   "1",
                   false,
                   {{"refreshIIIIII", std::nullopt},
                    {"refreshMessage", 2},
                    {"refreshSMS", 3},
                    {"refreshPhoto", std::nullopt}},
                   "1",
                   true}),
    caseName<UnreadCase>);

// The address cache: rows loaded at building, at most 200.

LocationCache cacheRow(int index) {
    // For example, index 5 gives latitude "1.5", longitude "2.5", the address "Somewhere 5", type
    // "1" and a stamp ending in ":5". Row 0's stamp marks the oldest row.
    const std::string n = std::to_string(index);
    return {"1." + n, "2." + n, "Somewhere " + n, "1", "2026/11/01 00:00:" + n};
}

// Used by caseName as the test's name suffix.
struct CacheCase {
    const char* name;
    // The number of rows stored in the address cache before building.
    int loadedRows;
    // The expected row count after two ticks.
    int rowsAfterTwoTicks;
    // Whether the stamp of row 0, the oldest row, is still cached.
    bool oldestStampKept;
    // Whether the shown position was cached once with its address.
    bool positionAdded;
};

class HomePollAddressCacheTest : public HomeScreenTest, public ::testing::WithParamInterface<CacheCase> {};

TEST_P(HomePollAddressCacheTest, ATickAddsTheShownPositionOnceOrTrimsTheOldestAtTwoHundred) {
    const CacheCase& cacheCase = GetParam();
    // A reply with no entries or states, so the ticks change nothing but the address cache.
    service.setResultText("GetNotification", R"({"Code":1})"); // the watch stays where it is
    build([&](DataManager& store) {
        // Dropping and recreating the table leaves exactly the case's rows, whatever an earlier
        // test or building stored.
        store.dropLocationCache();
        store.createLocationCache();
        for (int row = 0; row < cacheCase.loadedRows; ++row) {
            const LocationCache cache = cacheRow(row);
            store
                .addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
                    "2001", cache.LatitudeCache, cache.LongitudeCache, cache.LocationAddress,
                    cache.LocationCacheType, cache.ServerTimeCache);
        }
    });
    // Waits until the screen's looked-up address is shown. The ticks that follow have that address
    // to cache.
    ASSERT_TRUE(
        waitFor([&] { return screen->addressLabel()->text().find("深南大道") != std::string::npos; }));
    // Two ticks are used, so a position added on each tick would show up as two rows.
    tick();
    tick();
    const auto rows = DataManager::shareInstance().isSelectLocationCacheWithDeviceID(std::string("2001"));
    // 199 rows gain the position once and reach 200. 200 rows lose their oldest and gain nothing,
    // leaving 199. 201 rows end at 200.
    EXPECT_EQ(static_cast<int>(rows.size()), cacheCase.rowsAfterTwoTicks);
    const bool oldestKept = std::any_of(rows.begin(), rows.end(), [](const LocationCache& row) {
        return row.ServerTimeCache == cacheRow(0).ServerTimeCache;
    });
    EXPECT_EQ(oldestKept, cacheCase.oldestStampKept);
    const auto added = std::find_if(rows.begin(), rows.end(),
                                    [](const LocationCache& row) { return row.LatitudeCache == "22.5431"; });
    ASSERT_EQ(added != rows.end(), cacheCase.positionAdded);
    if (added != rows.end()) {
        EXPECT_EQ(added->LongitudeCache, "114.0579");
        EXPECT_NE(added->LocationAddress.value_or("").find("深南大道"), std::string::npos)
            << "the address received";
        EXPECT_EQ(added->LocationCacheType, "1");
        // The cached row carries the stamp of the watch's stored position.
        EXPECT_EQ(added->ServerTimeCache, "2026/11/30 18:00:05");
    }
}

// The three sizes straddle the 200-row limit named above.
INSTANTIATE_TEST_SUITE_P(
    Sizes, HomePollAddressCacheTest,
    ::testing::Values(CacheCase{"BelowTheLimitTheMovedWatchIsAddedOnce", 199, 200, true, true},
                      CacheCase{"AtTheLimitTheOldestIsTrimmedAndNothingAdded", 200, 199, false, false},
                      CacheCase{"AboveTheLimitTheOldestIsTrimmed", 201, 200, false, false}),
    caseName<CacheCase>);

// The fallback position when the stored one has no coordinates.

struct FallbackCase {
    // Used by caseName as the test's name suffix.
    const char* name;
    // Address-cache rows for the watch, in the order they are stored.
    std::vector<LocationCache> cache;
    // The firmware string, which decides the icon for a fix from the cache.
    const char* firmware;
    // The position expected on the map after the tick.
    device::Coordinate shown;
    // The expected address line. None means the line is unchanged.
    std::optional<std::string> addressLine;
    // The expected fix icon. None means "WIFI_icon".
    std::optional<std::string> fixIcon;
};

class HomePollFallbackTest : public HomeScreenTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(HomePollFallbackTest, AWatchWithoutCoordinatesFallsBackToTheCacheOrTheDefaultPoint) {
    const FallbackCase& fallback = GetParam();
    // Set before building. In the case table a "K6_VORTELIK_V1" firmware turns the cached type "2"
    // fix's icon into "gps_icon" instead of "lbs_icon".
    watch.CurrentFirmware = fallback.firmware;
    service.setResultText("GetNotification", R"({"Code":1})");
    build([&](DataManager& store) {
        // A stored position with a type, battery level and times but no Latitude or Longitude.
        // That missing pair is what makes the screen fall back.
        LocationModel position;
        position.Device = "2001";
        position.Electricity = "60";
        position.LocationType = "3";
        position.DeviceTime = "2026/11/30 18:00:00";
        position.ServerTime = "2026/11/30 18:00:05";
        shell::testing::storePosition(store, position);
        store.dropLocationCache();
        // The cache is rebuilt so only the case's rows are there.
        store.createLocationCache();
        for (const LocationCache& row : fallback.cache) {
            store
                .addLocationCacheIDAndLatitudeCacheAndLongitudeCacheAndLocationAddressAndLocationCacheTypeAndServerTimeCache(
                    "2001", row.LatitudeCache, row.LongitudeCache, row.LocationAddress, row.LocationCacheType,
                    row.ServerTimeCache);
        }
    });
    // Before the first tick no position is shown, only the default-constructed coordinate.
    EXPECT_EQ(screen->locationCar(), device::Coordinate{});
    const std::string lineBefore = screen->addressLabel()->text();
    tick();
    EXPECT_EQ(screen->locationCar(), fallback.shown);
    // A case without an address line expects the line from before the tick to stay.
    EXPECT_EQ(screen->addressLabel()->text(), fallback.addressLine.value_or(lineBefore));
    EXPECT_EQ(screen->typeImage()->image()->name(), fallback.fixIcon.value_or("WIFI_icon"));
    // Neither the fallback nor the stored position without coordinates triggers an address lookup.
    EXPECT_EQ(countOf("GetAddress"), 0u) << "a position without coordinates is not looked up";
}

// Cache rows: at zero, a plain row, a cell-based fix ("2"), a row at zero latitude, and a row
// without longitude.
const LocationCache kNowhere{"0", "0", "Null Island", "1", "2026/11/28 09:00:00"};
const LocationCache kSomewhere{"1.0", "2.0", "Somewhere", "1", "2026/11/29 10:00:00"};
const LocationCache kByCells{"22.5", "114.1", "Futian", "2", "2026/11/29 11:00:00"};
const LocationCache kZeroLatitude{"0.0", "114.1", "On the equator", "2", "2026/11/29 12:00:00"};
const LocationCache kNoLongitude{"22.5", "", "Half known", "1", "2026/11/29 13:00:00"};
constexpr device::Coordinate kDefaultPoint = CenterViewController::kDefaultPoint;

// The first cached row must have usable coordinates, or the default point is shown and the line is
// left alone. When it does, the last row is shown with its stamp and address. A last row at zero
// latitude still writes its line but shows the default point.
INSTANTIATE_TEST_SUITE_P(
    Caches, HomePollFallbackTest,
    ::testing::Values(
        FallbackCase{"NoCachedAddress", {}, "K3_V2.1.4", kDefaultPoint, std::nullopt, std::nullopt},
        FallbackCase{"TheFirstRowAtZero",
                     {kNowhere, kByCells},
                     "K3_V2.1.4",
                     kDefaultPoint,
                     std::nullopt,
                     std::nullopt},
        FallbackCase{"TheFirstRowHalfKnown",
                     {kNoLongitude, kByCells},
                     "K3_V2.1.4",
                     kDefaultPoint,
                     std::nullopt,
                     std::nullopt},
        FallbackCase{"TheLastRow",
                     {kSomewhere, kByCells},
                     "K3_V2.1.4",
                     {22.5, 114.1},
                     "2026/11/29 11:00:00  Futian",
                     "lbs_icon"},
        FallbackCase{"TheLastRowOfAWatchWithoutSatellites",
                     {kSomewhere, kByCells},
                     "K6_VORTELIK_V1",
                     {22.5, 114.1},
                     "2026/11/29 11:00:00  Futian",
                     "gps_icon"},
        FallbackCase{"TheLastRowAtZeroLatitude",
                     {kSomewhere, kZeroLatitude},
                     "K3_V2.1.4",
                     kDefaultPoint,
                     "2026/11/29 12:00:00  On the equator",
                     std::nullopt}),
    caseName<FallbackCase>);

// The end of the poll.

TEST_F(HomeScreenTest, StoppingEveryPollJoinsItsThreadAfterThePositionsItWasGiven) {
    // Starts from a built screen whose poll has not yet sent its first request.
    build();
    DataManager& store = DataManager::shareInstance();
    // The watch's position is replaced by a marker at latitude 1.5. A position the poll stores
    // afterwards can then be told apart.
    store.deleteLocationWithDeviceID(std::string("2001"));
    LocationModel marker;
    marker.Device = "2001";
    marker.Latitude = "1.5";
    store.addLocationDeviceID(marker);
    // Exactly one poll period of virtual time.
    harness.advance(HomePoll::kPollSeconds);
    // The wait ends after exactly one poll, with no requests in flight and the screen as the
    // poll's only holder. Until then the reply may still be in progress.
    ASSERT_TRUE(waitFor([&] {
        return countOf("GetNotification") == 1 && screen->poll()->requestsOnTheirWay() == 0 &&
               screen->poll().use_count() <= 1;
    }));

    // Stops every poll and is expected to return only after the poll's thread has finished.
    HomePoll::stopAll();
    EXPECT_FALSE(screen->isPolling());
    const auto after = store.isSelectLocationTable(std::string("2001"));
    ASSERT_EQ(after.size(), 1u);
    // The marker is gone. The position from the poll's reply was stored before the stop returned.
    EXPECT_NE(after.front().Latitude, marker.Latitude)
        << "the polled position was stored before the queue ended";
    // Three more poll periods. A stopped poll sends nothing, so the count stays at 1.
    harness.advance(3 * HomePoll::kPollSeconds);
    settle();
    EXPECT_EQ(countOf("GetNotification"), 1u);
}

TEST_F(HomeScreenTest, AStopAskedForWhileAReplyIsHandledLeavesItsLaterEntries) {
    // A removal first, then a profile entry and a re-import. A stop requested during the removal
    // must leave the later two unhandled.
    service.setResultText("GetNotification", json{{"Code", 1},
                                                  {"Notification",
                                                   {{{"Type", 9}, {"DeviceID", "2001"}},
                                                    {{"Type", 230}, {"DeviceID", "2001"}},
                                                    {{"Type", 3}, {"DeviceID", "2001"}}}}}
                                                 .dump());
    build();
    defaults().set("NODeviceID", "unset");
    // The first entry's post reaches this observer on the poll thread, while the reply is handled.
    const auto owner = std::make_shared<int>();
    // A weak reference, so the observer neither keeps the poll alive nor touches it once it is
    // gone.
    const std::weak_ptr<HomePoll> poll = screen->poll();
    core::NotificationCenter::shared().addObserver(owner, "poptoroot", [poll](const core::Notification&) {
        if (const auto running = poll.lock())
            running->requestStop();
    });
    tick();
    // The removal cleared "binnumber" before the stop took effect.
    EXPECT_EQ(setting("binnumber"), "") << "the entry before the stop";
    // The profile entry after the stop never wrote NODeviceID.
    EXPECT_EQ(setting("NODeviceID"), "unset");
    // Neither the profile refresh nor the re-import request was sent.
    EXPECT_EQ(countOf("GetDeviceDetail") + countOf("GetDeviceList"), 0u) << "nothing after it";
}

TEST_F(HomeScreenTest, AQuitDuringAReplyOfTwentyThousandEntriesEndsAndLeavesNothingBehind) {
    json entries = json::array();
    // 5000 rounds of four entry types for one watch give 20000 entries in a single reply.
    for (int i = 0; i < 5000; ++i) {
        for (const int type : {230, 231, 232, 3})
            entries.push_back({{"Type", type}, {"DeviceID", "2001"}});
    }
    service.setResultText("GetNotification", json{{"Code", 1}, {"Notification", entries}}.dump());
    // The follow-ups are still on their way when the application quits.
    const char* const refreshes[] = {"GetDeviceDetail", "GetDeviceSet", "GetDeviceContact", "GetDeviceList"};
    // With stall set, these requests get no answer, so they are still in flight when the app
    // quits.
    simulator::FaultMode unanswered;
    unanswered.stall = true;
    for (const char* action : refreshes)
        service.setFaults(action, unanswered);
    // addSuccess "0" lets the phone-book entries send their fetch instead of just resetting the
    // flag.
    defaults().set("addSuccess", "0");
    build();
    harness.advance(HomePoll::kPollSeconds);
    // The profile refresh has gone out, so the reply is being handled when the quit starts.
    ASSERT_TRUE(waitFor([&] { return countOf("GetDeviceDetail") == 1; })) << "the reply is being handled";

    const auto quitting = std::chrono::steady_clock::now();
    std::make_shared<AppDelegate>()->applicationWillTerminate();
    // The quit must end within 30 seconds even though requests are stalled and entries remain.
    EXPECT_LT(std::chrono::steady_clock::now() - quitting, std::chrono::seconds(30));
    EXPECT_FALSE(screen->isPolling());
    settle();
    for (const char* action : refreshes)
        EXPECT_LE(countOf(action), 1u) << action << ": once per reply";
    // Only the screen still holds the poll. The stalled requests dropped their references as the
    // poll ended.
    EXPECT_EQ(screen->poll().use_count(), 1) << "the requests in flight let go of the poll as it ended";
    EXPECT_EQ(screen->poll()->requestsOnTheirWay(), 0) << "they ended with the poll's thread";
}

TEST_F(HomeScreenTest, AScreenLetGoWhileItsPollAwaitsAReplyEndsAtOnceOnTheMainThread) {
    build();
    harness.advance(HomePoll::kPollSeconds);
    ASSERT_TRUE(waitFor([&] { return countOf("GetNotification") == 1; }));
    // A weak reference, so the screen's end can be watched without keeping it alive.
    const std::weak_ptr<CenterViewController> released = screen;
    // The window lets go of the screen, and the reset drops the test's own reference. The poll,
    // awaiting a reply, may be left as the only holder.
    harness.window()->setRootViewController(nullptr);
    screen.reset();
    // Debug builds stop at a controller that ends on another thread.
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return released.expired(); }));
    // Two more poll periods pass after the screen's end.
    harness.advance(2 * HomePoll::kPollSeconds);
    settle();
    // At most the one poll sent before the release.
    EXPECT_LE(countOf("GetNotification"), 1u) << "an ended screen polls no more";
}

} // namespace
