/*
 * Checks the geofence actions for account 1001: listing, creating, changing, deleting and refusing
 * fences. The fixture gives watch 2001 the fences 5001 and one more, gives watch 2002 none, and
 * gives watch 2003 to another account. Every change is checked by listing the watch's fences
 * again.
 */
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "service/tests/TestWatch.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// Builds a save form whose position text is "lat,lng-radius". The id "0" asks for a new fence, and
// the name defaults to Park.
ServiceActions::GeoFenceForm fence(const char* id, const char* latAndLng, const char* name = "Park") {
    return {std::string(id), std::string(name), true, false, std::string(latAndLng), true};
}

class GeoFenceActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        signIn("1001");
    }

    json fences(const char* deviceId) {
        return call(ServiceActions::getGeoFenceList(TestWatch::named(std::string(deviceId))));
    }
};

TEST_F(GeoFenceActionsTest, TheDemoWatchHasTwoFencesAndTheOtherNone) {
    const json list = fences("2001");
    ASSERT_EQ(list["Code"], 1);
    ASSERT_EQ(list["GeoFenceList"].size(), 2u);
    const json& school = list["GeoFenceList"][0];
    // The id and the radius come back as numbers, while the coordinates come back as text that
    // keeps the stored digits.
    EXPECT_EQ(school["GeofenceID"], 5001);
    EXPECT_EQ(school["FenceName"], "School");
    EXPECT_EQ(school["Entry"], 1);
    EXPECT_EQ(school["Lat"], "22.5400");
    EXPECT_EQ(school["Radii"], 500);
    EXPECT_EQ(list["GeoFenceList"][1]["Exit"], 0);
    // For this action Code 2 means the watch has no fences, and Code 3 means the watch belongs to
    // another account.
    EXPECT_EQ(fences("2002")["Code"], 2);
    EXPECT_EQ(fences("2003")["Code"], 3);
}

TEST_F(GeoFenceActionsTest, SavingMakesChangesAndDeletesFences) {
    const json made = call(
        ServiceActions::saveGeoFence(TestWatch::named(std::string("2002")), fence("0", "22.5,-114.25-800")));
    ASSERT_EQ(made["Code"], 1);
    const std::string id = net::jsonText(made, "GeofenceID").value_or("");
    // A new fence gets an id above the fixture's highest, 5002.
    EXPECT_GT(net::jsonInteger(made, "GeofenceID"), 5002);
    json listed = fences("2002")["GeoFenceList"];
    ASSERT_EQ(listed.size(), 1u);
    // The negative longitude keeps its sign: the radius is what follows the last "-".
    EXPECT_EQ(listed[0]["Lng"], "-114.25");
    EXPECT_EQ(listed[0]["Radii"], 800);

    // Saving with the returned id changes that fence in place, and the list still holds one entry.
    EXPECT_EQ(call(ServiceActions::saveGeoFence(TestWatch::named(std::string("2002")),
                                                fence(id.c_str(), "-22.5,114.25-730", "Pool")))["Code"],
              1);
    listed = fences("2002")["GeoFenceList"];
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["FenceName"], "Pool");
    EXPECT_EQ(listed[0]["Lat"], "-22.5");
    EXPECT_EQ(listed[0]["Radii"], 730);

    EXPECT_EQ(call(ServiceActions::deleteGeoFence(id))["Code"], 1);
    // After the delete the watch has no fences again, so the list answers 2; a second delete
    // answers 3.
    EXPECT_EQ(fences("2002")["Code"], 2);
    EXPECT_EQ(call(ServiceActions::deleteGeoFence(id))["Code"], 3);
}

TEST_F(GeoFenceActionsTest, MalformedSavesAreRefused) {
    // The refused cases are: a missing radius, a missing longitude, an empty, zero or fractional
    // radius, a non-numeric coordinate, latitude above 90, longitude above 180, a doubled dash, an
    // empty value and the literal "(null)".
    for (const char* latAndLng :
         {"22.5,114.0", "22.5-800", "22.5,114.0-", "22.5,114.0-0", "22.5,114.0-80.5", "x,114.0-800",
          "91,114.0-800", "22.5,181-800", "22.5,114.0--800", "", "(null)"}) {
        SCOPED_TRACE(latAndLng);
        EXPECT_EQ(call(ServiceActions::saveGeoFence(TestWatch::named(std::string("2001")),
                                                    fence("0", latAndLng)))["Code"],
                  3);
    }
    // A name longer than 32 characters is refused even when the position is valid.
    EXPECT_EQ(call(ServiceActions::saveGeoFence(TestWatch::named(std::string("2001")),
                                                fence("0", "22.5,114.0-800",
                                                      "a name far longer than "
                                                      "thirty-two characters")))["Code"],
              3);
    // None of the refused saves added a fence.
    EXPECT_EQ(fences("2001")["GeoFenceList"].size(), 2u);
}

TEST_F(GeoFenceActionsTest, AnotherAccountsFenceIsRefusedAndLeftUntouched) {
    // Account 1003 can neither delete fence 5001 nor save over it, whether through its own watch
    // 2003 or through watch 2001.
    signIn("1003");
    EXPECT_EQ(call(ServiceActions::deleteGeoFence(std::string("5001")))["Code"], 3);
    EXPECT_EQ(call(ServiceActions::saveGeoFence(TestWatch::named(std::string("2003")),
                                                fence("5001", "22.5,114.0-800")))["Code"],
              3);
    EXPECT_EQ(call(ServiceActions::saveGeoFence(TestWatch::named(std::string("2001")),
                                                fence("5001", "22.5,114.0-800")))["Code"],
              3);
    signIn("1001");
    // Nor may a fence move to another of the account's watches.
    EXPECT_EQ(call(ServiceActions::saveGeoFence(TestWatch::named(std::string("2002")),
                                                fence("5001", "22.5,114.0-800")))["Code"],
              3);
    // Fence 5001 keeps its fixture name and radius after all the refusals.
    const json list = fences("2001");
    ASSERT_EQ(list["GeoFenceList"].size(), 2u);
    EXPECT_EQ(list["GeoFenceList"][0]["FenceName"], "School");
    EXPECT_EQ(list["GeoFenceList"][0]["Radii"], 500);
}

} // namespace
