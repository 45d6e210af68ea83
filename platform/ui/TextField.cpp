/*
 * Implements a single-line field whose text changes only at its end. Typed characters are appended
 * one at a time, deleteBackward drops the last character, and input-method composition replaces a
 * marked tail whose byte length is markedLength_. Each edit passes through replaceEnd, which
 * offers it to the delegate as a UTF-16 range. announceChange then sends EditingChanged and posts
 * the change notification. Focus changes run the delegate's should and did pair, control events
 * and notifications, then show or hide the keyboard. A file-level flag keeps the keyboard up while
 * focus passes straight from one field to another.
 */
#include "platform/ui/TextField.h"

#include "platform/core/NotificationCenter.h"
#include "platform/core/Text.h"
#include "platform/ui/Keyboard.h"

#include <algorithm>

namespace ui {

namespace {

// A function-local static shared by every field, initialised on first use.
std::string& inputLanguage() {
    static std::string language = "en-US";
    return language;
}

// Set while a field takes the focus from another, so that the keyboard stays up.
bool movingFocus = false;

} // namespace

TextField::TextField() = default;

TextField::TextField(const Rect& frame) : Control(frame) {}

const std::string& TextField::textInputModePrimaryLanguage() {
    return inputLanguage();
}

void TextField::setTextInputModePrimaryLanguage(std::string language) {
    inputLanguage() = std::move(language);
}

bool TextField::hasBorder() const {
    // A layer border counts too, so a field styled only through its layer still gets the inset.
    return borderStyle_ != TextBorderStyle::None || layer().borderWidth() > 0;
}

void TextField::setRightView(std::shared_ptr<View> view) {
    if (rightView_) {
        rightView_->removeFromSuperview();
    }
    rightView_ = std::move(view);
    if (rightView_) {
        addSubview(rightView_);
    }
    setNeedsLayout();
}

Rect TextField::rightViewRect() const {
    const Rect area = bounds();
    const Size size = rightView_ ? rightView_->frame().size : Size{};
    // Without a border the right view sits flush to the edge; a bordered 200 by 30 field with a 20
    // by 20 view puts it at x 174, y 5.
    const double margin = hasBorder() ? kRightViewMargin : 0;
    return {area.maxX() - margin - size.width, area.midY() - size.height / 2, size.width, size.height};
}

Rect TextField::textRect() const {
    const Rect area = bounds();
    const double inset = hasBorder() ? kBorderInset : 0;
    double right = area.maxX() - inset;
    if (rightView_ && !rightView_->isHidden()) {
        // Text stops half a margin before the right view; in that example right becomes min(193,
        // 171) = 171, giving text at x 7, 164 wide.
        right = std::min(right, rightViewRect().minX() - kRightViewMargin / 2);
    }
    return {area.x() + inset, area.y(), std::max(0.0, right - area.x() - inset), area.height()};
}

void TextField::layoutSubviews() {
    if (rightView_) {
        rightView_->setFrame(rightViewRect());
    }
}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    // Replacing the whole text leaves no composing tail, so the marked length is cleared too.
    markedLength_ = 0;
}

std::string TextField::markedText() const {
    return text_.substr(text_.size() - markedLength_);
}

bool TextField::canBecomeFirstResponder() const {
    return isEnabled();
}

