#pragma once

#include <optional>
#include <string>

namespace simulator {

class SimulatorStore;

// The photos the watches take on a "TakePhoto" command: each is taken kWatchPhotoSeconds later (the
// service's clock) where the watch then is, counted unread for its accounts at their next poll,
// listed once by "GetDevicePhoto" and served by the file server under kWatchPhotoFolder.
constexpr int kWatchPhotoSeconds = 8;
constexpr const char* kWatchPhotoFolder = "/Photo/";

void scheduleWatchPhoto(SimulatorStore& store, const std::string& deviceId);
// Takes the photos now due for the account's watches.
void takeDueWatchPhotos(SimulatorStore& store, const std::string& loginId);
// The picture of a photo's server path, while the photo exists.
std::optional<std::string> watchPhotoPicture(SimulatorStore& store, const std::string& path);

} // namespace simulator
