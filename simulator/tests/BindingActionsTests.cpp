/*
 * Covers how accounts bind to watches: checking a bind number, binding a watch nobody administers,
 * and requests that wait for the administrator's confirmation. It also covers editing relations
 * and releasing watches. Requests go through call after signIn chooses the account. watchesOf and
 * entriesOf read the service's store directly through withStore, so a check does not depend on
 * other actions. The demo fixture's ownership, described on the class, decides every expected
 * code.
 */
#include "platform/net/Json.h"
#include "service/ServiceActions.h"
#include "service/tests/TestWatch.h"
#include "simulator/tests/SimulatorTest.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using Language = ServiceActions::LanguageSource;

// Demo watches: 2001 and 2002 administered by 1001, 2003 by 1003; 2004 (no name) and 2005 ("Mia")
// administered by nobody.
class BindingActionsTest : public simulator::testing::SimulatorTest {
protected:
    // The "DeviceID" of each watch bound to the account, or "" where an entry lacks one, in the
    // store's order.
    std::vector<std::string> watchesOf(const std::string& loginId) {
        std::vector<std::string> ids;
        service.withStore([&](simulator::SimulatorStore& store) {
            for (const json& watch : store.devicesOf(loginId))
                ids.push_back(net::jsonText(watch, "DeviceID").value_or(""));
        });
        return ids;
    }
    std::vector<json> entriesOf(const std::string& loginId) {
        std::vector<json> entries;
        service.withStore(
            [&](simulator::SimulatorStore& store) { entries = store.takeNotifications(loginId); });
        return entries;
    }
    long long code(const ServiceRequest& request) { return net::jsonInteger(call(request), "Code"); }
};

TEST_F(BindingActionsTest, TheCheckAnswersByTheWatchAndTheAccount) {
    signIn("1001");
    // Code 5 here sets up the pending case below: 1003 administers 2003, so the request waits.
    ASSERT_EQ(code(ServiceActions::linkDevice(std::string("Tom's"), std::string("860000000000003"),
                                              Language::Phone)),
              5);
    const struct {
        const char* bindNumber;
        long long code;
    } cases[] = {
        {"999", 3},             // no such watch
        {"860000000000001", 4}, // already this account's
        {"860000000000003", 5}, // this account's request is pending
        {"860000000000004", 2}, // nobody administers it and it has no name
        {"860000000000005", 1}, // nobody administers it, named
    };
    for (const auto& check : cases) {
        const json answer = call(ServiceActions::linkDeviceCheck(std::string(check.bindNumber)));
        EXPECT_EQ(net::jsonInteger(answer, "Code"), check.code) << check.bindNumber;
        if (check.code == 1) {
            // The only case answering 1 is the named, unadministered watch, and its id comes back
            // with the answer.
            EXPECT_EQ(answer["DeviceId"], "2005");
        }
    }
    signIn("1002");
    // Another account's check of a watch that 1001 administers answers 1 and names the watch, so
    // the binding can be requested.
    const json open = call(ServiceActions::linkDeviceCheck(std::string("860000000000001")));
    EXPECT_EQ(open["Code"], 1);
    EXPECT_EQ(open["DeviceId"], "2001");
}

TEST_F(BindingActionsTest, AWatchNobodyAdministersIsBoundAtOnce) {
    signIn("1002");
    EXPECT_EQ(
        code(ServiceActions::linkDevice(std::string("Ada"), std::string("860000000000004"), Language::Phone)),
        1);
    EXPECT_EQ(watchesOf("1002"), std::vector<std::string>{"2004"});
    const auto entries = entriesOf("1002");
    ASSERT_EQ(entries.size(), 1u);
    // Type 3 marks a completed binding, naming the watch now bound.
    EXPECT_EQ(net::jsonInteger(entries[0], "Type"), 3);
    EXPECT_EQ(entries[0]["DeviceID"], "2004");
    // The account now administers it: the next parent's request waits for it.
    signIn("1003");
    EXPECT_EQ(code(ServiceActions::linkDeviceWithRelation(std::string("2"), std::string("Mum"),
                                                          std::string("860000000000004"), Language::Phone)),
              2);
    // Type 2 is the request waiting for the administrator. Its Content joins the requester's id
    // and a name with a comma, here "1003,Grandma" for relation "2".
    const auto requests = entriesOf("1002");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(net::jsonInteger(requests[0], "Type"), 2);
    EXPECT_EQ(requests[0]["Content"], "1003,Grandma");
    // The waiting request has not bound 2004 to 1003.
    EXPECT_EQ(watchesOf("1003"), std::vector<std::string>{"2003"});
}

