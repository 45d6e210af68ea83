/*
 * Helpers for text-field limits. `cutToLength` trims a field's text to a maximum number of UTF-16
 * units, but it waits while Simplified Chinese input is still composing. `observeTextChanges`
 * subscribes to text-change notifications and calls back only when the poster is the given field.
 */
#include "widgets/TextLengthLimit.h"

#include "platform/core/Text.h"
#include "platform/ui/TextField.h"

namespace TextLengthLimit {

void cutToLength(ui::TextField& field, std::size_t maxUnits) {
    const bool composingLanguage = ui::TextField::textInputModePrimaryLanguage() == "zh-Hans";
    // Marked text is unconfirmed composition, and cutting it would disturb the input, so the trim
    // waits until the text is committed.
    if (composingLanguage && field.hasMarkedText())
        return;
    // Counts UTF-16 units, so a character outside the basic plane uses two of the limit.
    if (core::utf16Length(field.text()) > maxUnits)
        field.setText(core::utf16Prefix(field.text(), maxUnits));
}

core::NotificationCenter::Token observeTextChanges(std::weak_ptr<const void> owner,
                                                   const std::shared_ptr<ui::TextField>& field,
                                                   std::function<void(ui::TextField&)> changed) {
    return core::NotificationCenter::shared().addObserver(
        std::move(owner), ui::TextField::kTextDidChangeNotification,
        [watched = std::weak_ptr<ui::TextField>(field),
         changed = std::move(changed)](const core::Notification& notification) {
            // The notification object must hold a text field that is the very field watched, and
            // that field must still exist; any other notification is ignored.
            const auto* poster = std::any_cast<std::shared_ptr<ui::TextField>>(&notification.object);
            const auto shown = watched.lock();
            if (poster && shown && *poster == shown)
                changed(*shown);
        });
}

} // namespace TextLengthLimit
