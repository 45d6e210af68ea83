/*
 * Drives a window as a person would: it finds visible views by text, title, placeholder, image or
 * tag, and sends touches, keystrokes and choices to them. Each search lays out the window and
 * walks the tree with collect, skipping hidden or nearly transparent branches and returning the
 * topmost match first. Gestures are built from beginTouch, moveTouch and endTouch on the window.
 * Touch and typing actions end with runPending, so queued work and layout are done before the test
 * looks again. letTimePass runs the main run loop for the given seconds, and Harness overrides it
 * to advance its manual clock. A view that cannot be found or reached raises HarnessError.
 */
#include "platform/ui/testing/Person.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/kit/Toast.h"

#include <algorithm>
#include <string_view>

namespace ui::testing {

namespace {

// The resource name an image is known by: a trailing ".png", then "@2x", dropped as
// gfx::Image::named drops them, so "arrow.png", "arrow@2x.png" and "arrow" name one image.
std::string resourceName(std::string name) {
    for (const std::string_view suffix : {std::string_view(".png"), std::string_view("@2x")}) {
        if (name.ends_with(suffix)) {
            name.resize(name.size() - suffix.size());
        }
    }
    return name;
}

bool showsImage(View& view, const std::string& name) {
    // A null image never matches, so views without an image are passed over.
    auto named = [&](const ImagePtr& image) { return image && image->name() == name; };
    if (auto* image = dynamic_cast<ImageView*>(&view)) {
        if (named(image->image())) {
            return true;
        }
        // An image view also matches when any frame of its animation carries the name.
        for (const auto& frame : image->animationImages()) {
            if (named(frame)) {
                return true;
            }
        }
    }
    if (auto* button = dynamic_cast<Button*>(&view)) {
        // For a button, only the image and background image for its current state are compared.
        return named(button->currentImage()) || named(button->currentBackgroundImage());
    }
    return false;
}

// Depth first, the last subview first, a view after its subviews: the topmost match comes first.
void collect(View& view, const std::function<bool(View&)>& matches, std::vector<View*>& found,
             bool firstOnly) {
    // A hidden view, or one with alpha at or below 0.01, is skipped together with all its
    // subviews, as a person could not see them.
    if (view.isHidden() || view.alpha() <= 0.01) {
        return;
    }
    const auto children = view.subviews();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        collect(**it, matches, found, firstOnly);
        // In first-only mode the walk stops as soon as any subtree yields a match.
        if (firstOnly && !found.empty()) {
            return;
        }
    }
    // A view is tested after its subviews, since they are drawn above it, which keeps the topmost
    // match first.
    if (matches(view)) {
        found.push_back(&view);
    }
}

} // namespace

Person::Person(std::shared_ptr<Window> window) : window_(std::move(window)) {}

Person::~Person() = default;

void Person::letTimePass(double seconds) {
    core::RunLoop::main().runFor(core::seconds(seconds));
}

// Follows presented controllers, then navigation tops, until neither applies. For example, a
// navigation root whose top controller presents another controller yields that presented one.
std::shared_ptr<ViewController> Person::visibleViewController() const {
    std::shared_ptr<ViewController> shown = window_->rootViewController();
    while (shown) {
        if (auto presented = shown->presentedViewController()) {
            shown = presented;
        } else if (auto navigation = std::dynamic_pointer_cast<NavigationController>(shown);
                   navigation && navigation->topViewController()) {
            shown = navigation->topViewController();
        } else {
            break;
        }
    }
    return shown;
}

void Person::runPending() {
    core::RunLoop::main().runPending();
    // Layout runs after the queued work so that frames reflect whatever that work changed.
    window_->layoutIfNeeded();
}

void Person::advance(double seconds) {
    letTimePass(seconds);
    runPending();
}

