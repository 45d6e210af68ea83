#pragma once

#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/testing/Person.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class AppDelegate;
class RightViewController;
class SideslipViewController;

// What every stop of the tour needs of the running application: the person who uses its window on
// the clock as it runs, the screen on top, the ways a parent opens screens (the home screen's
// buttons, the left menu's rows, the right menu's actions) and the toasts shown since a step began.
// Main thread only.
class TourGuide {
public:
    explicit TourGuide(std::shared_ptr<AppDelegate> app);

    ui::testing::Person& person() { return person_; }
    // No screen transition and no animation under way: what a person waits for before the next touch.
    static bool settled();
    const std::shared_ptr<ui::NavigationController>& navigation() const;

    // The screen on top of the navigation, when it is of that kind.
    template <class Screen> std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(navigation()->topViewController());
    }
    template <class Screen> bool onTop() const { return top<Screen>() != nullptr; }
    // The same, for a step that acts on it: failing when it is not there.
    template <class Screen> std::shared_ptr<Screen> require() const {
        auto screen = top<Screen>();
        if (!screen)
            throw ui::testing::HarnessError("the screen to act on is not on top");
        return screen;
    }
    // The table's row scrolled into view and its cell, failing when it has none of that kind.
    template <class Cell> std::shared_ptr<Cell> cellAt(ui::TableView& table, const ui::IndexPath& row) {
        table.scrollToRowAtIndexPath(row);
        person_.runPending();
        auto cell = std::dynamic_pointer_cast<Cell>(table.cellForRowAtIndexPath(row));
        if (!cell)
            throw ui::testing::HarnessError("the table shows no such row");
        return cell;
    }
    // The home screen's container, when it is on top and neither menu covers it.
    bool atHome() const;
    std::shared_ptr<SideslipViewController> container() const;

    // The home screen's button that shows the picture.
    void tapHomeButton(const std::string& imageName);
    // The left menu opened by the home screen's menu button, when it is not open yet, once it shows
    // the current watch.
    void openLeftMenu();
    bool leftMenuOpen() const;
    // Open, and showing the current watch: the half second after a change of watch has passed.
    bool leftMenuShown() const;
    // The left menu's row with the text of the key, tapped.
    void chooseInLeftMenu(const std::string& labelKey);
    // The right menu is built but never shown: its actions are what its buttons would do.
    void useRightMenu(void (RightViewController::*action)());
    // A screen that nothing a parent taps opens: its route's notification posted as a screen would.
    void postRoute(const std::string& notification);
    // The localised title or text of the key, tapped.
    void tapKey(const std::string& key);
    // The pushed screen's back button.
    void back();
    // Back to the home screen from wherever the tour stands: alerts and sheets answered with their
    // cancel button, presented screens and pushed screens left by their back buttons, the menu
    // closed. False when the home screen is not reached so.
    bool returnHome();

    // The start of a step: what it shows from now on is what the step brought.
    void beginStep();
    std::size_t toastsSinceStep() const;
    bool toastSinceStep(const std::string& key) const;
    // The texts the steps type: one the screens have not seen before in this run.
    std::string freshText(const std::string& stem);
    // The fresh texts typed so far: the person's own words, in whatever language they are.
    const std::vector<std::string>& typedTexts() const { return typed_; }

private:
    std::shared_ptr<AppDelegate> app_;
    ui::testing::Person person_;
    std::size_t toastsAtStep_ = 0;
    int texts_ = 0;
    std::vector<std::string> typed_;
};
