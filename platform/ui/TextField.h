#pragma once

#include "platform/ui/Control.h"

#include <optional>
#include <string>

namespace ui {

class TextField;

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad
};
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
class TextField : public Control {
public:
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

protected:
    void didTapInside() override;

private:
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
    std::weak_ptr<TextFieldDelegate> delegate_;
    std::size_t markedLength_ = 0; // bytes at the end of text_
};

} // namespace ui
