/*
 * Tests the message-related actions of the simulated service for account 1001: notification
 * preferences, short-message queries, a watch's operator settings, feedback, and photos taken on
 * command. Queries, feedback and photos are answered only after a delay. The tests therefore
 * advance the manual clock by the constant the simulator exports for each one, then read the
 * notification counts and the lists. account() and direct store reads check what the service kept,
 * apart from what the actions answer.
 */
#include "service/ServiceActions.h"
#include "service/tests/TestWatch.h"
#include "simulator/actions/FeedbackAnswers.h"
#include "simulator/actions/ShortMessages.h"
#include "simulator/actions/WatchPhotos.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class MessageActionsTest : public simulator::testing::SimulatorTest {
protected:
    void SetUp() override {
        SimulatorTest::SetUp();
        signIn("1001");
    }
    json account() {
        json record;
        // The record is copied out inside the lambda, since the store is reached only through
        // withStore.
        service.withStore([&](simulator::SimulatorStore& store) { record = store.account("1001")->record; });
        return record;
    }
};

TEST_F(MessageActionsTest, NotificationPreferencesAreKeptAsTheSignInAnswersThem) {
    EXPECT_EQ(call(ServiceActions::updateNotification(true, false, true))["Code"], 1);
    // The booleans are kept as the strings "True" and "False", the form the login answer below
    // returns.
    EXPECT_EQ(account()["Notification"], "True");
    EXPECT_EQ(account()["NotificationSound"], "False");
    EXPECT_EQ(account()["NotificationVibration"], "True");
    // Signing in again with the account's phone and password makes the service read the kept
    // preference back.
    const json login = call(ServiceActions::login(std::string("13800000001"), std::string("123456")));
    EXPECT_EQ(login["NotificationSound"], "False");
}

TEST_F(MessageActionsTest, PreferencesOtherThanOneOrZeroAreRefused) {
    ServiceRequest request = ServiceActions::updateNotification(true, true, true);
    // Parameter 2 is replaced with the text "yes". The request is refused with Code 4 and the kept
    // value stays as it was.
    request.parameters[2] = WebServiceParameter("notificationSound", std::string("yes"));
    EXPECT_EQ(call(request)["Code"], 4);
    EXPECT_NE(account()["NotificationSound"], "yes");
}

TEST_F(MessageActionsTest, AQueryIsAnsweredLaterAsAReceivedMessageDeliveredOnce) {
    const std::string watch = "2001";
    // The codes are 1 when the query is saved, 3 for an empty number, and 2 for a watch the
    // account lacks.
    EXPECT_EQ(call(ServiceActions::saveDeviceSMS(TestWatch::named(watch), std::string("10086"),
                                                 std::string("YE")))["Code"],
              1);
    EXPECT_EQ(call(ServiceActions::saveDeviceSMS(TestWatch::named(watch), std::string(""),
                                                 std::string("YE")))["Code"],
              3);
    EXPECT_EQ(call(ServiceActions::saveDeviceSMS(TestWatch::named(std::string("9999")), std::string("10086"),
                                                 std::string("YE")))["Code"],
              2);
    EXPECT_TRUE(
        call(ServiceActions::getDeviceSMS(TestWatch::named(watch)))["SMSList"].empty()); // not yet answered

    // Exactly the answer delay passes here, after which the answer counts as one unread SMS for
    // the watch.
    clock.clock().advance(std::chrono::seconds(simulator::kShortMessageAnswerSeconds));
    const json poll = call(ServiceActions::getNotification());
    EXPECT_EQ(poll["NewList"][0]["SMS"], 1);
    const json list = call(ServiceActions::getDeviceSMS(TestWatch::named(watch)));
    ASSERT_EQ(list["SMSList"].size(), 1u);
    // Type "2" marks the answer as a received message. Its text includes "Balance", matching the
    // query sent.
    EXPECT_EQ(list["SMSList"][0]["Type"], "2");
    EXPECT_EQ(list["SMSList"][0]["Phone"], "10086");
    EXPECT_NE(list["SMSList"][0]["SMS"].get<std::string>().find("Balance"), std::string::npos);
    // Reading the list delivers each answer once: the next read is empty and the SMS count drops
    // to 0.
    EXPECT_TRUE(call(ServiceActions::getDeviceSMS(TestWatch::named(watch)))["SMSList"].empty());
    EXPECT_EQ(call(ServiceActions::getNotification())["NewList"][0]["SMS"], 0);
}

