#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class ViewController;
} // namespace ui
struct ServiceReply;

// The parts the account's screens build their forms of, so that they look alike: captions, rounded
// fields, the green action button, and their toasts, 50 points above the bottom. Main thread only.
namespace AccountForm {

std::shared_ptr<ui::Label> caption(const gfx::Rect& frame, const std::string& text);
std::shared_ptr<ui::TextField> field(const gfx::Rect& frame, const std::string& placeholder,
                                     ui::KeyboardType keyboard = ui::KeyboardType::Default,
                                     bool secure = false);
// White on the "login_button" green; disabled, the picture fades to a pale green, on which the
// title turns dark grey to stay readable.
std::shared_ptr<ui::Button> actionButton(const gfx::Rect& frame, const std::string& title);

// Raises the screen's view to raisedY while the keyboard shows and lowers it again when the keyboard
// hides, keeping the height the view has now. The observers end with the screen.
void followKeyboard(ui::ViewController& screen, double raisedY);
// The highest a form that rises to raisedY may start in its view, so that, raised, it stays whole
// below the navigation bar (its bottom must stay above the keyboard too).
double topBelowRaisedBar(double raisedY);

void toast(const std::string& text, double seconds = 2.0);
// The reply's "Message" as a localisation key (a key without a text shows as it is), for 2 seconds.
void toastMessage(const ServiceReply& reply);

} // namespace AccountForm
