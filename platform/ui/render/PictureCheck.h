#pragma once

#include "platform/ui/View.h"

#include <optional>
#include <string>
#include <vector>

namespace ui::render {

// What the checks of a picture refuse.
enum class Rule {
    // A label's text cut by its own frame (an ellipsis, lines left out).
    CutText,
    // A text drawn beyond the screen, its scroll view or a view that clips it.
    Outside,
    // A text or a text field partly hidden by a view above it, or showing through a translucent one.
    Covered,
    // A text over another text or over a control.
    Overlap,
    // A text or an icon that stands out from what lies behind it by less than 4.5:1 (body text) or 3:1
    // (large text and icons), measured on the picture.
    Contrast,
    // A bordered field whose text or placeholder touches the border.
    FieldInset,
};

const char* ruleName(Rule rule);

struct Finding {
    Rule rule;
    // The text as shown (a field's text or placeholder), or "icon" and the picture's name.
    std::string subject;
    // What is wrong, for a person.
    std::string detail;
    // Where, in the picture's points.
    Rect where;
    // The view that shows it (none for the keyboard).
    const View* view = nullptr;
    // Contrast: the ratio measured.
    double measured = 0;
};

std::string describe(const Finding& finding);

// A rule a screen breaks on purpose, with the reason, which the test states: for one subject (a text
// or a field's text as shown, "icon" and the picture's name), for everything a view shows (its
// subviews' texts and icons too), or, for contrast, for what a navigation bar tinted in a colour
// shows (an application's fixed bar colours). A contrast exemption says what the colours it
// allows measure: it allows nothing that stands out less.
struct Exemption {
    Rule rule;
    std::string subject;
    std::string reason;
    const View* within = nullptr;
    std::optional<Color> barTint = std::nullopt;
    double atLeast = 0;

    bool allows(const Finding& finding) const;
};

// Everything the checks find in a picture of the tree under the root (a window: the screen with its
// keyboard), less what the exemptions allow. The tree is laid out first, as a picture of it would be;
// the picture is the one drawn of it now, or made here.
std::vector<Finding> checkPicture(View& root, const std::vector<Exemption>& exemptions = {});
std::vector<Finding> checkPicture(View& root, const gfx::Image& picture,
                                  const std::vector<Exemption>& exemptions = {});

} // namespace ui::render
