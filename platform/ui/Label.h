#pragma once

#include "platform/ui/View.h"

#include <string>

namespace ui {

// Read-only text. It takes no touches unless told to.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);

    const std::string& text() const { return text_; }
    // Virtual, so that a label that fits its text to its room learns of each new text and font.
    virtual void setText(std::string text) { text_ = std::move(text); }
    const Font& font() const { return font_; }
    virtual void setFont(Font font) { font_ = std::move(font); }
    Color textColor() const { return textColor_; }
    void setTextColor(Color color) { textColor_ = color; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; }
    // 0 means as many as the text needs.
    int numberOfLines() const { return lines_; }
    void setNumberOfLines(int lines) { lines_ = lines; }
    bool isUnderlined() const { return underlined_; }
    void setUnderlined(bool underlined) { underlined_ = underlined; }

    Size sizeThatFits(Size size) const override;

private:
    std::string text_;
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    int lines_ = 1;
    bool underlined_ = false;
};

} // namespace ui