TEST_F(MessageActionsTest, TheOperatorSettingsAreKeptOnTheWatch) {
    // The three values land on the device record under SmsNumber, SmsBalanceKey and SmsFlowKey, in
    // the order given.
    EXPECT_EQ(call(ServiceActions::updateSmsOrder(
                  TestWatch::named(std::string("2001")),
                  {std::string("10010"), std::string("A"), std::string("B")}))["Code"],
              1);
    json device;
    service.withStore([&](simulator::SimulatorStore& store) { device = *store.device("2001"); });
    EXPECT_EQ(device["SmsNumber"], "10010");
    EXPECT_EQ(device["SmsBalanceKey"], "A");
    EXPECT_EQ(device["SmsFlowKey"], "B");
}

TEST_F(MessageActionsTest, FeedbackIsAnsweredAfterAWhileAndDeletedOnlyByItsAccount) {
    // Empty feedback is refused with Code 3, while a non-empty text is listed at once with an
    // empty answer.
    EXPECT_EQ(call(ServiceActions::feedback(std::string("")))["Code"], 3);
    EXPECT_EQ(call(ServiceActions::feedback(std::string("slow map")))["Code"], 1);
    json list = call(ServiceActions::getFeedback());
    ASSERT_EQ(list["Arr"].size(), 1u);
    EXPECT_EQ(list["Arr"][0]["QuestionContent"], "slow map");
    EXPECT_EQ(list["Arr"][0]["AnswerContent"], "");
    clock.clock().advance(std::chrono::seconds(simulator::kFeedbackAnswerSeconds));
    list = call(ServiceActions::getFeedback());
    // Once kFeedbackAnswerSeconds pass, the same entry carries a non-empty answer.
    EXPECT_NE(list["Arr"][0]["AnswerContent"], "");
    const std::string id = list["Arr"][0]["FeedbackID"];

    // Another account gets Code 2 for the same id. Only the account that wrote the feedback can
    // delete it, after which its list is empty.
    signIn("1002");
    EXPECT_EQ(call(ServiceActions::deleteFeedback(id))["Code"], 2);
    signIn("1001");
    EXPECT_EQ(call(ServiceActions::deleteFeedback(id))["Code"], 1);
    EXPECT_TRUE(call(ServiceActions::getFeedback())["Arr"].empty());
}

TEST_F(MessageActionsTest, ATakePhotoCommandMakesAPhotoLaterListedOnceAndDeletedByItsId) {
    const std::string watch = "2001";
    // The command is accepted at once, but the photo is listed only after kWatchPhotoSeconds.
    EXPECT_EQ(call(ServiceActions::sendDeviceCommand(TestWatch::named(watch),
                                                     ServiceActions::DeviceCommand::TakePhoto))["Code"],
              1);
    EXPECT_TRUE(call(ServiceActions::getDevicePhoto(TestWatch::named(watch)))["List"].empty());
    clock.clock().advance(std::chrono::seconds(simulator::kWatchPhotoSeconds));
    EXPECT_EQ(call(ServiceActions::getNotification())["NewList"][0]["Photo"], 1);
    const json list = call(ServiceActions::getDevicePhoto(TestWatch::named(watch)));
    ASSERT_EQ(list["List"].size(), 1u);
    const json& taken = list["List"][0];
    EXPECT_FALSE(taken["Latitude"].get<std::string>().empty());
    const std::string path = taken["Path"];
    std::optional<std::string> picture;
    service.withStore(
        [&](simulator::SimulatorStore& store) { picture = simulator::watchPhotoPicture(store, path); });
    ASSERT_TRUE(picture.has_value());
    EXPECT_TRUE(picture->starts_with("\xFF\xD8"));
    // Listing delivers a photo once: a second read is empty and the Photo count is back to 0.
    EXPECT_TRUE(call(ServiceActions::getDevicePhoto(TestWatch::named(watch)))["List"].empty());
    EXPECT_EQ(call(ServiceActions::getNotification())["NewList"][0]["Photo"], 0);

    const std::string id = taken["DevicePhotoId"];
    // Deleting through another watch, or a second time, answers Code 3. Only the first delete
    // through the owning watch succeeds.
    EXPECT_EQ(call(ServiceActions::deleteDevicePhoto(TestWatch::named(std::string("2002")), id))["Code"], 3);
    EXPECT_EQ(call(ServiceActions::deleteDevicePhoto(TestWatch::named(watch), id))["Code"], 1);
    EXPECT_EQ(call(ServiceActions::deleteDevicePhoto(TestWatch::named(watch), id))["Code"], 3);
    service.withStore(
        [&](simulator::SimulatorStore& store) { picture = simulator::watchPhotoPicture(store, path); });
    // Deleting the photo removes its picture bytes from the store as well.
    EXPECT_FALSE(picture.has_value());
    service.withStore([&](simulator::SimulatorStore& store) {
        // A path holding a parent segment finds no picture, even when read straight from the
        // store.
        EXPECT_FALSE(simulator::watchPhotoPicture(store, "/Photo/../x.jpg").has_value());
    });
}

} // namespace
