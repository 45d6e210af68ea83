/*
 * Holds the fixed table of notifications that push a screen, each with its screen maker and title
 * keys, and finds entries by notification name. route<Screen> builds each maker. Screens that can
 * be built from a WatchArgument get one made from the saved bind number; all other screens are
 * default-built. makeTitled reads the user settings at each call, so every push uses the watch and
 * the family current at that moment.
 */
#include "shell/ScreenRoutes.h"

#include "platform/core/Localization.h"
#include "platform/core/UserSettings.h"
#include "account/AboutWatchViewController.h"
#include "account/BabyListViewController.h"
#include "account/BabySelectViewController.h"
#include "location/HistoryViewController.h"
#include "settings/WatchSetViewController.h"
#include "settings/BookViewController.h"
#include "settings/FriendListViewController.h"
#include "settings/HealthViewController.h"
#include "location/ElectronicViewController.h"
#include "location/SchoolGuardianViewController.h"
#include "messages/AudioViewController.h"
#include "messages/APPSetViewController.h"
#include "messages/FeedbackViewController.h"
#include "messages/PhotoViewController.h"
#include "messages/WatchPhoneViewController.h"
#include "messages/MessageRecordViewController.h"

#include <type_traits>

namespace {

template <typename Screen>
ScreenRoute route(std::string notification, std::string titleKey,
                  std::optional<std::string> k4TitleKey = std::nullopt) {
    return {std::move(notification), std::move(titleKey), std::move(k4TitleKey),
            [](WatchArgument watch) -> std::shared_ptr<ui::ViewController> {
                // The branch is chosen at compile time, so a screen with no WatchArgument
                // constructor still fits in the table.
                if constexpr (std::is_constructible_v<Screen, WatchArgument>)
                    return std::make_shared<Screen>(std::move(watch));
                else
                    return std::make_shared<Screen>();
            }};
}

} // namespace

std::shared_ptr<ui::ViewController> ScreenRoute::makeTitled() const {
    // The bind number is read from the settings on every call, not when the table is built.
    std::shared_ptr<ui::ViewController> screen =
        make(WatchArgument::withBindNumber(core::UserSettings::shared().string("binnumber")));
    // Only deviceModelType 1 selects the K4 key, and only for routes that have one. For example,
    // type 1 with showBook still gets mail_list.
    const bool k4 = core::UserSettings::shared().integer("deviceModelType") == 1;
    screen->setTitle(core::localized(k4 && k4TitleKey ? *k4TitleKey : titleKey));
    return screen;
}

const std::vector<ScreenRoute>& ScreenRoutes::pushed() {
    // A function-local static, built once on first use. Its elements never move afterwards, so the
    // pointers that find returns stay valid for the life of the process.
    static const std::vector<ScreenRoute> routes{
        route<BabyListViewController>("showBabyList", "babyinfo"),
        route<WatchSetViewController>("showWatchSet", "watch_setting", "watch_setting_k4"),
        route<HealthViewController>("showHealthManagement", "health_management"),
        route<AboutWatchViewController>("showAboutWatch", "about_watch", "about_watch_k4"),
        route<BookViewController>("showBook", "mail_list"),
        route<FriendListViewController>("showFriendList", "Watch_FriendList"),
        route<WatchPhoneViewController>("showWatchPhone", "watch_fare", "watch_fare_k4"),
        route<ElectronicViewController>("showWeiLan", "fence"),
        route<HistoryViewController>("showHistory", "history_track"),
        route<PhotoViewController>("showPhotoView", "watch_album", "watch_album_k4"),
        route<APPSetViewController>("showSet", "setting"),
        route<BabySelectViewController>("selectBaby", "select_watch", "select_watch_k4"),
        route<MessageRecordViewController>("showMessageRecord", "msg_record"),
        route<FeedbackViewController>("showProblem", "problem_feedback"),
        route<AudioViewController>("showAudio", "chat"),
        route<SchoolGuardianViewController>("showSchool", "school_defend"),
    };
    return routes;
}

// A linear scan in table order returns the first route with that name; an unknown name gives
// nullptr.
const ScreenRoute* ScreenRoutes::find(const std::string& notification) {
    for (const ScreenRoute& candidate : pushed()) {
        if (candidate.notification == notification)
            return &candidate;
    }
    return nullptr;
}
