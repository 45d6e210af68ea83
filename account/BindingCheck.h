#pragma once

#include "service/ServiceActions.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

class WebServiceProtocol;
namespace ui {
class AlertView;
class AlertViewDelegate;
class ViewController;
} // namespace ui

// "LinkDeviceCheck", which every screen that binds a watch asks first (the sign-in screen, the root
// container, registration's last step and the typed bind number), and the parts of its answer those
// screens share: the watch it names, the relation screen for a watch that may be bound, the name
// prompt for one that needs a name and the texts of the two refusals. What else each screen does
// with an answer is its own. Main thread only.
class BindingCheck {
public:
    // Sends the check for the bind number: a binding begins. The watch an approval wait ends on
    // (AddDeviceID) is forgotten until an answer names one, so that an earlier binding's watch cannot
    // end a wait, and the approvals heard from now on are kept for this binding's wait.
    static void send(const std::optional<std::string>& bindNumber,
                     const std::shared_ptr<WebServiceProtocol>& delegate, std::int64_t tag);
    // A scanned text: its bind number (bindNumberFromScan) becomes bindNumber, then the check goes.
    static void sendScanned(const std::string& text, const std::shared_ptr<WebServiceProtocol>& delegate,
                            std::int64_t tag);

    // The watch an answer names by its "DeviceId" becomes AddDeviceID, empty when it names none.
    static void rememberWatch(const nlohmann::json& reply);
    // "Code" 1, the watch may be bound: it is remembered and a new relation screen is pushed on the
    // opener's stack, where it binds by the step the opener hands it (1 a further watch, 2 the first
    // one), whatever another screen has written to editWatch since.
    static void openRelationScreen(ui::ViewController& opener, const nlohmann::json& reply, int bindingStep);

    // "Code" 2, the watch needs a name: the prompt that asks for it, shown, answering the delegate.
    static std::shared_ptr<ui::AlertView>
    showNamePrompt(const std::shared_ptr<ui::AlertViewDelegate>& delegate);
    // The name typed into the prompt, as typed (possibly empty).
    static std::string typedName(ui::AlertView& prompt);
    // "LinkDevice" for the watch of bindNumber with the name typed into the prompt.
    static void sendNamedWatch(ui::AlertView& prompt, ServiceActions::LanguageSource language,
                               const std::shared_ptr<WebServiceProtocol>& delegate, std::int64_t tag);

    // Codes 3 (no such watch) and 4 (already bound) have texts of their own: they are shown as a
    // toast, and the answer is whether the code was one of them.
    static bool toastRefusal(long long code);
};
