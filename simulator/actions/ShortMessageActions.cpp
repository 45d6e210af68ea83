/*
 * Simulates a watch's short messages with its operator. SaveDeviceSMS stores the operator's canned
 * answer as a device_sms row due a fixed time later. deliverDueShortMessages, run from the
 * notification poll, clears that due time, stamps the arrival time and raises the SMS unread
 * count. GetDeviceSMS lists arrived rows not yet delivered, each once. addReceivedShortMessage
 * inserts a message that has already arrived. A row with a non-null DueAt is still in transit and
 * is never listed. UpdateSmsOrder stores the query codes that operatorAnswer matches against.
 */
#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/actions/ActionClock.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"
#include "simulator/actions/ShortMessages.h"

#include <chrono>

namespace simulator {
namespace {

using nlohmann::json;

// The arrival stamp uses slashes in the date, unlike the dashes of the photo stamps.
std::string nowText() { return core::formatDate(core::wallNow(), "yyyy/MM/dd HH:mm:ss"); }

// What the operator answers to a query code.
std::string operatorAnswer(const json& device, const std::string& code) {
    // The sent code is matched against the watch's stored query codes, balance first, so if both
    // codes are equal the balance answer wins. The caller has already rejected empty content, so a
    // missing key never matches.
    if (code == net::jsonText(device, "SmsBalanceKey").value_or(""))
        return "Balance 23.50 yuan, valid until the end of the month.";
    if (code == net::jsonText(device, "SmsFlowKey").value_or(""))
        return "Data left this month: 512 MB of 1024 MB.";
    // Any other code is echoed back in the operator's refusal.
    return "Unknown command " + code + ". Send the query code of your plan.";
}

// "SaveDeviceSMS": the watch sends the code to the operator's number; the answer comes later.
json saveDeviceSMS(const ServiceCall& call, SimulatorStore& store) {
    const auto device = boundDevice(call, store);
    if (!device)
        return reply(2, "device_not_found");
    const std::string& phone = call.value("phone");
    const std::string& content = call.value("content");
    // A missing number or text answers Code 3 before anything is stored.
    if (phone.empty() || content.empty())
        return reply(3, "parameter_error");
    // For example, if kShortMessageAnswerSeconds were 30, the answer would fall due 30000 ms from
    // now. The number the code was sent to is stored as the sender of the answer, and CreateTime
    // is left empty until delivery stamps it.
    const long long due = nowMilliseconds() + kShortMessageAnswerSeconds * 1000LL;
    store.database().execute("INSERT INTO device_sms (DeviceID, Phone, SMS, DueAt) VALUES (?, ?, ?, ?)",
                             {call.value("deviceId"), phone, operatorAnswer(*device, content), due});
    return reply(1);
}

// "GetDeviceSMS": the messages that arrived since the last call, each delivered once.
json getDeviceSMS(const ServiceCall& call, SimulatorStore& store) {
    if (!boundDevice(call, store))
        return reply(2, "device_not_found");
    db::Connection& connection = store.database();
    const std::string& deviceId = call.value("deviceId");
    json list = json::array();
    // Rows still in transit have a non-null DueAt and are left out; only arrived, undelivered rows
    // are listed, oldest id first.
    const auto rows = connection
                          .query("SELECT Id, Phone, SMS, CreateTime FROM device_sms WHERE DeviceID = ? AND "
                                 "Delivered = 0 AND DueAt IS NULL ORDER BY Id",
                                 {deviceId})
                          .value_or(std::vector<db::Row>{});
    for (const db::Row& row : rows) {
        list.push_back({{"DeviceSMSID", row.column(0).value_or("")},
                        {"DeviceID", deviceId},
                        {"Type", "2"},
                        {"Phone", row.column(1).value_or("")},
                        {"SMS", row.column(2).value_or("")},
                        {"CreateTime", row.column(3).value_or("")}});
    }
    // Every arrived row of the watch is marked delivered, so the next call lists only messages
    // that arrive after this one.
    connection.execute("UPDATE device_sms SET Delivered = 1 WHERE DeviceID = ? AND DueAt IS NULL", {deviceId});
    countUnread(store, deviceId, &SimulatorStore::Unread::sms, 0);
    json answer = reply(1);
    answer["SMSList"] = std::move(list);
    return answer;
}

// "UpdateSmsOrder": the operator's number and the two query codes of the watch.
json updateSmsOrder(const ServiceCall& call, SimulatorStore& store) {
    // The number and both codes are replaced as sent, without checks; an empty code then matches
    // no query.
    auto device = boundDevice(call, store);
    if (!device)
        return reply(2, "device_not_found");
    (*device)["SmsNumber"] = call.value("smsNumber");
    (*device)["SmsBalanceKey"] = call.value("smsBalanceKey");
    (*device)["SmsFlowKey"] = call.value("smsFlowKey");
    store.saveDevice(*device);
    return reply(1);
}

} // namespace

void addReceivedShortMessage(SimulatorStore& store, const std::string& deviceId, const std::string& phone,
                             const std::string& text) {
    // The row has no DueAt, so the message counts as arrived at once and is counted as unread
    // immediately.
    store.database().execute("INSERT INTO device_sms (DeviceID, Phone, SMS, CreateTime) VALUES (?, ?, ?, ?)",
                             {deviceId, phone, text, nowText()});
    countUnread(store, deviceId, &SimulatorStore::Unread::sms, 1);
}

void deliverDueShortMessages(SimulatorStore& store, const std::string& loginId) {
    db::Connection& connection = store.database();
    for (const json& device : store.devicesOf(loginId)) {
        const std::string deviceId = net::jsonText(device, "DeviceID").value_or("");
        // Rows whose due time has passed; arrived rows have a NULL DueAt and do not match.
        const auto due = connection
                             .query("SELECT Id FROM device_sms WHERE DeviceID = ? AND DueAt <= ?",
                                    {deviceId, nowMilliseconds()})
                             .value_or(std::vector<db::Row>{});
        if (due.empty())
            continue;
        // Clearing DueAt moves the due rows into the arrived set that GetDeviceSMS lists, stamped
        // with this moment as their arrival time.
        connection.execute("UPDATE device_sms SET DueAt = NULL, CreateTime = ? WHERE DeviceID = ? AND DueAt <= ?",
                           {nowText(), deviceId, nowMilliseconds()});
        // The watch's SMS unread count is raised by the number of messages found due.
        countUnread(store, deviceId, &SimulatorStore::Unread::sms, static_cast<long long>(due.size()));
    }
}

void addShortMessageActions(ActionRegistry& registry) {
    registry.add({"GetDeviceSMS", {{"loginId", "deviceId"}}, true, &getDeviceSMS});
    registry.add({"SaveDeviceSMS", {{"loginId", "deviceId", "phone", "content"}}, true, &saveDeviceSMS});
    registry.add({"UpdateSmsOrder",
                  {{"loginId", "deviceId", "smsNumber", "smsBalanceKey", "smsFlowKey"}},
                  true,
                  &updateSmsOrder});
}

} // namespace simulator
