#pragma once

#include "platform/core/NotificationCenter.h"

#include <cstddef>
#include <functional>
#include <memory>

namespace ui {
class TextField;
}

// A name typed into a prompt kept within a length, as the name prompts do. Main thread only.
namespace TextLengthLimit {

// Cuts the text to maxUnits UTF-16 units without splitting a character. With the zh-Hans keyboard
// nothing is cut while a composition is under way, so that the committed characters are cut.
void cutToLength(ui::TextField& field, std::size_t maxUnits);
// Calls back on every change of that field's text while the owner lives; the owner's
// NotificationCenter::removeObserver ends it.
core::NotificationCenter::Token observeTextChanges(std::weak_ptr<const void> owner,
                                                   const std::shared_ptr<ui::TextField>& field,
                                                   std::function<void(ui::TextField&)> changed);

} // namespace TextLengthLimit
