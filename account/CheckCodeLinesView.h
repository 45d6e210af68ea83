#pragma once

#include "account/CheckCode.h"
#include "platform/ui/View.h"

// The four lines that cross the check code's box, drawn over it; transparent and untouchable
// otherwise. Main thread only.
class CheckCodeLinesView : public ui::View {
public:
    using ui::View::View;

    void setLines(const std::array<CheckCode::Line, 4>& lines) { lines_ = lines; }
    const std::array<CheckCode::Line, 4>& lines() const { return lines_; }

    void draw(gfx::GraphicsContext& context) const override;

private:
    std::array<CheckCode::Line, 4> lines_{};
};
