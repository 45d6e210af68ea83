/*
 * Builds a push payload: an APNs-style aps object holding alert and badge, and Content as the
 * array [type, deviceId, detail].
 */
#include "simulator/PushPayload.h"

namespace simulator {

nlohmann::json PushPayload::make(int type, const std::string& deviceId, const std::string& detail,
                                 const std::string& alert, long long badge) {
    return {{"aps", {{"alert", alert}, {"badge", badge}}}, {"Content", {type, deviceId, detail}}};
}

} // namespace simulator
