/*
 * Builds two rows: the shared heart rate, or kDefaultHeartRate when it is empty, with its unit,
 * and a fixed localized result row.
 */
#include "settings/heartViewController.h"

#include "platform/core/Localization.h"
#include "settings/HealthState.h"

std::vector<std::pair<std::string, std::string>> heartViewController::rowTexts() {
    const std::string& rate = HealthState::shared().healthHeartRate;
    return {{core::localized("watch_heart_num"), (rate.empty() ? std::string(kDefaultHeartRate) : rate) +
                                                     " " + core::localized("watch_heart_mon")},
            {core::localized("结果："), core::localized("正常")}};
}