bool TextField::becomeFirstResponder() {
    if (isFirstResponder()) {
        return true;
    }
    auto watcher = delegate();
    // Refusal is checked before anything changes, so focus stays where it was.
    if (!canBecomeFirstResponder() || (watcher && !watcher->textFieldShouldBeginEditing(*this))) {
        return false;
    }
    // While set, a field losing focus inside the base call skips Keyboard::hide; clearing it right
    // after lets an ordinary resign hide the keyboard.
    movingFocus = true;
    const bool became = Responder::becomeFirstResponder();
    movingFocus = false;
    if (!became) {
        return false;
    }
    // Holds the field alive while targets, the delegate and observers run, since any of them may
    // drop it.
    const auto keep = shared_from_this();
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    if (watcher) {
        watcher->textFieldDidBeginEditing(*this);
    }
    core::NotificationCenter::shared().post(kTextDidBeginEditingNotification,
                                                   std::static_pointer_cast<TextField>(shared_from_this()));
    Keyboard::show(keyboardType_);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!isFirstResponder()) {
        return true;
    }
    auto watcher = delegate();
    if (watcher && !watcher->textFieldShouldEndEditing(*this)) {
        return false;
    }
    // Ending editing commits the composition without announcing a change.
    markedLength_ = 0;
    Responder::resignFirstResponder();
    const auto keep = shared_from_this();
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    if (watcher) {
        watcher->textFieldDidEndEditing(*this);
    }
    core::NotificationCenter::shared().post(kTextDidEndEditingNotification,
                                                   std::static_pointer_cast<TextField>(shared_from_this()));
    if (!movingFocus) {
        Keyboard::hide();
    }
    return true;
}

void TextField::didTapInside() {
    becomeFirstResponder();
}

bool TextField::replaceEnd(std::size_t removeBytes, const std::string& replacement) {
    const std::string removed = text_.substr(text_.size() - removeBytes);
    // Example: text "ab€" removing 3 bytes gives range {2, 1}; appending (0 bytes) to "ab" gives
    // {2, 0}.
    const TextRange range{core::utf16Length(text_) - core::utf16Length(removed), core::utf16Length(removed)};
    if (auto watcher = delegate();
        watcher && !watcher->textFieldShouldChangeCharacters(*this, range, replacement)) {
        return false;
    }
    // Applied only after the delegate accepts; a refusal leaves the text unchanged.
    text_.resize(text_.size() - removeBytes);
    text_ += replacement;
    return true;
}

void TextField::announceChange() {
    const auto keep = shared_from_this();
    sendActionsForControlEvents(ControlEventEditingChanged);
    core::NotificationCenter::shared().post(kTextDidChangeNotification,
                                                   std::static_pointer_cast<TextField>(shared_from_this()));
}

void TextField::insertText(const std::string& text) {
    if (!isFirstResponder()) {
        return;
    }
    // Typing commits any composition first.
    unmarkText();
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 1;
        // One step covers a lead byte plus its continuation bytes (10xxxxxx): "é" (C3 A9) is a
        // single two-byte step.
        while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xc0) == 0x80) {
            ++length;
        }
        // Each character is offered on its own; a refused one is skipped and the rest still go
        // through.
        if (replaceEnd(0, text.substr(at, length))) {
            announceChange();
        }
        at += length;
        if (!isFirstResponder()) {
            return; // the delegate or an observer ended editing
        }
    }
}

void TextField::deleteBackward() {
    if (!isFirstResponder() || text_.empty()) {
        return;
    }
    markedLength_ = 0;
    if (replaceEnd(core::lastCharacterBytes(text_), "")) {
        announceChange();
    }
}

void TextField::setMarkedText(const std::string& composing) {
    if (!isFirstResponder()) {
        return;
    }
    const std::size_t previous = markedLength_;
    // Composing "n" then "ni" first removes 0 bytes and adds "n", then removes that 1 byte and
    // adds "ni"; a refusal keeps the old marked length.
    if (replaceEnd(previous, composing)) {
        markedLength_ = composing.size();
        announceChange();
    }
}

void TextField::unmarkText() {
    if (markedLength_ == 0) {
        return;
    }
    markedLength_ = 0;
    // Committing changes no characters but still sends the change events.
    announceChange();
}

void TextField::pressReturn() {
    if (!isFirstResponder()) {
        return;
    }
    unmarkText();
    const auto keep = shared_from_this();
    if (auto watcher = delegate()) {
        // The delegate's answer does not stop the event sent next.
        watcher->textFieldShouldReturn(*this);
    }
    sendActionsForControlEvents(ControlEventEditingDidEndOnExit);
}

} // namespace ui
