/*
 * Lists the controls that a touch could reach in a window, each with a name that is unique within
 * the survey. surveyControls lays the window out and walks its view tree depth first from the
 * root. The walk skips hidden, transparent and non-interactive views, records tables and grids
 * with their visible cells, and stops descending at any view it takes as a control. A control is
 * kept only when a hit test at its centre lands on it or on one of its subviews. A name repeated
 * within one survey gets an ordinal after "#".
 */
#include "tools/exerciser/ControlSurvey.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include <map>

namespace exerciser {

namespace {

// Longer texts name a control by their start.
constexpr std::size_t kNameLength = 40;

std::string shortened(const std::string& text) {
    if (text.size() <= kNameLength)
        return text;
    std::size_t end = kNameLength;
    // UTF-8 continuation bytes have 10 as their top two bits. For a 41-byte text whose bytes 39
    // and 40 form one character, end moves from 40 back to 39, so the cut falls before that
    // character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end; // never in the middle of a character
    return text.substr(0, end);
}

bool shown(const ui::View& view) {
    return !view.isHidden() && view.alpha() > 0.01;
}

// The first text a person reads in the view, depth first.
std::string firstText(ui::View& view) {
    if (!shown(view))
        return {};
    // A label or button with text answers for its whole subtree; an empty one falls through to its
    // children.
    if (auto* label = dynamic_cast<ui::Label*>(&view); label && !label->text().empty())
        return label->text();
    if (auto* button = dynamic_cast<ui::Button*>(&view); button && !button->currentTitle().empty())
        return button->currentTitle();
    for (const auto& child : view.subviews()) {
        if (std::string text = firstText(*child); !text.empty())
            return text;
    }
    return {};
}

std::string buttonLabel(ui::Button& button) {
    if (!button.currentTitle().empty())
        return button.currentTitle();
    if (const auto image = button.currentImage(); image && !image->name().empty())
        return image->name();
    if (const auto image = button.currentBackgroundImage(); image && !image->name().empty())
        return image->name();
    // A button with no title and no named image is named by its tag, for example "tag7".
    return "tag" + std::to_string(button.tag());
}

bool hasTapRecognizer(const ui::View& view) {
    for (const auto& recognizer : view.gestureRecognizers()) {
        if (recognizer->isEnabled())
            return true;
    }
    return false;
}

class Survey {
public:
    explicit Survey(ui::Window& window) : window_(window) {}

    void visit(ui::View& view) {
        // A hidden or non-interactive view removes its whole subtree from the survey, since
        // nothing below it is visited.
        if (!shown(view) || !view.isUserInteractionEnabled())
            return;
        if (auto* table = dynamic_cast<ui::TableView*>(&view)) {
            addList(*table);
            // Rows are named by their index path, and a cell is kept only when the table can map
            // it back to a place.
            for (const auto& cell : table->visibleCells()) {
                if (const auto place = table->indexPathForCell(*cell))
                    addPlace(ControlKind::Row, *cell, *table, *place);
            }
        } else if (auto* grid = dynamic_cast<ui::CollectionView*>(&view)) {
            addList(*grid);
            for (const auto& cell : grid->visibleCells()) {
                if (const auto place = grid->indexPathForItemAtPoint(cell->center()))
                    addPlace(ControlKind::Item, *cell, *grid, *place);
            }
        }
        // When addControl answers true, the subviews are that control's parts and are not visited.
        if (addControl(view))
            return;
        for (const auto& child : view.subviews())
            visit(*child);
    }

    std::vector<Control> controls() { return std::move(controls_); }

private:
    // A control of its own, whose subviews are its parts: answers whether it was one.
    bool addControl(ui::View& view) {
        // A disabled control ends the descent without being listed, so its parts are never offered
        // either.
        if (auto* control = dynamic_cast<ui::Control*>(&view); control && !control->isEnabled())
            return true;
        if (auto* button = dynamic_cast<ui::Button*>(&view)) {
            add(ControlKind::Button, "button:" + shortened(buttonLabel(*button)), view);
        } else if (dynamic_cast<ui::Switch*>(&view)) {
            add(ControlKind::Switch, "switch:tag" + std::to_string(view.tag()), view);
        } else if (dynamic_cast<ui::Slider*>(&view)) {
            add(ControlKind::Slider, "slider:tag" + std::to_string(view.tag()), view);
        } else if (auto* field = dynamic_cast<ui::TextField*>(&view)) {
            add(ControlKind::TextInput, "field:" + shortened(field->placeholder()), view);
        } else if (dynamic_cast<ui::TextView*>(&view)) {
            add(ControlKind::TextInput, "text:tag" + std::to_string(view.tag()), view);
        } else if (dynamic_cast<ui::PickerView*>(&view)) {
            add(ControlKind::Picker, "picker:tag" + std::to_string(view.tag()), view);
        } else if (dynamic_cast<ui::DatePicker*>(&view)) {
            add(ControlKind::DatePicker, "date:tag" + std::to_string(view.tag()), view);
        } else if (hasTapRecognizer(view) && !dynamic_cast<ui::Window*>(&view) &&
                   !dynamic_cast<ui::ScrollView*>(&view)) {
            add(ControlKind::Button, "touchable:" + shortened(firstText(view)), view);
            return false; // its subviews may hold controls of their own
        } else {
            return false;
        }
        return true;
    }

    void addList(ui::View& list) {
        add(ControlKind::Scrolling, std::string(dynamic_cast<ui::TableView*>(&list) ? "table" : "grid"), list);
    }

    void addPlace(ControlKind kind, ui::View& cell, ui::View& list, const ui::IndexPath& place) {
        const std::string name = std::string(kind == ControlKind::Row ? "row:" : "item:") +
                                 std::to_string(place.section) + "." + std::to_string(place.row) + ":" +
                                 shortened(firstText(cell));
        // The name is built before the reachability check, but seen_ counts only pushed names, so
        // ordinals stay consecutive.
        if (reachable(cell))
            push(kind, name, cell, list, place);
    }

    void add(ControlKind kind, const std::string& name, ui::View& view) {
        if (reachable(view))
            push(kind, name, view, view, {});
    }

    void push(ControlKind kind, const std::string& name, ui::View& view, ui::View& list,
              const ui::IndexPath& place) {
        // The first control named "button:OK" gets #0 and the second gets #1, so repeated names
        // stay apart within one survey.
        const int ordinal = seen_[name]++;
        controls_.push_back(
            {name + "#" + std::to_string(ordinal), kind, view.weak_from_this(), list.weak_from_this(), place});
    }

    // A touch at the view's centre reaches it (or a part of it) through the window's hit testing.
    bool reachable(ui::View& view) {
        // The frame, converted with no target view, is compared with the window's bounds and
        // hit-tested there; a frame under one point wide or tall is skipped.
        const ui::Rect frame = view.convertRectToView(view.bounds(), nullptr);
        if (frame.width() < 1 || frame.height() < 1)
            return false;
        const ui::Point centre{frame.midX(), frame.midY()};
        if (!window_.bounds().contains(centre))
            return false;
        ui::View* hit = window_.hitTest(centre);
        return hit && (hit == &view || hit->isDescendantOf(&view));
    }

    ui::Window& window_;
    std::vector<Control> controls_;
    std::map<std::string, int> seen_;
};

} // namespace

std::vector<Control> surveyControls(ui::Window& window) {
    // Layout runs first, so frames and visible cells are current before any hit test.
    window.layoutIfNeeded();
    Survey survey(window);
    survey.visit(window);
    return survey.controls();
}

} // namespace exerciser
