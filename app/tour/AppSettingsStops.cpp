// The application's settings and their screens, the feedback form and its list, the friend list.
#include "account/ChangePasswordViewController.h"
#include "app/tour/TourStops.h"
#include "messages/APPSetViewController.h"
#include "messages/FeedbackViewController.h"
#include "messages/HelpcontetViewController.h"
#include "messages/MessageNotiViewController.h"
#include "messages/MyFeedbackViewController.h"
#include "platform/core/Localization.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "settings/FriendListViewController.h"
#include "shell/RightViewController.h"

namespace {

// Every stop that needs the settings screen reopens it from the left menu under its own picture
// name, so several stops share this opening without their pictures colliding.
TourStep openSettings(const std::string& picture) {
    return stepTo<APPSetViewController>(picture,
                                        [](TourGuide& guide) { guide.chooseInLeftMenu("APP_setting"); });
}

// Returns an action instead of running it, capturing row by value; when run it requires the
// settings screen on top and selects that row in section 0, the Row enumerator's value serving as
// the row index.
TourAction selectSettingsRow(APPSetViewController::Row row) {
    return [row](TourGuide& guide) {
        guide.person().selectRow(*guide.require<APPSetViewController>()->tableView(), {0, row});
    };
}

// True only when the friend list is on top and holds at least one friend, so the first step waits
// for data and the next step's selection of row 0 has a row to hit.
bool friendsListed(TourGuide& guide) {
    const auto friends = guide.top<FriendListViewController>();
    return friends && !friends->friendArray().empty();
}

} // namespace

// Four stops: notifications switched and saved back to settings, three sub-screens visited with a
// back step between them, the cache cleared, and settings reached from the right menu.
std::vector<TourStop> appSettingsStops() {
    return {
        {"Application settings: notifications",
         {openSettings("app-settings"),
          stepTo<MessageNotiViewController>("notifications",
                                            selectSettingsRow(APPSetViewController::Notifications)),
          stepShown("notifications-switched",
                    [](TourGuide& guide) {
                        // Taps the on2 switch; the save step after it expects the edit_suc toast
                        // with the settings screen on top again.
                        guide.person().tap(*guide.require<MessageNotiViewController>()->on2());
                    }),
          stepSavedBackTo<APPSetViewController>(
              "notifications-saved",
              [](TourGuide& guide) {
                  guide.person().tap(*guide.require<MessageNotiViewController>()->save_Btn());
              },
              "edit_suc")}},
        {"Application settings: password, help and version",
         {openSettings("app-settings-for-password"),
          stepTo<ChangePasswordViewController>("change-password",
                                               selectSettingsRow(APPSetViewController::ChangePassword)),
          stepTo<APPSetViewController>("app-settings-again", [](TourGuide& guide) { guide.back(); }),
          stepTo<HelpcontetViewController>("help", selectSettingsRow(APPSetViewController::Help)),
          stepTo<APPSetViewController>("app-settings-after-help", [](TourGuide& guide) { guide.back(); }),
          {"version", selectSettingsRow(APPSetViewController::Version),
           [](TourGuide& guide) { return guide.person().alert() != nullptr; }, "the version's alert"}}},
        {"Application settings: the cache cleared",
         {openSettings("app-settings-for-cache"),
          stepShown("cache-asked", selectSettingsRow(APPSetViewController::ClearCache)),
          stepToToast(
              "cache-cleared", [](TourGuide& guide) { guide.tapKey("OK"); }, "cache_success")}},
        {"Application settings from the right menu",
         {stepTo<APPSetViewController>(
             "app-settings-right-menu",
             [](TourGuide& guide) { guide.useRightMenu(&RightViewController::showSettAction); })}},
    };
}

// Sends feedback, then opens the list of earlier feedback by tapping its title text; that step
// waits until the list holds at least one entry.
std::vector<TourStop> feedbackStops() {
    return {
        {"Feedback",
         {stepTo<FeedbackViewController>(
              "feedback", [](TourGuide& guide) { guide.useRightMenu(&RightViewController::showProblem); }),
          stepShown("feedback-typed",
                    [](TourGuide& guide) {
                        // The typed text comes from guide.freshText built on the given phrase, not
                        // from the literal itself.
                        guide.person().type(*guide.require<FeedbackViewController>()->textView(),
                                            guide.freshText("The map could show the school"));
                    }),
          stepToToast(
              "feedback-sent",
              [](TourGuide& guide) {
                  guide.person().tap(*guide.require<FeedbackViewController>()->sendButton());
              },
              "feedback_success"),
          {"my-feedback",
           [](TourGuide& guide) { guide.person().tap(FeedbackViewController::kMyFeedbackTitle); },
           [](TourGuide& guide) {
               const auto list = guide.top<MyFeedbackViewController>();
               return list && !list->conArray().empty();
           },
           "the earlier feedback listed"}}},
    };
}

// Opens the list through the showFriendList notification, opens the first friend's menu, then
// renames that friend through an alert with a text field.
std::vector<TourStop> friendListStops() {
    return {
        {"Friend list",
         {{"friends", [](TourGuide& guide) { guide.postRoute("showFriendList"); }, friendsListed,
           "the friends listed"},
          stepShown(
              "friend-menu",
              [](TourGuide& guide) {
                  guide.person().selectRow(*guide.require<FriendListViewController>()->tableView(), {0, 0});
              }),
          stepShown("friend-rename",
                    [](TourGuide& guide) {
                        // Action-sheet entry 0 is taken as renaming; an alert without a text field
                        // at index 0 throws a HarnessError before clear or type could dereference
                        // it.
                        guide.person().chooseInActionSheet(0);
                        ui::AlertView* dialog = guide.person().alert();
                        if (!dialog || !dialog->textFieldAtIndex(0))
                            throw ui::testing::HarnessError("renaming asks for no name");
                        // The field is cleared first, so the fresh name replaces the old one
                        // instead of being appended to it.
                        guide.person().clear(*dialog->textFieldAtIndex(0));
                        guide.person().type(*dialog->textFieldAtIndex(0), guide.freshText("Max"));
                    }),
          stepToToast("friend-renamed",
                      [](TourGuide& guide) { guide.person().answerAlert(core::localized("OK")); })}},
    };
}
