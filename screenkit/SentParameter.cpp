/*
 * Reads back what a finished request sent: the value of the first parameter with the key, and the
 * bind number of the first stored watch whose DeviceID the request sent.
 */
#include "screenkit/SentParameter.h"

#include "service/WebService.h"
#include "store/DataManager.h"

std::optional<std::string> sentParameter(const WebService& request, std::string_view key) {
    for (const WebServiceParameter& parameter : request.webServiceParameter()) {
        if (parameter.key() == key)
            return parameter.value();
    }
    return std::nullopt;
}

std::optional<std::string> sentBindNumber(const WebService& request) {
    const auto deviceId = sentParameter(request, "deviceId");
    if (!deviceId)
        return std::nullopt;
    const std::vector<DeviceModel> watches = DataManager::shareInstance().isSelectFaWithDevice(deviceId);
    return watches.empty() ? std::nullopt : watches.front().BindNumber;
}