TEST_F(BindingActionsTest, OnlyTheAdministratorConfirmsAPendingRequest) {
    signIn("1002");
    ASSERT_EQ(code(ServiceActions::linkDeviceWithRelation(std::string("1"), std::string("Dad"),
                                                          std::string("860000000000001"), Language::Phone)),
              2);
    // Confirms for the given requester with the relation name "Uncle" and relation "7"; it
    // succeeds only for the administrator and a pending request.
    const auto confirm = [&](const char* userId) {
        return code(ServiceActions::linkDeviceConfirm(TestWatch::named(std::string("2001")),
                                                      std::string(userId), std::string("Uncle"),
                                                      std::string("7")));
    };
    signIn("1003"); // not the administrator
    EXPECT_NE(confirm("1002"), 1);
    signIn("1001");
    EXPECT_NE(confirm("1003"), 1); // nobody asked for 1003
    EXPECT_EQ(watchesOf("1002"), std::vector<std::string>{});
    EXPECT_EQ(confirm("1002"), 1);
    EXPECT_EQ(watchesOf("1002"), std::vector<std::string>{"2001"});
    // A request is answered once; confirming it again does not succeed.
    EXPECT_NE(confirm("1002"), 1); // answered already
    const json contacts =
        call(ServiceActions::getDeviceContact(TestWatch::named(std::string("2001"))))["ContactArr"];
    ASSERT_FALSE(contacts.empty());
    // The new contact is appended last, with the name given at confirmation rather than the "Dad"
    // of the request. Its number is the requester's phone number.
    EXPECT_EQ(contacts.back()["Relationship"], "Uncle");
    EXPECT_EQ(contacts.back()["PhoneNumber"], "13800000002");
    const auto entries = entriesOf("1002");
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(net::jsonInteger(entries.back(), "Type"), 3);
}

// The administrator can answer a request from the message record too: the request's entry there
// names the requester as the poll's entry does, for the administrator alone.
TEST_F(BindingActionsTest, ARequestThatWaitsEntersTheAdministratorsMessageRecord) {
    // 1003 shares 2001 without administering it, so it must not see the request.
    service.withStore([](simulator::SimulatorStore& store) { store.bindDevice("1003", "2001"); });
    signIn("1002");
    ASSERT_EQ(code(ServiceActions::linkDeviceWithRelation(std::string("1"), std::string("Dad"),
                                                          std::string("860000000000001"), Language::Phone)),
              2);
    signIn("1003");
    EXPECT_EQ(call(ServiceActions::getMessage(TestWatch::named(std::string("2001"))))["List"], json::array())
        << "not for an account that cannot answer it";
    signIn("1001");
    const json list = call(ServiceActions::getMessage(TestWatch::named(std::string("2001"))))["List"];
    ASSERT_EQ(list.size(), 1u);
    // The record's Type is the string "2", while the poll entry's Type is read as an integer.
    EXPECT_EQ(list[0]["Type"], "2");
    EXPECT_EQ(list[0]["DeviceID"], "2001");
    EXPECT_EQ(list[0]["Content"], "1002,New parent");
    EXPECT_EQ(list[0]["Message"], "New parent asks to be associated with Lily");
    const auto entries = entriesOf("1001");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]["Content"], list[0]["Content"]) << "the poll's entry names the same requester";

    // The first four characters of "1002,New parent"; this relies on the demo ids having four
    // digits.
    const std::string requester = list[0]["Content"].get<std::string>().substr(0, 4);
    EXPECT_EQ(code(ServiceActions::linkDeviceConfirm(TestWatch::named(std::string("2001")), requester,
                                                     std::string("Dad"), std::string("1"))),
              1);
    EXPECT_EQ(watchesOf("1002"), std::vector<std::string>{"2001"});
}

TEST_F(BindingActionsTest, RelationsAndReleasesOnlyForTheAccountsOwnWatches) {
    signIn("1003");
    // 1003 is bound to no watch holding contact 3001, so the edit is refused. Releasing 2001 is
    // refused likewise.
    EXPECT_NE(code(ServiceActions::editRelation(std::string("Aunt"), std::string("7"), std::string("3001"))),
              1);
    EXPECT_NE(code(ServiceActions::releaseBound(TestWatch::named(std::string("2001")))), 1);
    signIn("1001");
    EXPECT_EQ(code(ServiceActions::editRelation(std::string("Papa"), std::string("7"), std::string("3001"))),
              1);
    EXPECT_EQ(call(ServiceActions::getDeviceContact(
                  TestWatch::named(std::string("2001"))))["ContactArr"][0]["Relationship"],
              "Papa");
    EXPECT_EQ(code(ServiceActions::releaseBound(TestWatch::named(std::string("2002")))), 1);
    // Releasing 2002 leaves 1001 bound only to 2001.
    EXPECT_EQ(watchesOf("1001"), std::vector<std::string>{"2001"});
    // Released by its administrator, the watch binds at once for the next parent.
    signIn("1003");
    // Code 1 rather than 2 shows that the released watch has nobody administering it any more.
    EXPECT_EQ(
        code(ServiceActions::linkDevice(std::string("Tom"), std::string("860000000000002"), Language::Phone)),
        1);
}

} // namespace
