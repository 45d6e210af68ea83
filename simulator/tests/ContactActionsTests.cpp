/*
 * Checks the address book, contact picture, friend list and health switches that account 1001 can
 * change on its watches. The fixture gives watch 2001 two contacts, 3001 with relation Dad and
 * 3002, and gives watch 2003 to another account. Each test changes data through actions, then
 * reads it back through GetDeviceContact, GetBabyFriendList or GetDeviceSet. The result codes seen
 * here are 1 for done, 2 for a foreign watch or a rejected value, 3 for a malformed value or a
 * missing id, and 4 for a limit or an empty name.
 */
#include "platform/core/Text.h"
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "service/WebService.h"
#include "service/tests/TestWatch.h"
#include "simulator/tests/SimulatorTest.h"

#include <cctype>
#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using Field = ServiceActions::ContactNumberField;

// A tiny PNG: the signature and an IHDR chunk is all the service looks at.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + std::string("\0\0\0\rIHDR", 8);

class ContactActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        signIn("1001");
    }
    // The device id defaults to the demo watch 2001, which is what most checks read.
    json contacts(const std::string& deviceId = "2001") {
        return call(ServiceActions::getDeviceContact(TestWatch::named(deviceId)))["ContactArr"];
    }
    // Searches linearly by DeviceContactId and returns null JSON when no entry matches, so a later
    // key comparison fails instead of throwing.
    json contact(const std::string& id) {
        for (const json& entry : contacts())
            if (net::jsonText(entry, "DeviceContactId") == id)
                return entry;
        return json();
    }
};

TEST_F(ContactActionsTest, NumberEditsChangeOneFieldAndMinusOneClearsIt) {
    struct Case {
        Field field;
        std::string sent;
        int code;
        const char* key;
        std::string stored;
    };
    // The rows run in order against one contact, so each stored value reflects the rows before it.
    // The last row expects an empty short number because the third row cleared it, and the refused
    // "12a" leaves it that way. Only the exact "-1" clears a field; "-1234567890" is kept as a
    // number.
    const Case cases[] = {
        {Field::PhoneNumber, "13812345678", 1, "PhoneNumber", "13812345678"},
        {Field::PhoneShort, "6688", 1, "PhoneShort", "6688"},
        {Field::PhoneShort, "", 1, "PhoneShort", ""}, // sent as "-1"
        {Field::PhoneNumber, "-1234567890", 1, "PhoneNumber", "-1234567890"},
        {Field::PhoneShort, "12a", 2, "PhoneShort", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(ServiceActions::editRelationNumber(std::string("3001"), c.field, c.sent))["Code"],
                  c.code)
            << c.sent;
        EXPECT_EQ(contact("3001")[c.key], c.stored) << c.sent;
    }
    // The number edits leave the relation field of the same contact untouched.
    EXPECT_EQ(contact("3001")["Relationship"], "Dad") << "the relation stays";
    // An unknown contact id gives Code 3, which is different from the Code 2 for a malformed
    // number.
    EXPECT_EQ(call(ServiceActions::editRelationNumber(std::string("9999"), Field::PhoneShort, "1"))["Code"],
              3);
    EXPECT_EQ(call(ServiceActions::editRelation(std::string("Papa"), std::string("1"),
                                                std::string("3001")))["Code"],
              1)
        << "the relation form still answers";
}

TEST_F(ContactActionsTest, DeleteAndAddChangeTheBookUpToFiftyEntries) {
    // Deleting 3002 leaves one entry; a second delete of the same id finds nothing and answers 3.
    EXPECT_EQ(call(ServiceActions::deleteContact(std::string("3002")))["Code"], 1);
    EXPECT_EQ(contacts().size(), 1u);
    EXPECT_EQ(call(ServiceActions::deleteContact(std::string("3002")))["Code"], 3);

    std::string watch = "2001";
    ServiceActions::AddContactForm form{std::string("Aunt"), std::string("7"), std::string("13911112222"),
                                        std::string("")};
    EXPECT_EQ(call(ServiceActions::addContact(TestWatch::named(watch), form))["Code"], 1);
    // A new entry goes to the end of the book with a fresh id and Type "1".
    const json added = contacts().back();
    EXPECT_EQ(added["Relationship"], "Aunt");
    EXPECT_EQ(added["Photo"], "7");
    EXPECT_EQ(added["Type"], "1");
    EXPECT_NE(added["DeviceContactId"], "3001");
    const json listed = call(ServiceActions::getDeviceList());
    // This assumes watch 2001 is the first entry of the device list.
    EXPECT_EQ(listed["deviceList"][0]["ContactArr"].size(), 2u) << "the watch list carries the same book";

    form.phoneNum = "";
    EXPECT_EQ(call(ServiceActions::addContact(TestWatch::named(watch), form))["Code"], 3)
        << "an entry needs a phone number";
    form.phoneNum = "1";
    // Each add grows the book by one until it holds 50. The next add answers 4 and leaves the size
    // at 50, and only after that check is the watch changed to the foreign 2003.
    while (contacts().size() < 50)
        ASSERT_EQ(call(ServiceActions::addContact(TestWatch::named(watch), form))["Code"], 1);
    EXPECT_EQ(call(ServiceActions::addContact(TestWatch::named(watch), form))["Code"], 4);
    EXPECT_EQ(contacts().size(), 50u);
    watch = "2003";
    EXPECT_EQ(call(ServiceActions::addContact(TestWatch::named(watch), form))["Code"], 2)
        << "not this account's watch";
}

