/*
 * Tests the profile actions for the demo watch 2001 of account 1001. These cover the profile with
 * a picture, the detailed profile with gender, birthday and grade, and updates of single fields.
 * demoWatch reads the stored watch record so that whole records can be compared before and after,
 * and png builds only the header bytes of a square picture of a given side. The tests check that
 * each picture is kept under a new path, that out-of-range pictures and values change nothing, and
 * how gender and grade are turned into the form the watch list answers.
 */
#include "platform/core/Text.h"
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "service/tests/TestWatch.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class ProfileActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        signIn("1001");
    }
    json demoWatch() {
        json watch = json::object();
        service.withStore(
            [&](simulator::SimulatorStore& store) { watch = store.device("2001").value_or(watch); });
        return watch;
    }
    // The start of a PNG of that size: all the service reads of it.
    static std::string png(std::uint32_t side) {
        // The length 16 is passed explicitly because the literal holds NUL bytes that would end a
        // plain C string.
        std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // The side is written twice, once for width and once for height, each as four bytes with
        // the most significant first. A side of 1025 gives 00 00 04 01.
        for (int repeat = 0; repeat < 2; ++repeat) {
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<char>((side >> shift) & 0xff));
        }
        // The tail also holds NUL bytes, so its length of 5 is given.
        return bytes + std::string("\x08\x06\0\0\0", 5);
    }
};

TEST_F(ProfileActionsTest, EachPictureIsKeptUnderANewPathAndAnsweredAsPhoto) {
    const json first = call(ServiceActions::updateDeviceProfile(
        TestWatch::named(std::string("2001")),
        {.babyName = std::string("Lily"), .photoPng = png(100), .phoneNumber = "", .phoneCornet = ""}));
    ASSERT_EQ(first["Code"], 1);
    const std::string path = first["Photo"];
    EXPECT_TRUE(path.starts_with("/Head/"));
    EXPECT_EQ(demoWatch()["Photo"], path);
    EXPECT_EQ(demoWatch()["PhoneNumber"], "") << "a cleared number is sent as -1";
    std::optional<std::string> kept;
    // store.picture returns the bytes kept under the answered path, which equal the upload
    // exactly.
    service.withStore([&](simulator::SimulatorStore& store) { kept = store.picture(path); });
    EXPECT_EQ(kept, png(100));

    const json second = call(ServiceActions::updateDeviceProfile(
        TestWatch::named(std::string("2001")),
        {.babyName = std::string("Lily"), .photoPng = png(100), .phoneNumber = "", .phoneCornet = ""}));
    EXPECT_NE(second["Photo"], path) << "no cache shows the old picture";

    const json noPicture = call(ServiceActions::updateDeviceProfile(
        TestWatch::named(std::string("2001")),
        {.babyName = std::string("Lily"), .phoneNumber = "", .phoneCornet = ""}));
    EXPECT_EQ(noPicture["Photo"], second["Photo"]) << "without a new picture the kept one is answered";
}

TEST_F(ProfileActionsTest, PicturesAndValuesOutsideTheirLimitsAreRefusedAndChangeNothing) {
    const json before = demoWatch();
    // A side of 1025 and a header that is not a PNG are both refused with Code 3.
    const std::string tooWide = png(1025);
    for (const std::string& picture : {tooWide, std::string("GIF89a not a png")}) {
        EXPECT_EQ(call(ServiceActions::updateDeviceProfile(
                      TestWatch::named(std::string("2001")),
                      {.babyName = std::string("X"), .photoPng = picture}))["Code"],
                  3);
    }
    // Grades 0 and 13 lie outside 1 to 12 and are refused with Code 3.
    for (const char* grade : {"0", "13"}) {
        EXPECT_EQ(call(ServiceActions::updateDeviceProfileDetails(TestWatch::named(std::string("2001")),
                                                                  {.babyName = std::string("X"),
                                                                   .gender = std::string("1"),
                                                                   .birthday = std::string("2015/06/01"),
                                                                   .grade = std::string(grade)}))["Code"],
                  3)
            << grade;
    }
    // The refused requests leave the whole record as it was.
    EXPECT_EQ(demoWatch(), before);

    EXPECT_EQ(call(ServiceActions::updateDeviceProfileDetails(TestWatch::named(std::string("2001")),
                                                              {.babyName = std::string("X"),
                                                               .phoneNumber = "13900000000",
                                                               .gender = std::string("2"),
                                                               .birthday = std::string("2015/06/01"),
                                                               .grade = std::string("3")}))["Code"],
              1);
    // Grade "3" is kept as "2" and gender "2" as "0", the same mapping the next test traces
    // through the watch list.
    EXPECT_EQ(demoWatch()["Grade"], "2") << "kept as the watch list answers it";
    EXPECT_EQ(demoWatch()["Gender"], "0");
    EXPECT_EQ(demoWatch()["PhoneNumber"], "13900000000");
}

// What the profile sends comes back in the watch list in the form the screen reads: gender "1" boy
// and "2" girl as the index into (girl, boy), grades 1 to 12 as 0 to 11.
TEST_F(ProfileActionsTest, GenderAndGradeComeBackInTheFormTheWatchListAnswers) {
    const struct {
        const char* gender;
        const char* grade;
        const char* listedGender;
        const char* listedGrade;
    } cases[] = {{"1", "1", "1", "0"}, {"2", "3", "0", "2"}, {"1", "12", "1", "11"}, {"2", "10", "0", "9"}};
    for (const auto& c : cases) {
        ASSERT_EQ(call(ServiceActions::updateDeviceProfileDetails(TestWatch::named(std::string("2001")),
                                                                  {.babyName = std::string("Lily"),
                                                                   .gender = std::string(c.gender),
                                                                   .birthday = std::string("2018/05/20"),
                                                                   .grade = std::string(c.grade)}))["Code"],
                  1);
        // The watch is read back through getDeviceList, where deviceList[0] is watch 2001.
        const json list = call(ServiceActions::getDeviceList());
        EXPECT_EQ(list["deviceList"][0]["Gender"], c.listedGender) << c.gender;
        EXPECT_EQ(list["deviceList"][0]["Grade"], c.listedGrade) << c.grade;
    }
}

TEST_F(ProfileActionsTest, EachFieldCanBeChangedAlone) {
    const struct {
        ServiceRequest request;
        const char* field;
        const char* stored;
    } cases[] = {
        {ServiceActions::updateDeviceBabyName(TestWatch::named(std::string("2001")), std::string("Lilian")),
         "BabyName", "Lilian"},
        {ServiceActions::updateDevicePhoneNumber(TestWatch::named(std::string("2001")),
                                                 std::string("13911112222")),
         "PhoneNumber", "13911112222"},
        {ServiceActions::updateDevicePhoneCornet(TestWatch::named(std::string("2001")), "661"), "PhoneCornet",
         "661"},
        {ServiceActions::updateDevicePhoneCornet(TestWatch::named(std::string("2001")), ""), "PhoneCornet",
         ""},
    };
    for (const auto& item : cases) {
        // The record is read again on each pass, since the previous case changed it.
        const json before = demoWatch();
        EXPECT_EQ(call(item.request)["Code"], 1) << item.field;
        json expected = before;
        // expected is the previous record with only this field replaced. Equality of the whole
        // record shows that nothing else moved.
        expected[item.field] = item.stored;
        EXPECT_EQ(demoWatch(), expected) << item.field << ": that field alone changes";
    }
    EXPECT_EQ(call(ServiceActions::updateDeviceBabyName(TestWatch::named(std::string("2003")),
                                                        std::string("X")))["Code"],
              2)
        << "a watch the account is not bound to";
}

} // namespace
