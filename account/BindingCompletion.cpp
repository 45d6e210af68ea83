#include "account/BindingCompletion.h"

#include "account/WatchListImport.h"
#include "platform/core/UserSettings.h"
#include "platform/net/Json.h"
#include "platform/ui/NavigationController.h"
#include "screenkit/CloseOnTop.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

void BindingCompletion::storeWatchList(const nlohmann::json& reply, CurrentWatch rule) {
    const std::vector<nlohmann::json> entries = WatchListImport::deviceEntries(reply);
    if (entries.empty())
        return; // the service lists at least the watch just bound: an empty list keeps what is stored
    DataManager& manager = DataManager::shareInstance();
    core::UserSettings& defaults = core::UserSettings::shared();
    const std::string kept = defaults.string("binnumber").value_or("");
    const bool keptIsListed =
        std::any_of(entries.begin(), entries.end(), [&kept](const nlohmann::json& entry) {
            return net::jsonText(entry, "BindNumber").value_or("") == kept;
        });
    // A kept watch that is not listed (another account's, left on the phone) would leave the home
    // screen without a watch: the first listed one is taken instead, as the sign-in does.
    const bool choose = rule == CurrentWatch::FirstListed || kept.empty() || !keptIsListed;
    if (choose)
        defaults.set("binnumber", net::jsonText(entries.front(), "BindNumber").value_or(""));
    WatchListImport::replaceWatchList(manager, entries, false);
}

void BindingCompletion::leaveForRootContainer(ui::ViewController& screen, CloseOnTop& closing) {
    leaveForRootContainer(screen, closing, core::UserSettings::shared().integer("resignType"));
}

void BindingCompletion::leaveForRootContainer(ui::ViewController& screen, CloseOnTop& closing,
                                              long long resignType) {
    switch (resignType) {
    case 0:
        closing.close(screen, [](ui::NavigationController& navigation) {
            navigation.popToFirst<SideslipViewController>(true);
        });
        break;
    case 1:
        closing.close(screen, [](ui::NavigationController& navigation) {
            navigation.pushViewController(SideslipViewController::makeSignedIn(), true);
        });
        break;
    default:
        break;
    }
}
