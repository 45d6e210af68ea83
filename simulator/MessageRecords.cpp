#include "simulator/MessageRecords.h"

#include "platform/core/Clock.h"
#include "platform/core/Dates.h"

namespace simulator {

using nlohmann::json;

MessageRecords::MessageRecords(SimulatorStore& store) : store_(store) {}

std::optional<json> MessageRecords::add(const std::string& deviceId, int type, const std::string& content,
                                        const std::string& message) {
    if (!store_.device(deviceId))
        return std::nullopt;
    const json entry = {{"Type", std::to_string(type)},
                        {"DeviceID", deviceId},
                        {"Content", content},
                        {"Message", message},
                        {"CreateTime", core::formatDate(core::wallNow(), "yyyy/MM/dd HH:mm:ss")}};
    auto& database = store_.database();
    for (const std::string& loginId : store_.accountsOf(deviceId)) {
        database.execute("INSERT INTO message_pending (LoginId, DeviceID, Record) VALUES (?, ?, ?)",
                         {loginId, deviceId, entry.dump()});
        for (auto counts : store_.unread(loginId)) {
            if (counts.deviceId != deviceId)
                continue;
            ++counts.message;
            store_.setUnread(loginId, counts);
        }
    }
    return entry;
}

json MessageRecords::take(const std::string& loginId, const std::string& deviceId) {
    auto& database = store_.database();
    json list = json::array();
    const auto rows =
        database.query("SELECT Record FROM message_pending WHERE LoginId = ? AND DeviceID = ? ORDER BY Id",
                       {loginId, deviceId});
    for (const auto& row : rows.value_or(std::vector<db::Row>{}))
        list.push_back(json::parse(row.column(0).value_or("{}"), nullptr, false));
    database.execute("DELETE FROM message_pending WHERE LoginId = ? AND DeviceID = ?", {loginId, deviceId});
    for (auto counts : store_.unread(loginId)) {
        if (counts.deviceId != deviceId)
            continue;
        counts.message = 0;
        store_.setUnread(loginId, counts);
    }
    return list;
}

} // namespace simulator
