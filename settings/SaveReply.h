#pragma once

#include <functional>

struct ServiceReply;
namespace ui {
class ViewController;
}

// How a settings screen answers the reply to its save: "Code" 1 runs the screen's own work, 0 returns
// to the sign-in screen, any other code shows "save_fail" for 3 s; then a reply's "Message", localised,
// for 2 s. Toasts stand 50 points above the bottom. Main thread.
void answerSaveReply(ui::ViewController& screen, const ServiceReply& reply,
                     const std::function<void()>& saved);
