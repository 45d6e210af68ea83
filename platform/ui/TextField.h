#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Keyboard.h"

#include <optional>
#include <string>

namespace ui {

class TextField;

enum class ReturnKeyType { Default, Go, Next, Done, Search, Send };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// A range of text in UTF-16 code units, as the phone counts characters.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
};

// Optional operations; each has the neutral default.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldChangeCharacters(TextField&, TextRange, const std::string&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// One line of editable text. A tap makes it first responder (the keyboard comes up); typing goes
// through the delegate, sends EditingChanged and posts kTextDidChangeNotification (object: the
// field). Text set by code sends nothing. The composing text of an input method is "marked" until
// it is committed.
//
// The text, its placeholder and the caret stand in textRect(): inset from a border (the border
// style's or the layer's own) and clear of the right view, a view at the right end inside the field
// (a button that shows the password, say).
class TextField : public Control {
public:
    // How far a bordered field keeps its text from the border, and its right view from the edge.
    static constexpr double kBorderInset = 7;
    static constexpr double kRightViewMargin = 6;

    static constexpr const char* kTextDidChangeNotification = "TextFieldTextDidChange";
    static constexpr const char* kTextDidBeginEditingNotification = "TextFieldTextDidBeginEditing";
    static constexpr const char* kTextDidEndEditingNotification = "TextFieldTextDidEndEditing";

    TextField();
    explicit TextField(const Rect& frame);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
    const Font& font() const { return font_; }
    void setFont(Font font) { font_ = std::move(font); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure) { secure_ = secure; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style) { borderStyle_ = style; }
    // A border style other than none, or a border of the field's layer.
    bool hasBorder() const;
    // Becomes a subview, at the right end of the field and centred on its height.
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    Rect textRect() const;
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    bool isEditing() const { return isFirstResponder(); }

    // The composing part at the end of the text, if an input method is composing.
    bool hasMarkedText() const { return markedLength_ > 0; }
    std::string markedText() const;

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The person's keyboard: only while first responder. Each character is offered to the delegate
    // and, when accepted, added with its events.
    void insertText(const std::string& text);
    void deleteBackward();
    // An input method's composition: replaces the marked text (and posts the change) or commits it.
    void setMarkedText(const std::string& composing);
    void unmarkText();
    // The return key: asks the delegate and sends EditingDidEndOnExit.
    void pressReturn();

    // The input language of the keyboard in use ("en-US", "zh-Hans", ...), for every field.
    static const std::string& textInputModePrimaryLanguage();
    static void setTextInputModePrimaryLanguage(std::string language);

    void layoutSubviews() override;

protected:
    void didTapInside() override;

private:
    Rect rightViewRect() const;
    bool replaceEnd(std::size_t removeBytes, const std::string& replacement);
    void announceChange();

    std::string text_;
    std::string placeholder_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool secure_ = false;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    std::shared_ptr<View> rightView_;
    std::weak_ptr<TextFieldDelegate> delegate_;
    std::size_t markedLength_ = 0; // bytes at the end of text_
};

} // namespace ui
