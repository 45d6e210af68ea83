/*
 * Simulates photos a watch takes on request. scheduleWatchPhoto inserts a device_photo row with a
 * due time. takeDueWatchPhotos, run from the notification poll, turns due rows into taken photos
 * stamped with the watch's current position and raises the photo unread count. GetDevicePhoto
 * lists taken rows not yet delivered and marks them delivered. A row's DueAt is non-null while the
 * photo is pending and null once it is taken. Only taken rows are listed or served as a picture
 * through the path that photoPath builds and watchPhotoPicture parses back.
 */
#include "platform/core/Clock.h"
#include "platform/core/Dates.h"
#include "platform/core/Text.h"
#include "platform/net/Json.h"
#include "simulator/ActionRegistry.h"
#include "simulator/actions/ActionClock.h"
#include "simulator/JpegPicture.h"
#include "simulator/actions/ActionFamilies.h"
#include "simulator/actions/BoundDevice.h"
#include "simulator/actions/Replies.h"
#include "simulator/actions/WatchPhotos.h"

#include <chrono>

namespace simulator {
namespace {

using nlohmann::json;

std::string nowText() { return core::formatDate(core::wallNow(), "yyyy-MM-dd HH:mm:ss"); }

// The path is the photo folder, then the row id, then ".jpg"; watchPhotoPicture reads the id back
// out of exactly this form.
std::string photoPath(const std::string& id) { return std::string(kWatchPhotoFolder) + id + ".jpg"; }

// "GetDevicePhoto": the photos taken since the last call, each listed once.
json getDevicePhoto(const ServiceCall& call, SimulatorStore& store) {
    if (!boundDevice(call, store))
        return reply(2, "device_not_found");
    db::Connection& connection = store.database();
    const std::string& deviceId = call.value("deviceId");
    json list = json::array();
    // DueAt IS NULL excludes photos still pending, so a scheduled photo appears here only after
    // takeDueWatchPhotos has stamped it.
    const auto rows = connection
                          .query("SELECT Id, Latitude, Longitude, CreateTime FROM device_photo WHERE DeviceID = ? AND "
                                 "Delivered = 0 AND DueAt IS NULL ORDER BY Id",
                                 {deviceId})
                          .value_or(std::vector<db::Row>{});
    for (const db::Row& row : rows) {
        const std::string id = row.column(0).value_or("");
        // The taken time serves as the device time, the creation time and the update time alike.
        const std::string time = row.column(3).value_or("");
        list.push_back({{"DevicePhotoId", id},
                        {"DeviceID", deviceId},
                        {"Source", "watch"},
                        {"DeviceTime", time},
                        {"Latitude", row.column(1).value_or("")},
                        {"Longitude", row.column(2).value_or("")},
                        {"Mark", ""},
                        {"Path", photoPath(id)},
                        {"Length", "0"},
                        {"CreateTime", time},
                        {"UpdateTime", time}});
    }
    // Every taken row of the watch is marked delivered, so the next call lists only photos taken
    // after this one.
    connection.execute("UPDATE device_photo SET Delivered = 1 WHERE DeviceID = ? AND DueAt IS NULL", {deviceId});
    countUnread(store, deviceId, &SimulatorStore::Unread::photo, 0);
    json answer = reply(1);
    answer["List"] = std::move(list);
    return answer;
}

// "DeleteDevicePhoto": one photo of a bound watch, by its id.
json deleteDevicePhoto(const ServiceCall& call, SimulatorStore& store) {
    if (!boundDevice(call, store))
        return reply(2, "device_not_found");
    db::Connection& connection = store.database();
    connection.execute("DELETE FROM device_photo WHERE Id = ? AND DeviceID = ?",
                       {call.value("DevicePhotoId"), call.value("deviceId")});
    // changes() counts the rows this delete removed. It is zero when the id is unknown or belongs
    // to another watch, which answers Code 3.
    return connection.changes() > 0 ? reply(1) : reply(3, "delete_fail");
}

} // namespace

void scheduleWatchPhoto(SimulatorStore& store, const std::string& deviceId) {
    // The due time is in milliseconds; for example, if kWatchPhotoSeconds were 5, the photo would
    // fall due 5000 ms after now.
    store.database().execute("INSERT INTO device_photo (DeviceID, DueAt) VALUES (?, ?)",
                             {deviceId, nowMilliseconds() + kWatchPhotoSeconds * 1000LL});
}

void takeDueWatchPhotos(SimulatorStore& store, const std::string& loginId) {
    db::Connection& connection = store.database();
    const long long now = nowMilliseconds();
    for (const json& device : store.devicesOf(loginId)) {
        const std::string deviceId = net::jsonText(device, "DeviceID").value_or("");
        // Rows already taken have a NULL DueAt, and the SQL comparison is not true for NULL, so
        // only pending rows that are now due match.
        const auto due = connection.query("SELECT Id FROM device_photo WHERE DeviceID = ? AND DueAt <= ?", {deviceId, now})
                             .value_or(std::vector<db::Row>{});
        if (due.empty())
            continue;
        // Where the watch is when it takes the photo.
        const json state = device.value("DeviceState", json::object());
        // The update uses the same now value as the select, so the rows stamped are the ones just
        // counted. Missing coordinates are stored as empty text.
        connection.execute("UPDATE device_photo SET DueAt = NULL, CreateTime = ?, Latitude = ?, Longitude = ? WHERE "
                           "DeviceID = ? AND DueAt <= ?",
                           {nowText(), net::jsonText(state, "Latitude").value_or(""),
                            net::jsonText(state, "Longitude").value_or(""), deviceId, now});
        // The watch's photo unread count is raised by the number of photos taken in this pass.
        countUnread(store, deviceId, &SimulatorStore::Unread::photo, static_cast<long long>(due.size()));
    }
}

std::optional<std::string> watchPhotoPicture(SimulatorStore& store, const std::string& path) {
    if (!path.starts_with(kWatchPhotoFolder) || !path.ends_with(".jpg"))
        return std::nullopt;
    // The id is the text between the folder and the 4-character ".jpg"; for example, folder +
    // "42.jpg" gives "42".
    const std::string id = path.substr(std::string_view(kWatchPhotoFolder).size(),
                                       path.size() - std::string_view(kWatchPhotoFolder).size() - 4);
    // Requiring digits only rejects an empty or non-numeric id before any query, and lets
    // leadingInteger read the whole id.
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const auto rows =
        store.database().query("SELECT Id FROM device_photo WHERE Id = ? AND DueAt IS NULL", {id});
    if (!rows || rows->empty())
        return std::nullopt;
    // The picture is a generated 320 by 240 JPEG, with the id's numeric value as its third
    // argument.
    return jpegPicture(320, 240, static_cast<std::uint32_t>(core::leadingInteger(id)));
}

void addPhotoActions(ActionRegistry& registry) {
    registry.add({"GetDevicePhoto", {{"loginId", "deviceId"}}, true, &getDevicePhoto});
    registry.add({"DeleteDevicePhoto", {{"loginId", "deviceId", "DevicePhotoId"}}, true, &deleteDevicePhoto});
}

} // namespace simulator
