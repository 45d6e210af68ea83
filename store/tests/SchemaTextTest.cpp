/*
 * Checks that the ten tables the store creates match, character for character, the CREATE text
 * SQLite keeps for each in sqlite_master. Each of the store's create calls runs once on the fresh
 * file of the fixture, then file_, the fixture's second connection, counts the tables and fetches
 * each one's stored sql by name. Because the expected text spells out every column's name, place
 * and varchar size, any change to the store's schema shows up as an unequal string. The lookups
 * are by name, so they do not depend on the order the tables were created in; the count catches a
 * table too many.
 */
#include "StoreTest.h"

#include <string>

namespace {

// The text SQLite keeps for each table (its CREATE statement, normalised), written out column by
// column as the store's file must have them: a misspelt or misplaced column or a wrong size fails.
const struct {
    // The name looked up in sqlite_master, matched exactly as written here.
    const char* table;
    // Compared whole with the sql column, so the store's statement must come out of SQLite as
    // exactly this text.
    const char* createText;
} kTables[] = {
    {"favourite_info", "CREATE TABLE favourite_info (ActiveDate varchar(500), BabyName varchar(500),"
                       " BindNumber varchar(200), DeviceType varchar(300), Birthday varchar(300),"
                       " CreateTime varchar(500), CurrentFirmware varchar(200), DeviceID varchar(200),"
                       " DeviceModelID varchar(200), Firmware varchar(200), Gender varchar(200),"
                       " Grade varchar(200), HireExpireDate varchar(200), Date varchar(200),"
                       " HomeAddress varchar(200), HomeLat varchar(200), HomeLng varchar(200),"
                       " IsGuard varchar(200), Password varchar(200), PhoneCornet varchar(200),"
                       " PhoneNumber varchar(200), Photo varchar(200), SchoolAddress varchar(200),"
                       " SchoolLat varchar(200), SchoolLng varchar(200), SerialNumber varchar(200),"
                       " UpdateTime varchar(200), UserId varchar(200), SetVersionNO varchar(200),"
                       " ContactVersionNO varchar(200), OperatorType varchar(200), SmsNumber varchar(200),"
                       " SmsBalanceKey varchar(200), SmsFlowKey varchar(200), LatestTime varchar(200))"},
    {"device_set", "CREATE TABLE device_set (BindNumber varchar(500), VersionNumber varchar(500),"
                   " AutoAnswer varchar(200), ReportCallsPosition varchar(300),"
                   " BodyFeelingAnswer varchar(500), ExtendEmergencyPower varchar(200),"
                   " ClassDisable varchar(200), TimeSwitchMachine varchar(200),"
                   " RefusedStrangerCalls varchar(200), WatchOffAlarm varchar(200),"
                   " WatchCallVoice varchar(200), WatchCallVibrate varchar(200),"
                   " WatchInformationSound varchar(200), WatchInformationShock varchar(200),"
                   " ClassDisabled1 varchar(200), ClassDisabled2 varchar(200), ClassDisabled3 varchar(200),"
                   " ClassDisabled4 varchar(200), WeekDisabled varchar(200), TimerOpen varchar(200),"
                   " TimerClose varchar(200), BrightScreen varchar(200), weekAlarm1 varchar(200),"
                   " weekAlarm2 varchar(200), weekAlarm3 varchar(200), alarm1 varchar(200),"
                   " alarm2 varchar(200), alarm3 varchar(200), locationMode varchar(200),"
                   " locationTime varchar(200), flowerNumber varchar(200), StepCalculate varchar(200),"
                   " SleepCalculate varchar(200), HrCalculate varchar(200), SosMsgswitch varchar(200),"
                   " TimeZone varchar(200), Language varchar(200))"},
    {"contact_tal", "CREATE TABLE contact_tal (BindNumber varchar(500), DeviceContactId varchar(500),"
                    " Relationship varchar(200), Photo varchar(300), PhoneNumber varchar(500),"
                    " PhoneShort varchar(200), Type varchar(200), ObjectId varchar(200),"
                    " HeadImg varchar(2000))"},
    {"friendlist_tal", "CREATE TABLE friendlist_tal (BindNumber varchar(500), DeviceFriendId varchar(500),"
                       " Relationship varchar(500), FriendDevicedId varchar(200), Name varchar(200),"
                       " Phone varchar(200))"},
    {"audio_table", "CREATE TABLE audio_table (DeviceVoiceId varchar(500), DeviceID varchar(500),"
                    " State varchar(200), Type varchar(200), ObjectId varchar(200), Mark varchar(200),"
                    " Path varchar(1000), Length varchar(500), MsgType varchar(200),"
                    " CreateTime varchar(1000), UpdateTime varchar(1000))"},
    {"message_tab", "CREATE TABLE message_tab (DeviceID varchar(500), Type varchar(200),"
                    " AddDevice varchar(300), Content varchar(500), Message varchar(200),"
                    " CreateTime varchar(200))"},
    {"short_message", "CREATE TABLE short_message (Device varchar(500), DeviceSMSID varchar(200),"
                      " deviceID varchar(300), Type varchar(500), Phone varchar(200), SMS varchar(200),"
                      " CreateTime varchar(200))"},
    {"location_cache", "CREATE TABLE location_cache (LatitudeCache varchar(300), LongitudeCache varchar(300),"
                       " LocationAddress varchar(500), LocationCacheType varchar(200),"
                       " ServerTimeCache varchar(200))"},
    {"locaion_table", "CREATE TABLE locaion_table (Device varchar(500), Altitude varchar(200),"
                      " Course varchar(300), LocationType varchar(500), CreateTime varchar(200),"
                      " Electricity varchar(200), GSM varchar(200), Step varchar(200), Health varchar(200),"
                      " Latitude varchar(300), Longitude varchar(500), Online varchar(200),"
                      " SatelliteNumber varchar(200), ServerTime varchar(200), Speed varchar(200),"
                      " UpdateTime varchar(200), DeviceTime varchar(200))"},
    {"photo_table", "CREATE TABLE photo_table (DevicePhotoId varchar(500), DeviceID varchar(200),"
                    " Source varchar(300), DeviceTime varchar(500), Latitude varchar(200),"
                    " Longitude varchar(200), Mark varchar(200), Path varchar(300), Length varchar(500),"
                    " CreateTime varchar(200), UpdateTime varchar(200), Address varchar(1000))"},
};

using SchemaTextTest = StoreTest;

// Every table is made through the store's own calls and read back through the second connection,
// so what is checked is what reached the file.
TEST_F(SchemaTextTest, TheTenTablesAreCreatedExactlyAsTheFileFormatDeclaresThem) {
    // These calls rely on the database that StoreTest::SetUp opened through
    // createDataBaseAndTable.
    store_.createDeviceTable();
    store_.createDeviceSetTable();
    store_.createContactTable();
    store_.createFriendListTable();
    store_.createAudioTable();
    store_.createMessageRecord();
    store_.createShortMessage();
    store_.createLocationCache();
    store_.createLocation();
    store_.createPhoto();

    // Only the number of rows is used: it must equal the ten entries of kTables, so one extra
    // table of type 'table' fails the test even when every expected one matches.
    const auto created = file_.query("select name from sqlite_master where type = 'table' order by rowid");
    // Stops here when the query itself failed, before the optional is dereferenced.
    ASSERT_TRUE(created);
    EXPECT_EQ(created->size(), std::size(kTables));
    for (const auto& [table, createText] : kTables) {
        // The name is bound as a parameter rather than pasted into the SQL; exactly one row is
        // expected, since sqlite_master holds one entry per table name.
        const auto stored =
            file_.query("select sql from sqlite_master where type = 'table' and name = ?", {table});
        // A failed query or a missing table stops the test and names the table in the message.
        ASSERT_TRUE(stored) << table;
        ASSERT_EQ(stored->size(), 1u) << table;
        // The first column is the sql text as an optional string; wrapping the expected text in an
        // optional turns a NULL sql into a plain mismatch.
        EXPECT_EQ(stored->front().columns().front(), std::optional<std::string>(createText)) << table;
    }
}

} // namespace
