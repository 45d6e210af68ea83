/*
 * Tests WatchListImport against a real DataManager store: how one deviceList entry of the
 * service's JSON is spread over the watch, settings, contact and location tables, and what partial
 * or malformed entries leave behind. It also covers how reimporting the selected watch replaces
 * its rows and sets the "binnumber" user setting, how a release announced after the request holds
 * a reply back, and how list replacement and reset treat other tables. Each test starts from
 * emptied watch tables. Rows are looked up by BindNumber, except location rows, which are keyed by
 * DeviceID.
 */
#include "account/WatchListImport.h"
#include "platform/core/UserSettings.h"
#include "platform/core/tests/TemporaryHome.h"
#include "screenkit/WatchRelease.h"
#include "store/DataManager.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// One service deviceList entry with a profile, settings, a position and two contacts. DeviceType,
// LocationTime and Electricity are JSON numbers, so the tests can check that they are stored as
// text. The ClassDisabled values are start-end ranges.
json watchEntry(const std::string& bindNumber, const std::string& deviceId) {
    return {{"BindNumber", bindNumber},
            {"DeviceID", deviceId},
            {"BabyName", "Lily"},
            {"DeviceType", 1},
            {"Password", "secret"},
            {"DeviceSet",
             {{"SetInfo", "1-0-0-0-0-0-0-0-0-0-0-1"},
              {"ClassDisabled1", "08:00-11:30"},
              {"ClassDisabled2", "14:00-16:30"},
              {"WeekAlarm1", "1:12345"},
              {"LocationTime", 10}}},
            {"DeviceState", {{"Latitude", "22.5431"}, {"Longitude", "114.0579"}, {"Electricity", 80}}},
            {"ContactArr", json::array({{{"DeviceContactId", "3001"}, {"Relationship", "Dad"}},
                                        {{"DeviceContactId", "3002"}, {"Relationship", "Mum"}}})}};
}

class WatchListImportTest : public core::testing::TemporaryHome {
protected:
    void SetUp() override {
        TemporaryHome::SetUp();
        // The tables are created before the reset so that resetWatchTables has tables to empty;
        // each test then starts with no watch rows.
        manager.createDataBaseAndTable();
        WatchListImport::resetWatchTables(manager, true);
    }
    DataManager manager;
};

TEST_F(WatchListImportTest, StoresProfileSettingsPhoneBookAndState) {
    WatchListImport::importDeviceList(manager, watchEntry("860001", "2001"));

    const auto watches = manager.getAllFavourie();
    ASSERT_EQ(watches.size(), 1u);
    EXPECT_EQ(watches[0].BabyName, "Lily");
    EXPECT_EQ(watches[0].DeviceType, "1"); // numbers are kept as their text
    // The entry carries a Password, yet the stored watch has none.
    EXPECT_EQ(watches[0].Password, std::nullopt);
    EXPECT_EQ(watches[0].Photo, std::nullopt); // absent stays absent

    const auto settings = manager.isSelectDeviceSetTable("860001");
    ASSERT_EQ(settings.size(), 1u);
    // SetInfo holds twelve dash-separated digits, with 1 only in the first and last places:
    // exactly two flags come out "1" and the ten checked below come out "0".
    EXPECT_EQ(settings[0].WatchInformationShock, "1");
    EXPECT_EQ(settings[0].AutoAnswer, "1");
    for (const auto& flag :
         {settings[0].WatchInformationSound, settings[0].WatchCallVibrate, settings[0].WatchCallVoice,
          settings[0].WatchOffAlarm, settings[0].RefusedStrangerCalls, settings[0].TimeSwitchMachine,
          settings[0].ClassDisable, settings[0].ExtendEmergencyPower, settings[0].BodyFeelingAnswer,
          settings[0].ReportCallsPosition})
        EXPECT_EQ(flag, "0");
    // Each ClassDisabled range splits at its dash into two stored times: "08:00-11:30" gives
    // ClassDisabled1 and 2, and "14:00-16:30" gives 3 and 4.
    EXPECT_EQ(settings[0].ClassDisabled1, "08:00");
    EXPECT_EQ(settings[0].ClassDisabled2, "11:30");
    EXPECT_EQ(settings[0].ClassDisabled3, "14:00");
    EXPECT_EQ(settings[0].ClassDisabled4, "16:30");
    EXPECT_EQ(settings[0].weekAlarm1, "1:12345");
    EXPECT_EQ(settings[0].locationTime, "10");
    // A setting missing from DeviceSet has no value, but TimeZone and Language, also missing, are
    // stored as empty strings.
    EXPECT_EQ(settings[0].VersionNumber, std::nullopt);
    EXPECT_EQ(settings[0].TimeZone, "");
    EXPECT_EQ(settings[0].Language, "");

    // Contacts are keyed by BindNumber and come back in the order of the entry's ContactArr.
    const auto contacts = manager.isSelectContactTable("860001");
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].Relationship, "Dad");
    EXPECT_EQ(contacts[1].DeviceContactId, "3002");

    // The position and battery are stored under the DeviceID, not the BindNumber; Electricity 80
    // comes back as the text "80".
    const auto state = manager.isSelectLocationTable("2001");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].Latitude, "22.5431");
    EXPECT_EQ(state[0].Electricity, "80");
}

