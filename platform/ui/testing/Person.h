#pragma once

#include "platform/core/Clock.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Types.h"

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

// A step asked for that a person could not do (no such view, a view covered by another).
class HarnessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Someone using the screens of a window: finding views by what they show, tapping, typing, choosing
// rows, answering alerts and sheets, reading toasts. Time passes for a touch that lasts (a pan, a
// long press) as letTimePass says: on the clock as it runs here, so that the application's own
// walk through its screens uses them this way; on virtual time in tests (Harness).
//
// Finding looks at what is visible, topmost first (an alert before the screen beneath). Taps go
// through the window's hit testing, so a covered or disabled view does not get them. Every step
// runs what became due on the main loop and lays out the window. Main thread only.
class Person {
public:
    explicit Person(std::shared_ptr<Window> window);
    virtual ~Person();
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    const std::shared_ptr<Window>& window() const { return window_; }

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

    // Toasts shown since the toasts' record was last cleared, oldest first.
    std::vector<std::string> toasts() const;
    std::string lastToast() const;

protected:
    // For a harness that makes its window once its screen is set up.
    Person() = default;
    void setWindow(std::shared_ptr<Window> window) { window_ = std::move(window); }
    // Time passing while a finger stays down or moves: the clock as it runs, for the main loop.
    virtual void letTimePass(double seconds);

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

    std::shared_ptr<Window> window_;
};

} // namespace ui::testing
