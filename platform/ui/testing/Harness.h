#pragma once

#include "platform/core/ManualClock.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Types.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ui {
class AlertView;
class CollectionView;
class CollectionViewCell;
class DatePicker;
class NavigationController;
class PickerView;
class ScrollView;
class Slider;
class TableView;
class TextField;
class TextView;
class View;
class ViewController;
class Window;
namespace kit {
class ActionSheet;
}
} // namespace ui

namespace ui::testing {

// A step a test asked for that a person could not do (no such view, a view covered by another).
class HarnessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct HarnessOptions {
    Size screenSize{320, 568};
    double screenScale = 2.0;
    std::string systemVersion = "9.0";
    // A fresh application home in a temporary folder (settings and configuration reloaded from it).
    bool temporaryHome = true;
};

// The way screen tests drive screens, as a person would: a key window of the screen's size, a
// manual clock (virtual time), the platform version; finding views by what they show, tapping,
// typing, choosing rows, answering alerts and sheets, reading toasts, and moving time on.
//
// Finding looks at what is visible, topmost first (an alert before the screen beneath). Taps go
// through the window's hit testing, so a covered or disabled view does not get them. Every step
// runs what became due on the main loop and lays out the window.
//
// Teardown lets 60 s of virtual time pass first, so that the test's one-shot timers (animations,
// transitions, toasts) end inside the test; a test that starts repeating timers stops them.
class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    core::ManualClock& clock() { return clock_.clock(); }
    const std::shared_ptr<Window>& window() const { return window_; }
    const std::filesystem::path& home() const { return home_; }

    // Makes the controller the window's root (it appears).
    void show(const std::shared_ptr<ViewController>& controller);
    // Puts the controller at the root of a navigation controller that becomes the window's root.
    std::shared_ptr<NavigationController> showInNavigation(const std::shared_ptr<ViewController>& controller);
    // The screen the person sees: the top of the navigation stack or what is presented over it.
    std::shared_ptr<ViewController> visibleViewController() const;

    // Time.
    void advance(double seconds);
    // Lets transitions and short animations end (one second).
    void settle() { advance(1.0); }
    void runPending();

    // Finding: the first visible match, topmost first, or none. A root limits the search to its tree.
    // An image is found by the name gfx::Image::named takes, with or without ".png".
    View* findText(const std::string& text, View* root = nullptr) const;
    View* findTitle(const std::string& title, View* root = nullptr) const;
    View* findPlaceholder(const std::string& placeholder, View* root = nullptr) const;
    View* findImage(const std::string& imageName, View* root = nullptr) const;
    View* findTag(int tag, View* root = nullptr) const;
    template <typename Kind> Kind* find(View* root = nullptr) const {
        return dynamic_cast<Kind*>(
            findFirst([](View& view) { return dynamic_cast<Kind*>(&view) != nullptr; }, root));
    }
    template <typename Kind> std::vector<Kind*> findAll(View* root = nullptr) const {
        std::vector<Kind*> found;
        for (View* view : findEvery([](View& v) { return dynamic_cast<Kind*>(&v) != nullptr; }, root)) {
            found.push_back(dynamic_cast<Kind*>(view));
        }
        return found;
    }
    // The same, failing when there is none.
    View& requireText(const std::string& text) const;
    View& requireTitle(const std::string& title) const;
    std::vector<std::string> visibleTexts(View* root = nullptr) const;

    // Touches.
    void tap(View& view);
    // Taps the button (or bar item) with the title, else the view showing the text.
    void tap(const std::string& titleOrText);
    void tapAt(Point windowPoint);
    // Drags from one point of the view to another (in the view's coordinates) in even steps.
    void pan(View& view, Point from, Point to, int steps = 5, double seconds = 0.25);
    void longPress(View& view, double seconds = 0.6);
    // A finger held on a button: put down on its centre, slid off it (well beyond the lift-off slop),
    // then lifted on its centre or where it is. Time passes between the steps by advance().
    void holdDown(View& view);
    void slideOff(View& view);
    void releaseInside(View& view);
    void releaseOutside();
    void pinch(View& view, double scale, int steps = 5);
    // Drags the slider's thumb to the value, as a finger would (ValueChanged at every move).
    void slide(Slider& slider, float value, int steps = 5);

    // Typing: taps the field (it takes the keyboard), then types.
    void type(TextField& field, const std::string& text);
    void typeInto(const std::string& placeholder, const std::string& text);
    void clear(TextField& field);
    void pressReturn(TextField& field);
    // Multi-line text: taps the view (it takes the keyboard), then types character by character, or
    // pastes the whole text as one edit of the selection.
    void type(TextView& view, const std::string& text);
    void paste(TextView& view, const std::string& text);

    // Lists and wheels.
    void selectRow(TableView& table, const IndexPath& indexPath);
    void swipeToDelete(TableView& table, const IndexPath& indexPath);
    // Pulls the content down from its top by the distance (twice the drag shows, as the edge
    // gives) and lets go, slowly: what a pull-to-refresh asks for.
    void pullDown(ScrollView& scrollView, double distance = 180);
    // Taps or long-presses the item (scrolled into view first); a point of the grid's content too.
    void selectItem(CollectionView& grid, const IndexPath& indexPath);
    void longPressItem(CollectionView& grid, const IndexPath& indexPath, double seconds = 0.6);
    void longPressAt(View& view, Point point, double seconds = 0.6);
    void pickRow(PickerView& picker, int row, int component = 0);
    void pickDate(DatePicker& picker, core::WallTime date);

    // Alerts and sheets.
    AlertView* alert() const;
    AlertView& requireAlert() const;
    void answerAlert(int buttonIndex);
    void answerAlert(const std::string& buttonTitle);
    kit::ActionSheet* actionSheet() const;
    void chooseInActionSheet(int choiceIndex);
    void cancelActionSheet();

    // Toasts shown since the harness started, oldest first.
    std::vector<std::string> toasts() const;
    std::string lastToast() const;

private:
    View* findFirst(const std::function<bool(View&)>& matches, View* root) const;
    std::vector<View*> findEvery(const std::function<bool(View&)>& matches, View* root) const;
    Point windowCenter(View& view) const;
    // Lets pending work run, then fails with the message unless the view is shown in the window.
    void requireShown(View& view, const char* failure);
    // Taps the input unless it has the keyboard, then fails with the message unless it took it.
    void takeKeyboard(View& input, const char* failure);
    // Lets pending work run, then fails unless the grid has the item.
    void requireItem(CollectionView& grid, const IndexPath& indexPath);
    std::shared_ptr<CollectionViewCell> requireItemCell(CollectionView& grid,
                                                        const IndexPath& indexPath) const;
    // One finger down at the window point, held for the time, then lifted there.
    void holdAt(Point windowPoint, double seconds);
    Point heldAt_{};

    std::filesystem::path home_;
    core::ManualClockScope clock_;
    std::shared_ptr<Window> window_;
};

} // namespace ui::testing
