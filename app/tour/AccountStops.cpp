// The child's profile and the watch's information, from the left menu.
#include "account/AboutWatchViewController.h"
#include "account/BabyListViewController.h"
#include "app/tour/TourStops.h"
#include "platform/ui/Button.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "shell/SideslipViewController.h"
#include "widgets/PickerSheetView.h"

namespace {

// The profile's rows of gender, birthday and grade: the second section's.
constexpr int kChoicesSection = 2;
// The gender row is the first row of that section, so the index path {kChoicesSection, kGenderRow}
// is what the profile-gender-sheet step selects to open the picker sheet.
constexpr int kGenderRow = 0;

// Looks the profile up as the top screen on every call instead of keeping it, and throws a
// HarnessError when another screen is on top, so a step that ends elsewhere fails with that
// message instead of dereferencing null.
std::shared_ptr<BabyListViewController> profile(TourGuide& guide) {
    const auto screen = guide.top<BabyListViewController>();
    if (!screen)
        throw ui::testing::HarnessError("the child's profile is not on top");
    return screen;
}

} // namespace

// One stop whose steps run in order: open the profile from the left menu, select the gender row,
// pick and confirm a value, then save and expect the side-menu container back with the save_suc
// toast key.
std::vector<TourStop> childProfileStops() {
    return {
        {"Child's profile",
         {stepTo<BabyListViewController>("profile",
                                         [](TourGuide& guide) { guide.chooseInLeftMenu("babyinfo"); }),
          {"profile-gender-sheet",
           [](TourGuide& guide) {
               guide.person().selectRow(*profile(guide)->tableView(), {kChoicesSection, kGenderRow});
           },
           [](TourGuide& guide) {
               const auto sheet = profile(guide)->pickerSheet();
               // The step is reached only once the sheet exists and its picker is visible in the
               // tree; if either is missing, the check stays false.
               return sheet && sheet->pickerView()->isVisibleInTree();
           },
           "the gender sheet"},
          stepShown("profile-gender-chosen",
                    [](TourGuide& guide) {
                        // Picks the picker's second row (index 1) and confirms with the ui_done
                        // key before the save step runs.
                        guide.person().pickRow(*profile(guide)->pickerSheet()->pickerView(), 1);
                        guide.tapKey("ui_done");
                    }),
          stepSavedBackTo<SideslipViewController>(
              "profile-saved", [](TourGuide& guide) { guide.tapKey("save"); }, "save_suc")}},
    };
}

// With releaseIt false the stop only opens the screen; with true it also taps remove, answers OK
// and expects the unbundling_success toast, appended after the opening step so they run in that
// order.
std::vector<TourStop> aboutTheWatchStops(bool releaseIt) {
    TourStop stop{"About the watch", {stepTo<AboutWatchViewController>("about-watch", [](TourGuide& guide) {
                      guide.chooseInLeftMenu("about_watch");
                  })}};
    if (releaseIt) {
        stop.steps.push_back(stepShown("about-release-asked", [](TourGuide& guide) {
            guide.person().tap(*guide.top<AboutWatchViewController>()->removeButton());
        }));
        stop.steps.push_back(stepToToast(
            "about-released", [](TourGuide& guide) { guide.tapKey("OK"); }, "unbundling_success"));
    }
    return {stop};
}
