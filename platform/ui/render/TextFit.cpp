/*
 * Finds labels whose text does not fit: walks the laid-out visible tree, measures each non-empty
 * label's text with TextLayout in its font, and collects those needing more than half a point
 * beyond their bounds.
 */
#include "platform/ui/render/TextFit.h"

#include "platform/ui/Label.h"
#include "platform/ui/render/TextLayout.h"

namespace ui::render {

namespace {

// Less than this is rounding, not a cut.
constexpr double kTolerance = 0.5;

bool isCut(const Label& label, Size& needed) {
    const Size room = label.bounds().size;
    TextLayout::Options options;
    // One line is measured unwrapped, so it can be cut in width or height. Otherwise the text
    // wraps at the bounds' width and is cut by height or by more lines than allowed; 0 sets no
    // line limit.
    if (label.numberOfLines() == 1) {
        options.singleLine = true;
        needed = TextLayout(label.text(), label.font(), options).size();
        return needed.width > room.width + kTolerance || needed.height > room.height + kTolerance;
    }
    options.width = room.width;
    const TextLayout layout(label.text(), label.font(), options);
    needed = layout.size();
    const bool tooManyLines = label.numberOfLines() > 1 && layout.lineCount() > label.numberOfLines();
    return tooManyLines || needed.height > room.height + kTolerance;
}

void collect(const View& view, std::vector<CutText>& found) {
    // A hidden or nearly transparent view is skipped with its whole subtree.
    if (view.isHidden() || view.alpha() <= 0.01) {
        return;
    }
    if (const auto* label = dynamic_cast<const Label*>(&view); label && !label->text().empty()) {
        Size needed;
        if (isCut(*label, needed)) {
            found.push_back({label, label->text(), label->bounds().size, needed});
        }
    }
    for (const auto& child : view.subviews()) {
        collect(*child, found);
    }
}

} // namespace

std::vector<CutText> cutTexts(View& root) {
    root.layoutIfNeeded();
    std::vector<CutText> found;
    collect(root, found);
    return found;
}

} // namespace ui::render
