// Signing in and out, and adding the watch the camera sees.
#include "account/BabySelectViewController.h"
#include "account/EditHeadAndNameViewController.h"
#include "account/LoginViewController.h"
#include "app/tour/TourStops.h"
#include "messages/APPSetViewController.h"
#include "platform/core/UserSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"

namespace {

// Throws when the sign-in screen is not on top, so each sign-in step fails with that reason
// instead of using a null screen.
std::shared_ptr<LoginViewController> signInScreen(TourGuide& guide) {
    const auto login = guide.top<LoginViewController>();
    if (!login)
        throw ui::testing::HarnessError("the sign-in screen is not on top");
    return login;
}

// The stop's closing false means it is not begun from the home screen; it runs where the sign-in
// screen is already on top.
TourStop signingIn(const std::string& screen, const std::string& account, const std::string& password) {
    return {screen,
            {stepShown("sign-in",
                       [account, password](TourGuide& guide) {
                           const auto login = signInScreen(guide);
                           ui::testing::Person& person = guide.person();
                           // Each field is cleared first so the typed account and password replace
                           // anything left in it.
                           person.clear(*login->userTextfield());
                           person.type(*login->userTextfield(), account);
                           person.clear(*login->passwordTextField());
                           person.type(*login->passwordTextField(), password);
                       }),
             stepTo<SideslipViewController>(
                 "home", [](TourGuide& guide) { guide.person().tap(*signInScreen(guide)->loginBtn()); }, 15)},
            false};
}

} // namespace

// Signs in, then opens the left menu; the menu step waits on leftMenuShown.
std::vector<TourStop> signingInStops(const std::string& account, const std::string& password) {
    return {
        signingIn("Sign-in and home screen", account, password),
        {"Left menu",
         {{"left-menu", [](TourGuide& guide) { guide.openLeftMenu(); },
           [](TourGuide& guide) { return guide.leftMenuShown(); }, "the menu open on the current watch"}}},
    };
}

std::vector<TourStop> addingTheWatchTheCameraSeesStops(const std::string& bindNumber) {
    return {
        {"Adding a watch: scanner and relation",
         {stepTo<EditHeadAndNameViewController>("relation",
                                                [](TourGuide& guide) {
                                                    // The left menu's add-watch entry is found by its
                                                    // image name and tapped, which opens the relation
                                                    // screen.
                                                    guide.openLeftMenu();
                                                    guide.person().tap(
                                                        *guide.person().findImage("left_add_watch"));
                                                }),
          {"watch-bound", [](TourGuide& guide) { guide.person().tap("下一步"); },
           [bindNumber](TourGuide& guide) {
               // Both conditions must hold: home on top and a stored record for bindNumber.
               // Returning home before the store is updated still waits.
               return guide.onTop<SideslipViewController>() &&
                      !DataManager::shareInstance().isSelect(bindNumber).empty();
           },
           "the home screen with the watch stored"}}},
    };
}

std::vector<TourStop> choosingTheWatchStops(const std::string& babyName, const std::string& bindNumber) {
    return {
        {"Watch selection",
         {stepTo<BabySelectViewController>("watch-list",
                                           [](TourGuide& guide) {
                                               guide.openLeftMenu();
                                               guide.person().tap(
                                                   *guide.person().findImage("left_switch_watch"));
                                           }),
          {"watch-chosen", [babyName](TourGuide& guide) { guide.person().tap(babyName); },
           [bindNumber](TourGuide& guide) {
               // The watch is tapped by its shown name. The step counts as done only when home is
               // on top and the saved binnumber equals bindNumber.
               return guide.onTop<SideslipViewController>() &&
                      core::UserSettings::shared().string("binnumber") == bindNumber;
           },
           "the home screen of the chosen watch"}}},
    };
}

// Signing out goes through the app settings' logout button, whose question the OK key answers,
// back to the sign-in screen. signingIn then signs in there again without going home first.
std::vector<TourStop> signingOutAndInStops(const std::string& account, const std::string& password) {
    return {
        {"Signing out",
         {stepTo<APPSetViewController>("settings-for-sign-out",
                                       [](TourGuide& guide) { guide.chooseInLeftMenu("APP_setting"); }),
          stepShown("sign-out-asked",
                    [](TourGuide& guide) {
                        guide.person().tap(*guide.top<APPSetViewController>()->logoutButton());
                    }),
          stepTo<LoginViewController>("signed-out", [](TourGuide& guide) { guide.tapKey("OK"); })}},
        signingIn("Signing in again", account, password),
    };
}
