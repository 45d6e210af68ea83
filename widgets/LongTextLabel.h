#pragma once

#include "platform/ui/Label.h"

// A label for a text from outside (an address above all: the service's, the map's or the user's),
// which can be of any length, in a room that the layout fixes. It wraps the text into as many lines
// as its height holds and, where that is not enough, shrinks the font step by step down to
// kSmallestFontSize; only a text that does not fit even then ends with an ellipsis. It fits the text
// again whenever the text, the font or its size changes; font() is the size it is drawn in.
class LongTextLabel : public ui::Label {
public:
    static constexpr double kSmallestFontSize = 10;

    explicit LongTextLabel(gfx::Font font, const ui::Rect& frame = {});

    void setText(std::string text) override;
    // The size the label shows a text in that fits.
    void setFont(gfx::Font font) override;
    // Fits at once, so that what the label measures (sizeThatFits) is for this room and never for
    // the room of a text it showed before (a reused cell's).
    void setFrame(const ui::Rect& frame) override;
    void layoutSubviews() override;

private:
    void fit();

    gfx::Font fullSize_;
};