View* Person::findFirst(const std::function<bool(View&)>& matches, View* root) const {
    // Laying out first lets the search see current frames and visibility.
    window_->layoutIfNeeded();
    std::vector<View*> found;
    collect(root ? *root : *window_, matches, found, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<View*> Person::findEvery(const std::function<bool(View&)>& matches, View* root) const {
    window_->layoutIfNeeded();
    std::vector<View*> found;
    collect(root ? *root : *window_, matches, found, false);
    return found;
}

View* Person::findText(const std::string& text, View* root) const {
    return findFirst(
        [&](View& view) {
            if (auto* label = dynamic_cast<Label*>(&view)) {
                return label->text() == text;
            }
            if (auto* field = dynamic_cast<TextField*>(&view)) {
                return field->text() == text;
            }
            return false;
        },
        root);
}

View* Person::findTitle(const std::string& title, View* root) const {
    return findFirst(
        [&](View& view) {
            auto* button = dynamic_cast<Button*>(&view);
            return button && button->currentTitle() == title;
        },
        root);
}

View* Person::findPlaceholder(const std::string& placeholder, View* root) const {
    return findFirst(
        [&](View& view) {
            auto* field = dynamic_cast<TextField*>(&view);
            return field && field->placeholder() == placeholder;
        },
        root);
}

View* Person::findImage(const std::string& imageName, View* root) const {
    const std::string name = resourceName(imageName);
    return findFirst([&](View& view) { return showsImage(view, name); }, root);
}

View* Person::findTag(int tag, View* root) const {
    return findFirst([&](View& view) { return view.tag() == tag; }, root);
}

View& Person::requireText(const std::string& text) const {
    if (View* view = findText(text)) {
        return *view;
    }
    throw HarnessError("no visible view shows the text \"" + text + "\"");
}

View& Person::requireTitle(const std::string& title) const {
    if (View* view = findTitle(title)) {
        return *view;
    }
    throw HarnessError("no visible button has the title \"" + title + "\"");
}

std::vector<std::string> Person::visibleTexts(View* root) const {
    std::vector<std::string> texts;
    // Only labels are gathered, so text field contents are not included, and labels with empty
    // text are dropped.
    for (View* view : findEvery([](View& v) { return dynamic_cast<Label*>(&v) != nullptr; }, root)) {
        // The filter admits only Labels, so the downcast matches the view's type.
        const std::string& text = static_cast<Label*>(view)->text();
        if (!text.empty()) {
            texts.push_back(text);
        }
    }
    return texts;
}

Point Person::windowCenter(View& view) const {
    const Rect bounds = view.bounds();
    // A null target view converts the point into window coordinates.
    return view.convertPointToView(bounds.center(), nullptr);
}

void Person::tapAt(Point windowPoint) {
    // The tap is touch 0 beginning and ending at one point, with no time passing in between.
    window_->beginTouch(0, windowPoint);
    window_->endTouch(0, windowPoint);
    runPending();
}

void Person::requireShown(View& view, const char* failure) {
    runPending();
    // The view must belong to this person's window and be visible through its whole chain of
    // superviews.
    if (view.window() != window_.get() || !view.isVisibleInTree()) {
        throw HarnessError(failure);
    }
}

void Person::tap(View& view) {
    requireShown(view, "the view to tap is not shown in the window");
    const Point point = windowCenter(view);
    View* hit = window_->hitTest(point);
    // The hit view may be the target, inside it, or one of its ancestors. Any other hit means
    // something covers the target or the target does not take touches.
    if (!hit || !(hit == &view || hit->isDescendantOf(&view) || view.isDescendantOf(hit))) {
        throw HarnessError("the view to tap is covered or does not take touches");
    }
    tapAt(point);
}

void Person::tap(const std::string& titleOrText) {
    // Button titles are tried first, so a button wins over a label showing the same words.
    if (View* button = findTitle(titleOrText)) {
        tap(*button);
        return;
    }
    if (View* shown = findText(titleOrText)) {
        tap(*shown);
        return;
    }
    throw HarnessError("nothing visible to tap shows \"" + titleOrText + "\"");
}

void Person::pan(View& view, Point from, Point to, int steps, double seconds) {
    runPending();
    // At least one step avoids dividing by zero below.
    steps = std::max(1, steps);
    const Point start = view.convertPointToView(from, nullptr);
    const Point end = view.convertPointToView(to, nullptr);
    window_->beginTouch(0, start);
    for (int i = 1; i <= steps; ++i) {
        // Each step lets seconds / steps pass before moving, so the gesture lasts the given time.
        // For example, pullDown's 12 steps over 1.5 s are 0.125 s apart.
        letTimePass(seconds / steps);
        const double t = static_cast<double>(i) / steps;
        // The touch moves by linear interpolation, and the last step (t = 1) lands exactly on the
        // end point.
        window_->moveTouch(0, {start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
    }
    window_->endTouch(0, end);
    runPending();
}

void Person::slide(Slider& slider, float value, int steps) {
    // The drag starts on the thumb at the slider's current value and ends where the new value
    // sits.
    pan(slider, slider.pointForValue(slider.value()), slider.pointForValue(value), steps);
}

void Person::pullDown(ScrollView& scrollView, double distance) {
    // The pull starts 10 points below the top of the visible bounds, in the horizontal middle. It
    // then moves straight down by distance.
    const Point top{scrollView.bounds().x() + scrollView.bounds().width() / 2, scrollView.bounds().y() + 10};
    pan(scrollView, top, {top.x, top.y + distance}, 12, 1.5);
}

void Person::holdDown(View& view) {
    requireShown(view, "the view to hold is not shown in the window");
    heldAt_ = windowCenter(view);
    window_->beginTouch(0, heldAt_);
    runPending();
}

void Person::slideOff(View& view) {
    constexpr double kBeyondSlop = 150;
    const Point top = view.convertPointToView({0, 0}, nullptr);
    // The touch keeps the x of holdDown and moves 150 points above the view's top edge. heldAt_ is
    // remembered so releaseOutside ends the touch there. It therefore expects a touch begun by
    // holdDown.
    heldAt_ = {heldAt_.x, top.y - kBeyondSlop};
    window_->moveTouch(0, heldAt_);
    runPending();
}

void Person::releaseInside(View& view) {
    // The touch first moves back over the view's center, so it ends inside the view.
    heldAt_ = windowCenter(view);
    window_->moveTouch(0, heldAt_);
    window_->endTouch(0, heldAt_);
    runPending();
}

void Person::releaseOutside() {
    window_->endTouch(0, heldAt_);
    runPending();
}

void Person::holdAt(Point windowPoint, double seconds) {
    window_->beginTouch(0, windowPoint);
    // advance runs between begin and end so that timers waiting on a held touch can fire.
    advance(seconds);
    window_->endTouch(0, windowPoint);
    runPending();
}

void Person::longPress(View& view, double seconds) {
    runPending();
    holdAt(windowCenter(view), seconds);
}

void Person::pinch(View& view, double scale, int steps) {
    runPending();
    steps = std::max(1, steps);
    const Point center = windowCenter(view);
    constexpr double kStartHalf = 40;
    window_->beginTouch(0, {center.x - kStartHalf, center.y});
    window_->beginTouch(1, {center.x + kStartHalf, center.y});
    for (int i = 1; i <= steps; ++i) {
        // The half-spread grows linearly from 40 to 40 * scale. For example, scale 2 over 4 steps
        // gives 50, 60, 70 and 80.
        const double half = kStartHalf * (1 + (scale - 1) * i / steps);
        window_->moveTouch(0, {center.x - half, center.y});
        window_->moveTouch(1, {center.x + half, center.y});
    }
    const double half = kStartHalf * scale;
    window_->endTouch(0, {center.x - half, center.y});
    window_->endTouch(1, {center.x + half, center.y});
    runPending();
}

void Person::takeKeyboard(View& input, const char* failure) {
    if (!input.isFirstResponder()) {
        tap(input);
    }
    // The tap is made only when needed, and focus is checked again after it.
    if (!input.isFirstResponder()) {
        throw HarnessError(failure);
    }
}

void Person::type(TextField& field, const std::string& text) {
    takeKeyboard(field, "the text field did not take the keyboard");
    field.insertText(text);
    runPending();
}

void Person::type(TextView& view, const std::string& text) {
    takeKeyboard(view, "the text view did not take the keyboard");
    view.insertText(text);
    runPending();
}

void Person::paste(TextView& view, const std::string& text) {
    takeKeyboard(view, "the text view did not take the keyboard");
    view.paste(text);
    runPending();
}

void Person::typeInto(const std::string& placeholder, const std::string& text) {
    auto* field = dynamic_cast<TextField*>(findPlaceholder(placeholder));
    if (!field) {
        throw HarnessError("no visible text field has the placeholder \"" + placeholder + "\"");
    }
    type(*field, text);
}

void Person::clear(TextField& field) {
    if (!field.isFirstResponder()) {
        tap(field);
    }
    // The loop stops when the text is empty, when the field loses focus, or when a delete leaves
    // the length unchanged.
    while (!field.text().empty() && field.isFirstResponder()) {
        const std::size_t before = field.text().size();
        field.deleteBackward();
        if (field.text().size() == before) {
            break; // the delegate refuses
        }
    }
    runPending();
}

void Person::pressReturn(TextField& field) {
    field.pressReturn();
    runPending();
}

void Person::requireItem(CollectionView& grid, const IndexPath& indexPath) {
    runPending();
    // The row must be below the item count of its section.
    if (indexPath.row >= grid.numberOfItemsInSection(indexPath.section))
        throw HarnessError("the grid has no such item");
}

std::shared_ptr<CollectionViewCell> Person::requireItemCell(CollectionView& grid,
                                                             const IndexPath& indexPath) const {
    auto cell = grid.cellForItemAtIndexPath(indexPath);
    if (!cell)
        throw HarnessError("the item has no cell in view");
    return cell;
}

void Person::selectItem(CollectionView& grid, const IndexPath& indexPath) {
    requireItem(grid, indexPath);
    const Rect frame = grid.frameForItemAtIndexPath(indexPath);
    // The offset is clamped between 0 and the content height minus the visible height. For
    // example, content 1000, bounds 400 and item minY 800 give min(800, 600) = 600.
    grid.setContentOffset({0, std::max(0.0, std::min(frame.minY(), grid.contentSize().height - grid.bounds().height()))});
    runPending();
    tap(*requireItemCell(grid, indexPath));
}

void Person::longPressItem(CollectionView& grid, const IndexPath& indexPath, double seconds) {
    requireItem(grid, indexPath);
    longPress(*requireItemCell(grid, indexPath), seconds);
}

void Person::longPressAt(View& view, Point point, double seconds) {
    runPending();
    holdAt(view.convertPointToView(point, nullptr), seconds);
}

void Person::selectRow(TableView& table, const IndexPath& indexPath) {
    runPending();
    // Both the section and the row are bounds-checked before scrolling to the row.
    if (indexPath.section >= table.numberOfSections() ||
        indexPath.row >= table.numberOfRowsInSection(indexPath.section)) {
        throw HarnessError("the table has no such row");
    }
    table.scrollToRowAtIndexPath(indexPath);
    runPending();
    auto cell = table.cellForRowAtIndexPath(indexPath);
    if (!cell) {
        throw HarnessError("the row has no cell in view");
    }
    tap(*cell);
}

void Person::swipeToDelete(TableView& table, const IndexPath& indexPath) {
    runPending();
    if (!table.swipeToDelete(indexPath)) {
        throw HarnessError("the row cannot be deleted");
    }
    runPending();
}

void Person::pickRow(PickerView& picker, int row, int component) {
    runPending();
    // The picker must be visible and the row within its component's range before a user selection
    // is made.
    if (!picker.isVisibleInTree() || row < 0 || row >= picker.numberOfRowsInComponent(component)) {
        throw HarnessError("the picker is not shown or has no such row");
    }
    picker.selectRowByUser(row, component);
    runPending();
}

void Person::pickDate(DatePicker& picker, core::WallTime date) {
    runPending();
    if (!picker.isVisibleInTree()) {
        throw HarnessError("the date picker is not shown");
    }
    picker.setDateByUser(date);
    runPending();
}

AlertView* Person::alert() const {
    const auto alerts = AlertView::visibleAlerts();
    // The last entry of visibleAlerts is the one answered.
    return alerts.empty() ? nullptr : alerts.back().get();
}

AlertView& Person::requireAlert() const {
    if (AlertView* shown = alert()) {
        return *shown;
    }
    throw HarnessError("no alert is shown");
}

void Person::answerAlert(int buttonIndex) {
    AlertView& shown = requireAlert();
    auto button = shown.buttonAtIndex(buttonIndex);
    if (!button) {
        throw HarnessError("the alert has no button " + std::to_string(buttonIndex));
    }
    tap(*button);
}

void Person::answerAlert(const std::string& buttonTitle) {
    AlertView& shown = requireAlert();
    // The first button whose title equals buttonTitle is used.
    for (int i = 0; i < shown.numberOfButtons(); ++i) {
        if (shown.buttonTitleAtIndex(i) == buttonTitle) {
            answerAlert(i);
            return;
        }
    }
    throw HarnessError("the alert has no button \"" + buttonTitle + "\"");
}

kit::ActionSheet* Person::actionSheet() const {
    const auto sheets = kit::ActionSheet::visibleSheets();
    return sheets.empty() ? nullptr : sheets.back().get();
}

void Person::chooseInActionSheet(int choiceIndex) {
    kit::ActionSheet* sheet = actionSheet();
    if (!sheet) {
        throw HarnessError("no action sheet is shown");
    }
    // The search is rooted at the sheet, so a view with the same title elsewhere in the window is
    // not tapped.
    View* button = findTitle(sheet->choiceTitleAtIndex(choiceIndex), sheet);
    if (!button) {
        throw HarnessError("the action sheet has no choice " + std::to_string(choiceIndex));
    }
    tap(*button);
}

void Person::cancelActionSheet() {
    kit::ActionSheet* sheet = actionSheet();
    // An absent cancelButtonTitle means the sheet has no cancel button.
    if (!sheet || !sheet->cancelButtonTitle()) {
        throw HarnessError("no action sheet with a cancel button is shown");
    }
    View* button = findTitle(*sheet->cancelButtonTitle(), sheet);
    if (!button) {
        throw HarnessError("the action sheet's cancel button is not shown");
    }
    tap(*button);
}

std::vector<std::string> Person::toasts() const {
    std::vector<std::string> texts;
    // Toast::shown keeps every toast since it was last cleared, which Harness does when it starts.
    for (const auto& record : kit::Toast::shown()) {
        texts.push_back(record.text);
    }
    return texts;
}

std::string Person::lastToast() const {
    const auto& shown = kit::Toast::shown();
    // With no toast recorded, the result is the empty string.
    return shown.empty() ? std::string() : shown.back().text;
}

} // namespace ui::testing