TEST_F(WatchListImportTest, MissingPartsStoreNoValues) {
    // An entry with only its identifiers still gets a settings row and a location row, both
    // holding no values.
    WatchListImport::importDeviceList(manager, {{"BindNumber", "860001"}, {"DeviceID", "2001"}});
    // Short or malformed values store nothing for the missing parts, without failing.
    WatchListImport::importDeviceList(manager,
                                      {{"BindNumber", "860002"},
                                       {"DeviceID", "2002"},
                                       {"DeviceSet", {{"SetInfo", "1-1"}, {"ClassDisabled1", "0800"}}},
                                       {"DeviceState", "not an object"},
                                       {"ContactArr", json::array({1, "x", json::object()})}});
    // A list where an entry object is expected stores nothing, so the watch count below stays at
    // the two entries imported.
    WatchListImport::importDeviceList(manager, json::array());

    EXPECT_TRUE(manager.isSelectContactTable("860001").empty());
    const auto settings = manager.isSelectDeviceSetTable("860001");
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].BindNumber, "860001");
    // Without DeviceSet, AutoAnswer has no value while TimeZone is still the empty string.
    EXPECT_EQ(settings[0].AutoAnswer, std::nullopt);
    EXPECT_EQ(settings[0].TimeZone, "");
    const auto state = manager.isSelectLocationTable("2001");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].Latitude, std::nullopt);

    const auto shortSettings = manager.isSelectDeviceSetTable("860002");
    ASSERT_EQ(shortSettings.size(), 1u);
    // With SetInfo "1-1", only the flags of the first two fields get values: WatchInformationSound
    // is one of them and WatchCallVibrate is not.
    EXPECT_EQ(shortSettings[0].WatchInformationSound, "1");
    EXPECT_EQ(shortSettings[0].WatchCallVibrate, std::nullopt);
    // "0800" has no dash, so it is kept whole as ClassDisabled1 and ClassDisabled2 stays without a
    // value.
    EXPECT_EQ(shortSettings[0].ClassDisabled1, "0800");
    EXPECT_EQ(shortSettings[0].ClassDisabled2, std::nullopt);
    EXPECT_EQ(manager.isSelectContactTable("860002").size(), 1u); // only the object item
    // The integer and the string in ContactArr are skipped, and the DeviceState string leaves the
    // entry stored all the same.
    EXPECT_EQ(manager.getAllFavourie().size(), 2u);
}

