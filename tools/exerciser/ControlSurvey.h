#pragma once

#include "platform/ui/IndexPath.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class View;
class Window;
} // namespace ui

namespace exerciser {

// What a person can act on, and so which steps suit it.
enum class ControlKind {
    Button,   // a button, a bar's back, an alert's or a sheet's button, a view with a tap recogniser
    Switch,
    Slider,
    TextInput, // a text field or a multi-line text
    Picker,    // a wheel of rows
    DatePicker,
    Row,       // a table's row
    Item,      // a grid's item
    Scrolling, // a table or a grid whose content can be pulled down
};

// One control of the top screen: its name in the step log and the view a person touches (a row's
// cell, an item's cell), with the list and the place in it for rows and items.
struct Control {
    std::string name;
    ControlKind kind = ControlKind::Button;
    std::weak_ptr<ui::View> view;
    std::weak_ptr<ui::View> list;
    ui::IndexPath place{};
};

// The visible, enabled controls of what the window shows on top, in the order of its view tree: a
// control counts only when a touch at its centre reaches it (not covered by an alert, a sheet, an
// overlay or the screen pushed over it). Each is named by its kind, its title, picture, placeholder
// or first text, and its ordinal among controls of the same name, so that a replay finds it again.
std::vector<Control> surveyControls(ui::Window& window);

} // namespace exerciser
