/*
 * Strokes each stored line with width 1 in its own colour, one separate path per line.
 */
#include "account/CheckCodeLinesView.h"

#include "platform/gfx/GraphicsContext.h"

void CheckCodeLinesView::draw(gfx::GraphicsContext& context) const {
    context.setLineWidth(1.0);
    for (const CheckCode::Line& line : lines_) {
        context.setStrokeColor(line.color);
        context.moveTo(line.from);
        context.lineTo(line.to);
        context.strokePath();
    }
}
