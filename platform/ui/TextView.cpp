/*
 * Implements multi-line editable text shown through one label with unlimited lines that takes no
 * touches. Editing happens at a selection kept in UTF-16 code units. Keyboard input, paste and
 * delete all go through replace, which asks the delegate and converts the range to byte offsets.
 * It then splices text_, collapses the selection after the new text and refreshes the label. Focus
 * changes consult the delegate and then show or hide the keyboard. Layout gives the label the
 * inset width and its fitted height, capped to the bounds.
 */
#include "platform/ui/TextView.h"

#include "platform/core/Text.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <limits>

namespace ui {

TextView::TextView() : TextView(Rect{}) {}

TextView::TextView(const Rect& frame) : Control(frame), textLabel_(std::make_shared<Label>()) {
    textLabel_->setNumberOfLines(0);
    textLabel_->setUserInteractionEnabled(false);
    addSubview(textLabel_);
}

void TextView::setText(std::string text) {
    text_ = std::move(text);
    // Text set by code puts the caret at the end and calls no delegate method.
    selection_ = {core::utf16Length(text_), 0};
    showText();
}

const Font& TextView::font() const { return textLabel_->font(); }

void TextView::setFont(Font font) {
    textLabel_->setFont(std::move(font));
    showText();
}

void TextView::setTextColor(Color color) { textLabel_->setTextColor(color); }

std::size_t TextView::byteOffset(std::size_t units) const { return core::utf16Prefix(text_, units).size(); }

void TextView::setSelectedRange(TextRange range) {
    const std::size_t length = core::utf16Length(text_);
    const std::size_t start = std::min(range.location, length);
    // Clamping to the text: with length 5, range {3, 10} becomes 3..5 and {7, 1} becomes 5..5; the
    // inner min also keeps start plus length from overflowing.
    const std::size_t end = std::min(length, start + std::min(range.length, length - start));
    // Widened to whole characters: a start inside a surrogate pair moves back, an end moves on.
    const std::size_t startUnits = core::utf16Length(text_.substr(0, byteOffset(start)));
    std::size_t endBytes = byteOffset(end);
    // A prefix shorter than end means end fell inside a pair, so it steps over that character: in
    // "a😀", {0, 2} becomes {0, 3}.
    if (core::utf16Length(text_.substr(0, endBytes)) < end && endBytes < text_.size())
        endBytes += core::utf8SequenceLength(static_cast<unsigned char>(text_[endBytes]));
    selection_ = {startUnits, core::utf16Length(text_.substr(0, endBytes)) - startUnits};
}

bool TextView::canBecomeFirstResponder() const { return isEnabled(); }

bool TextView::becomeFirstResponder() {
    if (isFirstResponder())
        return true;
    auto watcher = delegate();
    if (!canBecomeFirstResponder() || (watcher && !watcher->textViewShouldBeginEditing(*this)))
        return false;
    if (!Responder::becomeFirstResponder())
        return false;
    if (watcher)
        watcher->textViewDidBeginEditing(*this);
    Keyboard::show();
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder())
        return true;
    Responder::resignFirstResponder();
    if (auto watcher = delegate())
        watcher->textViewDidEndEditing(*this);
    Keyboard::hide();
    return true;
}

void TextView::didTapInside() { becomeFirstResponder(); }

void TextView::insertText(const std::string& text) {
    if (!isFirstResponder())
        return;
    for (std::size_t at = 0; at < text.size();) {
        // The min keeps a truncated last sequence from reading past the input.
        const std::size_t length =
            std::min(core::utf8SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        replace(selection_, text.substr(at, length));
        at += length;
        // A delegate may end editing mid-input; the remaining characters are dropped.
        if (!isFirstResponder())
            return;
    }
}

void TextView::paste(const std::string& text) {
    if (isFirstResponder())
        replace(selection_, text);
}

void TextView::deleteBackward() {
    if (!isFirstResponder())
        return;
    // A non-empty selection is deleted as a whole.
    if (selection_.length > 0) {
        replace(selection_, "");
        return;
    }
    if (selection_.location == 0)
        return;
    // The character before the insertion point, a surrogate pair as one.
    const std::size_t endBytes = byteOffset(selection_.location);
    const std::size_t startBytes =
        endBytes - core::lastCharacterBytes(std::string_view(text_).substr(0, endBytes));
    const std::size_t startUnits = core::utf16Length(text_.substr(0, startBytes));
    replace({startUnits, selection_.location - startUnits}, "");
}

bool TextView::replace(TextRange range, const std::string& replacement) {
    if (auto watcher = delegate();
        watcher && !watcher->textViewShouldChangeTextInRangeReplacementText(*this, range, replacement))
        return false;
    const std::size_t start = byteOffset(range.location);
    const std::size_t end = byteOffset(range.location + range.length);
    text_.replace(start, end - start, replacement);
    // Example: deleting {1, 2} from "a😀" leaves the caret at 1.
    selection_ = {range.location + core::utf16Length(replacement), 0};
    showText();
    if (auto watcher = delegate())
        watcher->textViewDidChange(*this);
    return true;
}

void TextView::showText() {
    textLabel_->setText(text_);
    setNeedsLayout();
}

void TextView::layoutSubviews() {
    Control::layoutSubviews();
    const Rect bounds = this->bounds();
    const double width = std::max(0.0, bounds.width() - 2 * kTextInset);
    // Unlimited height lets the label report its full wrapped height; a 100-high view then caps it
    // at 88.
    const double fit = textLabel_->sizeThatFits({width, std::numeric_limits<double>::max()}).height;
    textLabel_->setFrame({kTextInset, kTextInset, width, std::min(fit, std::max(0.0, bounds.height() - 2 * kTextInset))});
}

} // namespace ui
