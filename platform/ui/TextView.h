#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>

namespace ui {

class Label;
class TextView;

// Optional operations; each has the neutral default. A delegate may refuse an edit (and put in a
// text of its own with setText) and hears of every change the person makes.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual void textViewDidEndEditing(TextView&) {}
    // The range is in UTF-16 code units of the text before the edit.
    virtual bool textViewShouldChangeTextInRangeReplacementText(TextView&, TextRange, const std::string&) {
        return true;
    }
    virtual void textViewDidChange(TextView&) {}
};

// Multi-line editable text, wrapped by words from the top left. A tap makes it first responder (the
// keyboard comes up). The person's edits (typing, pasting, replacing a selection) replace the
// selected range, are offered to the delegate first, and once accepted leave the insertion point
// after the new text and call textViewDidChange. Text set by code calls nothing and puts the
// insertion point at the end. Main thread only.
class TextView : public Control {
public:
    static constexpr double kTextInset = 6;

    TextView();
    explicit TextView(const Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const Font& font() const;
    void setFont(Font font);
    void setTextColor(Color color);
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }

    // In UTF-16 code units; a range beyond the text is cut to it, one inside a character widened to it.
    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The person's keyboard, only while first responder: each character typed is one edit.
    void insertText(const std::string& text);
    // A paste: the whole text is one edit of the selection.
    void paste(const std::string& text);
    void deleteBackward();

    void layoutSubviews() override;

protected:
    void didTapInside() override;

private:
    // Offers the edit of the range to the delegate and applies it when accepted.
    bool replace(TextRange range, const std::string& replacement);
    // The byte offset of a UTF-16 offset, not inside a character.
    std::size_t byteOffset(std::size_t units) const;
    void showText();

    std::string text_;
    TextRange selection_;
    std::shared_ptr<Label> textLabel_;
    std::weak_ptr<TextViewDelegate> delegate_;
};

} // namespace ui
