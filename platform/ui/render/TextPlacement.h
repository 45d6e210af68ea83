#pragma once

#include "platform/ui/render/TextLayout.h"

#include <string>

typedef struct _cairo cairo_t;

namespace ui {
class Label;
class TextField;
} // namespace ui

namespace ui::render {

// A label's text as the renderer draws it: wrapped and cut to its number of lines, aligned, centred
// vertically in its bounds. The checks of a picture read from it where the text's ink lies.
class LabelText {
public:
    explicit LabelText(const Label& label);

    // In the label's bounds; empty for an empty text.
    Rect inkRect() const;
    // What drawing it can cover, in the label's bounds: its ink and the text's box.
    Rect paintedArea() const;
    void draw(cairo_t* cr) const;

private:
    const Label& label_;
    TextLayout layout_;
    Point topLeft_;
};

// What a text field shows as the renderer draws it: its text (dots when secure) or its placeholder
// in its text rectangle, the end of a long text while typing (where the caret is), and the caret.
class FieldText {
public:
    explicit FieldText(const TextField& field);

    bool showsPlaceholder() const { return showsPlaceholder_; }
    const std::string& shown() const { return shown_; }
    // In the field's bounds, before the field's own clipping to its text rectangle.
    Rect inkRect() const;
    // The text clipped to the text rectangle, with the caret while the field has the keyboard.
    void draw(cairo_t* cr) const;

private:
    static std::string shownText(const TextField& field);
    TextLayout::Options options() const;
    Point topLeft() const;

    const TextField& field_;
    Rect area_;
    bool showsPlaceholder_;
    std::string shown_;
    Size natural_;
    bool showsEnd_;
    TextLayout layout_;
    double lineHeight_;
};

} // namespace ui::render