TEST_F(WatchListImportTest, ReimportReplacesTheWatchAndMakesItCurrent) {
    WatchListImport::importDeviceList(manager, watchEntry("860001", "2001"));
    WatchListImport::importDeviceList(manager, watchEntry("860002", "2002"));
    // The other watch is made current first, so the test can see the reimport switch "binnumber"
    // to 860001.
    core::UserSettings::shared().set("binnumber", "860002");

    // The changed entry differs in name, latitude and phone book, so each replaced table can be
    // checked.
    json changed = watchEntry("860001", "2001");
    changed["BabyName"] = "Lily B";
    changed["DeviceState"]["Latitude"] = "22.6000";
    changed["ContactArr"] = json::array({{{"DeviceContactId", "3009"}}});
    const json reply{{"Code", 1}, {"deviceList", json::array({watchEntry("860002", "2002"), changed})}};

    // The watch whose DeviceID is 2001 is picked from the reply's deviceList, stored again and
    // returned as the current watch.
    const auto current = WatchListImport::reimportSelectedDevice(manager, reply, "2001", WatchRelease::releasesSoFar());

    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->BabyName, "Lily B");
    EXPECT_EQ(core::UserSettings::shared().string("binnumber"), "860001");
    // Still one row for this bind number: the reimport replaced the watch rather than adding a
    // second one.
    EXPECT_EQ(manager.isSelect("860001").size(), 1u);
    EXPECT_EQ(manager.isSelect("860002").size(), 1u); // other watches are left alone
    EXPECT_EQ(manager.isSelectDeviceSetTable("860001").size(), 1u);
    // The phone book is replaced, not merged: both old contacts are gone.
    const auto contacts = manager.isSelectContactTable("860001");
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].DeviceContactId, "3009");
    const auto state = manager.isSelectLocationTable("2001");
    ASSERT_EQ(state.size(), 1u);
    EXPECT_EQ(state[0].Latitude, "22.6000");
}

// The service answered the list before it took in a release made meanwhile: the reply brings
// the watch back neither into the store nor as the current watch. One released before the
// request left is a watch bound again since, and is stored.
TEST_F(WatchListImportTest, AReimportBringsBackNoWatchReleasedSinceItWasAsked) {
    WatchListImport::importDeviceList(manager, watchEntry("860001", "2001"));
    core::UserSettings::shared().set("binnumber", "860001");
    const json reply{{"Code", 1}, {"deviceList", json::array({watchEntry("860005", "2005")})}};

    // The count is taken before the release, as when the request left, so the release announced
    // next comes after the request.
    const std::uint64_t asked = WatchRelease::releasesSoFar();
    WatchRelease::announce("2005");
    // A reply older than the release neither stores the watch nor changes the current one.
    EXPECT_FALSE(WatchListImport::reimportSelectedDevice(manager, reply, "2005", asked).has_value());
    EXPECT_TRUE(manager.isSelect("860005").empty());
    EXPECT_EQ(core::UserSettings::shared().string("binnumber"), "860001");

    // With a count taken after the release, the same reply stores the watch and makes it current.
    const auto bound = WatchListImport::reimportSelectedDevice(manager, reply, "2005", WatchRelease::releasesSoFar());
    ASSERT_TRUE(bound.has_value());
    EXPECT_EQ(core::UserSettings::shared().string("binnumber"), "860005");
}

// The row that stands for an association request waiting for an answer is the phone's own: the
// service's phone book never lists it, so fetching the watch again must not lose it.
TEST_F(WatchListImportTest, ReimportKeepsThePendingAssociationRow) {
    WatchListImport::importDeviceList(manager, watchEntry("860001", "2001"));
    // A row under the watch's bind number that the service's ContactArr does not list.
    const ContactModel pending{.BindNumber = "860001",
                               .DeviceContactId = "100000000",
                               .Relationship = "Grandpa",
                               .Photo = "8",
                               .PhoneNumber = "to agree"};
    manager.addContactTable(pending);

    json changed = watchEntry("860001", "2001");
    changed["ContactArr"] = json::array({{{"DeviceContactId", "3009"}}});
    const json reply{{"Code", 1}, {"deviceList", json::array({changed})}};
    ASSERT_TRUE(WatchListImport::reimportSelectedDevice(manager, reply, "2001", WatchRelease::releasesSoFar()).has_value());

    const auto contacts = manager.isSelectContactTable("860001");
    // The service's contact comes first, then the kept row, with its fields as they were and
    // HeadImg still without a value.
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].DeviceContactId, "3009");
    EXPECT_EQ(contacts[1].DeviceContactId, pending.DeviceContactId);
    EXPECT_EQ(contacts[1].Relationship, pending.Relationship);
    EXPECT_EQ(contacts[1].Photo, pending.Photo);
    EXPECT_EQ(contacts[1].PhoneNumber, pending.PhoneNumber);
    EXPECT_EQ(contacts[1].HeadImg, std::nullopt);

    // Listed under a new bind number, the watch takes the row along.
    changed["BindNumber"] = "860009";
    // The entry keeps DeviceID 2001 but changes its BindNumber. Afterwards the old bind number has
    // no contacts, and the new one holds the service's contact followed by the kept row.
    WatchListImport::replaceDeviceListEntry(manager, changed);
    EXPECT_TRUE(manager.isSelectContactTable("860001").empty());
    const auto moved = manager.isSelectContactTable("860009");
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[1].DeviceContactId, pending.DeviceContactId);
}

