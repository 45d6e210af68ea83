/*
 * Keeps chat messages between a watch and its accounts in the store's database. add writes the
 * body as hex into chat_file under a new path and queues the same entry in the Chat pending table
 * for each account of the watch. take hands out an account's queued entries and clears its unread
 * voice count, and file reads a body back by path. isAmrFile walks frame headers to tell whether
 * bytes form a complete AMR file.
 */
#include "simulator/ChatMessages.h"

#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/core/Text.h"
#include "platform/net/Json.h"
#include "simulator/PendingEntries.h"
#include "simulator/actions/ActionClock.h"

#include <array>

namespace simulator {

namespace {

using nlohmann::json;

// Treats a failed query as no rows, so callers only test for emptiness.
std::vector<db::Row> rowsOf(std::optional<std::vector<db::Row>> rows) {
    return rows ? std::move(*rows) : std::vector<db::Row>{};
}

} // namespace

ChatMessages::ChatMessages(SimulatorStore& store) : store_(store) {}

bool ChatMessages::isAmrFile(const std::string& bytes) {
    static constexpr std::string_view kHeader = "#!AMR\n";
    static constexpr std::array<std::size_t, 16> kPayload = {12, 13, 15, 17, 19, 20, 26, 31,
                                                             5,  6,  5,  5,  0,  0,  0,  0};
    if (!bytes.starts_with(kHeader))
        return false;
    std::size_t at = kHeader.size();
    std::size_t frames = 0;
    while (at < bytes.size()) {
        // Bits 3 to 6 of a frame's first byte pick the table entry, which is the number of bytes
        // following that first byte.
        const auto type = (static_cast<unsigned char>(bytes[at]) >> 3) & 0x0F;
        at += 1 + kPayload[type];
        ++frames;
    }
    // A last frame longer than the bytes left pushes at past the end and fails the test; a bare
    // header has no frames and fails too.
    return frames > 0 && at == bytes.size();
}

std::optional<json> ChatMessages::add(const std::string& deviceId, const std::string& senderLoginId,
                                      Kind kind, const std::string& body, long long length) {
    if (!store_.device(deviceId))
        return std::nullopt;
    std::string objectId = deviceId;
    if (!senderLoginId.empty()) {
        const auto sender = store_.account(senderLoginId);
        if (!sender)
            return std::nullopt;
        objectId = net::jsonText(sender->record, "UserId").value_or(senderLoginId);
    }
    auto& database = store_.database();
    const auto rows = rowsOf(database.query("SELECT COUNT(*) FROM chat_file"));
    // The id follows the number of stored files: with 4 stored, the next is 5, id "9005", path
    // "<watch>/9005.amr" for a voice.
    const long long number = (rows.empty() ? 0 : core::leadingInteger(rows[0].column(0).value_or("0"))) + 1;
    const std::string id = std::to_string(9000 + number);
    const std::string path = deviceId + "/" + id + (kind == Kind::Voice ? ".amr" : ".txt");
    const std::string now = core::formatDate(core::wallNow(), "yyyy/MM/dd HH:mm:ss");
    const json entry = {{"DeviceVoiceId", id},
                        {"DeviceID", deviceId},
                        {"State", "1"},
                        {"Type", senderLoginId.empty() ? "1" : "3"},
                        {"ObjectId", objectId},
                        {"Mark", "0"},
                        {"Path", path},
                        {"Length", std::to_string(length)},
                        {"MsgType", kind == Kind::Voice ? "0" : "1"},
                        {"CreateTime", now},
                        {"UpdateTime", now}};
    database.execute("INSERT INTO chat_file (Path, Hex) VALUES (?, ?)", {path, core::hexText(body)});
    // Every account of the watch gets the entry, the sender included; only the others get one more
    // unread voice.
    for (const std::string& loginId : store_.accountsOf(deviceId)) {
        addPendingEntry(store_, PendingTable::Chat, loginId, deviceId, entry);
        if (loginId != senderLoginId)
            countAccountUnread(store_, loginId, deviceId, &SimulatorStore::Unread::voice, 1);
    }
    return entry;
}

json ChatMessages::take(const std::string& loginId, const std::string& deviceId) {
    json list = takePendingEntries(store_, PendingTable::Chat, loginId, deviceId);
    countAccountUnread(store_, loginId, deviceId, &SimulatorStore::Unread::voice, 0);
    return list;
}

std::optional<std::string> ChatMessages::file(const std::string& serverPath) {
    const auto rows =
        rowsOf(store_.database().query("SELECT Hex FROM chat_file WHERE Path = ?", {serverPath}));
    if (rows.empty())
        return std::nullopt;
    return core::bytesFromHex(rows[0].column(0).value_or(""));
}

} // namespace simulator
