/*
 * Resolves a screen's watch argument against the store once, when the screen is made. It then
 * reads the watch's rows by the bind number it settled on, and leaves sending and
 * release-following to WatchRelease. holderList gathers, without duplicates, every screen class
 * whose template constructor is used.
 */
#include "screenkit/ScreenWatch.h"

#include "service/ServiceRequest.h"
#include "store/DataManager.h"

#include <algorithm>

namespace {

// Filled while the program starts, one entry a class of screen; never destroyed.
std::vector<std::type_index>& holderList() {
    // The list is allocated and never freed, so registrations made during static initialisation
    // find it ready and it is never destroyed before them.
    static auto* const holders = new std::vector<std::type_index>();
    return *holders;
}

template <typename Row>
std::optional<Row> first(std::vector<Row> rows) {
    if (rows.empty())
        return std::nullopt;
    return std::move(rows.front());
}

} // namespace

ScreenWatch::ScreenWatch(WatchArgument argument) : argument_(std::move(argument)) {
    DataManager& store = DataManager::shareInstance();
    // When a bind number is given it is the only key looked up; the DeviceID finds the watch only
    // when no bind number is given.
    const auto stored = argument_.bindNumber ? first(store.isSelect(argument_.bindNumber))
                                             : first(store.isSelectFaWithDevice(argument_.deviceId));
    if (!stored)
        return;
    // Both keys now come from the same stored row, so any DeviceID the opener passed alongside a
    // bind number is replaced.
    argument_.bindNumber = stored->BindNumber;
    argument_.deviceId = stored->DeviceID;
}

std::optional<DeviceModel> ScreenWatch::record() const {
    return first(DataManager::shareInstance().isSelect(argument_.bindNumber));
}

std::optional<DeviceSetModel> ScreenWatch::settings() const {
    return first(DataManager::shareInstance().isSelectDeviceSetTable(argument_.bindNumber));
}

std::vector<ContactModel> ScreenWatch::contacts() const {
    return DataManager::shareInstance().isSelectContactTable(argument_.bindNumber);
}

void ScreenWatch::send(const ServiceRequest& request, std::shared_ptr<WebServiceProtocol> delegate,
                       std::int64_t tag) const {
    release_.send(request, std::move(delegate), tag);
}

void ScreenWatch::follow(ui::ViewController& screen, std::function<void()> stop) {
    release_.follow(screen, argument_.deviceId.value_or(""), std::move(stop));
}

std::vector<std::type_index> ScreenWatch::holders() {
    return holderList();
}

bool ScreenWatch::registerHolder(std::type_index holder) {
    std::vector<std::type_index>& holders = holderList();
    if (std::find(holders.begin(), holders.end(), holder) == holders.end())
        holders.push_back(holder);
    // Always true: the value exists only so that kHolds' initialiser performs the registration.
    return true;
}