TEST_F(WatchListImportTest, ASignInImportReplacesTheWholeListInOneGo) {
    WatchListImport::importDeviceList(manager, watchEntry("860001", "2001"));
    // A message row, added to show that replacing the list leaves messages alone.
    manager.addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime("2001", "1", "2001", "c",
                                                                                   "m", "t");
    // The old watch 860001 is not in the new list, and the empty array between the two entries is
    // skipped.
    EXPECT_TRUE(WatchListImport::replaceWatchList(
        manager, {watchEntry("860002", "2002"), json::array(), watchEntry("860003", "2003")}, true));

    const auto watches = manager.getAllFavourie();
    ASSERT_EQ(watches.size(), 2u);
    EXPECT_EQ(watches[0].BindNumber, "860002");
    EXPECT_EQ(watches[1].BindNumber, "860003");
    EXPECT_TRUE(manager.isSelectContactTable("860001").empty());
    // The new watches get their phone books and positions, while the old watch's rows are gone.
    EXPECT_EQ(manager.isSelectContactTable("860003").size(), 2u);
    EXPECT_EQ(manager.isSelectLocationTable("2003").size(), 1u);
    EXPECT_TRUE(manager.isSelectLocationTable("2001").empty());
    EXPECT_EQ(manager.getAllMessageTable().size(), 1u);

    EXPECT_TRUE(WatchListImport::replaceWatchList(manager, {}, true)) << "an empty list leaves empty tables";
    EXPECT_TRUE(manager.getAllFavourie().empty());
}

TEST_F(WatchListImportTest, ReimportOfAnUnknownWatchChangesNothing) {
    WatchListImport::importDeviceList(manager, watchEntry("860001", "2001"));
    core::UserSettings::shared().set("binnumber", "860001");
    const json reply{{"Code", 1}, {"deviceList", json::array({watchEntry("860002", "2002")})}};

    // DeviceID 2003 is neither in the reply nor in the store, so nothing is returned; a reply
    // without deviceList gives the same result.
    EXPECT_FALSE(WatchListImport::reimportSelectedDevice(manager, reply, "2003", WatchRelease::releasesSoFar()).has_value());
    EXPECT_FALSE(WatchListImport::reimportSelectedDevice(manager, json::object(), "2003", WatchRelease::releasesSoFar()).has_value());
    // Neither failed reimport changes the current watch or the stored list.
    EXPECT_EQ(core::UserSettings::shared().string("binnumber"), "860001");
    EXPECT_EQ(manager.getAllFavourie().size(), 1u);
    // A watch the store already holds becomes current even when the reply does not list it.
    EXPECT_TRUE(WatchListImport::reimportSelectedDevice(manager, reply, "2001", WatchRelease::releasesSoFar()).has_value());
}

TEST_F(WatchListImportTest, ResetEmptiesWatchTablesAndKeepsMessages) {
    WatchListImport::importDeviceList(manager, watchEntry("860001", "2001"));
    manager.addMessageDeviceIDAndTypeAndAddDeviceAndContentAndMessageAndCreateTime("2001", "1", "2001", "c",
                                                                                   "m", "t");
    // The same call as in the fixture's set-up, here made on filled tables.
    WatchListImport::resetWatchTables(manager, true);
    EXPECT_TRUE(manager.getAllFavourie().empty());
    EXPECT_TRUE(manager.isSelectContactTable("860001").empty());
    EXPECT_TRUE(manager.isSelectLocationTable("2001").empty());
    // Message rows survive the reset.
    EXPECT_EQ(manager.getAllMessageTable().size(), 1u);
}

} // namespace