TEST_F(ContactActionsTest, APictureGetsANewPathEachTimeAndIsServed) {
    // Each upload answers with the new HeadImg path, and the contact then carries that same path.
    const json first = call(ServiceActions::editHeadImg(std::string("3001"), kPng));
    ASSERT_EQ(first["Code"], 1);
    const std::string path = first["HeadImg"];
    EXPECT_EQ(contact("3001")["HeadImg"], path);
    const json second = call(ServiceActions::editHeadImg(std::string("3001"), kPng));
    EXPECT_NE(second["HeadImg"], path) << "no cache shows the old picture";

    // The request is built by hand so that the hex can be set directly: well-formed hex of bytes
    // that are not a PNG still gets Code 2.
    const json refused = call({"EditHeadImg",
                               {{"loginId", std::string("1001")},
                                {"deviceContactId", std::string("3001")},
                                {"headImg", core::hexText(std::string_view("GIF89a"))}}});
    EXPECT_EQ(refused["Code"], 2);
    // Upper-casing every hex digit of a valid picture turns a working upload into a refused one.
    std::string shouting = core::hexText(kPng);
    for (char& c : shouting)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(call({"EditHeadImg",
                    {{"loginId", std::string("1001")},
                     {"deviceContactId", std::string("3001")},
                     {"headImg", shouting}}})["Code"],
              2)
        << "lowercase hexadecimal only";
}

TEST_F(ContactActionsTest, FriendshipsBelongToTheirWatch) {
    // Adds friendship 5001 to watch 2002. Watch 2001 keeps its own friends, one of which has the
    // same id.
    ASSERT_TRUE(
        service.loadFixture(json::parse(R"({"friendships": [{"DeviceID": "2002", "DeviceFriendId": "5001",
        "Phone": "1", "FriendDeviceId": "2005", "Relationship": "friend", "Name": "Zoe"}]})")));
    const ServiceActions::FriendEntry none{};
    const json lily = call(ServiceActions::getBabyFriendList(
        TestWatch::named(std::string("2001")), none, ServiceActions::FriendListOrder::RelationshipFirst));
    ASSERT_EQ(lily["friendList"].size(), 2u);
    // With relationship-first order, the friend on watch 2003 comes first in 2001's list.
    EXPECT_EQ(lily["friendList"][0]["FriendDeviceId"], "2003");
    EXPECT_EQ(
        call(ServiceActions::getBabyFriendList(TestWatch::named(std::string("2002")), none,
                                               ServiceActions::FriendListOrder::PhoneFirst))["friendList"]
            .size(),
        1u);

    EXPECT_EQ(call(ServiceActions::updateBabyFriendName(TestWatch::named(std::string("2002")),
                                                        std::string("5001"), std::string("Zed")))["Code"],
              1);
    // An empty name is refused with Code 4 rather than stored.
    EXPECT_EQ(call(ServiceActions::updateBabyFriendName(TestWatch::named(std::string("2002")),
                                                        std::string("5001"), std::string("")))["Code"],
              4);
    const json again = call(ServiceActions::getBabyFriendList(
        TestWatch::named(std::string("2001")), none, ServiceActions::FriendListOrder::RelationshipFirst));
    // The rename made through watch 2002 did not reach the friend with the same id on watch 2001.
    EXPECT_EQ(again["friendList"][0]["Name"], "Max") << "the other watch's friend of that id keeps its name";

    // Friend 5002 belongs to watch 2001, whose list drops to one entry; deleting it again answers
    // 3.
    EXPECT_EQ(call(ServiceActions::deleteBabyFriend(std::string("5002")))["Code"], 1);
    EXPECT_EQ(call(ServiceActions::deleteBabyFriend(std::string("5002")))["Code"], 3);
    EXPECT_EQ(call(ServiceActions::getBabyFriendList(
                  TestWatch::named(std::string("2001")), none,
                  ServiceActions::FriendListOrder::RelationshipFirst))["friendList"]
                  .size(),
              1u);
}

TEST_F(ContactActionsTest, HealthSwitchesChangeTheirOwnSettingOnly) {
    using Health = ServiceActions::HealthCalculation;
    struct Case {
        Health calculation;
        std::string value;
        int code;
    };
    // The rows run in order, and refused rows change nothing. Step and heart rate take only 0 or
    // 1. Sleep needs a flag followed by two HH:MM-HH:MM periods, each after a "|", with hours
    // below 24.
    const Case cases[] = {
        {Health::Step, "0", 1},
        {Health::Hr, "1", 1},
        {Health::Sleep, "0|21:30-08:00|13:00-14:00", 1},
        {Health::Step, "2", 3},
        {Health::Sleep, "1", 3},
        {Health::Sleep, "1|24:00-08:00|13:00-14:00", 3},
        {Health::Sleep, "1|00:00-08:00-13:00-14:00", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(call(ServiceActions::updateDeviceSetHealth(TestWatch::named(std::string("2001")),
                                                             c.calculation, c.value))["Code"],
                  c.code)
            << c.value;
    const json settings = call(ServiceActions::getDeviceSet(TestWatch::named(std::string("2001"))));
    EXPECT_EQ(settings["StepCalculate"], "0");
    EXPECT_EQ(settings["HrCalculate"], "1");
    EXPECT_EQ(settings["SleepCalculate"], "0|21:30-08:00|13:00-14:00");
    // The switches are stored apart from the SetInfo flag string, which keeps its fixture value.
    EXPECT_EQ(settings["SetInfo"], "1-1-1-1-0-0-0-0-0-0-0-1");
    EXPECT_EQ(call(ServiceActions::updateDeviceSetHealth(TestWatch::named(std::string("2003")), Health::Step,
                                                         "1"))["Code"],
              2);
}

} // namespace
