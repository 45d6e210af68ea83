/*
 * Walks a view tree once, depth first, and lists what a picture of it shows as survey items.
 * Covers are backgrounds, bar fills, pictures that are no icons, and the keyboard; the other items
 * are label texts, field texts, shown controls and icons. Each item carries its rectangle in
 * picture coordinates, the clip its ancestors impose, the clipping and scrolling ancestors around
 * it, and an order that follows drawing order, so a later item lies above an earlier one. Opacity
 * multiplies down the tree, and a disabled control marks itself and everything under it inactive.
 */
#include "platform/ui/render/PictureSurvey.h"

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/BarPainter.h"
#include "platform/ui/render/Icons.h"
#include "platform/ui/render/TextPlacement.h"

#include <cstdio>

namespace ui::render {

namespace {

// At most this opaque, a view shows nothing; a text or a background at most this clear is not seen.
constexpr double kInvisible = 0.02;
// These are the point sizes from which a text counts as large, 18 regular or 14 bold; the large
// flag selects the lower contrast threshold.
constexpr double kLargeText = 18;
constexpr double kLargeBoldText = 14;

std::string placeOf(const Rect& rect) {
    // The rectangle is rounded to whole points, as "(10, 20, 100 x 44)", and snprintf truncates
    // anything that does not fit the buffer.
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f x %.0f)", rect.x(), rect.y(), rect.width(),
                  rect.height());
    return text;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// A control that shows something of its own, not an invisible area over others that takes taps.
bool isShownControl(const View& view, std::string& name) {
    // The name is written even when the button turns out not to be shown. It prefers the title,
    // then the name of the current or background image, then plain words.
    if (const auto* button = dynamic_cast<const Button*>(&view)) {
        const ImagePtr image =
            button->currentImage() ? button->currentImage() : button->currentBackgroundImage();
        name = !button->currentTitle().empty() ? quoted(button->currentTitle())
               : image                         ? "the picture \"" + image->name() + "\""
                                               : "a button";
        name = "the button " + name;
        const bool filled = button->backgroundColor() && button->backgroundColor()->alpha > kInvisible;
        // A button with no title, no image, no visible fill and no border is only a tap area, not
        // something seen in the picture.
        return !button->currentTitle().empty() || image || filled || button->layer().borderWidth() > 0;
    }
    if (const auto* field = dynamic_cast<const TextField*>(&view)) {
        name = "the field " + quoted(field->placeholder());
        // Any background colour counts here, whatever its alpha.
        return field->hasBorder() || field->backgroundColor();
    }
    if (dynamic_cast<const Switch*>(&view)) {
        name = "a switch";
        return true;
    }
    if (dynamic_cast<const Slider*>(&view)) {
        name = "a slider";
        return true;
    }
    if (dynamic_cast<const DatePicker*>(&view)) {
        name = "a date picker";
        return true;
    }
    // Other views leave the name untouched.
    return false;
}

std::string coverName(const View& view, const Rect& frame) {
    // Bars and labels are named before controls are tried, so a label is never named as a control.
    if (dynamic_cast<const NavigationBar*>(&view)) {
        return "the navigation bar";
    }
    if (dynamic_cast<const Toolbar*>(&view)) {
        return "the toolbar";
    }
    if (const auto* label = dynamic_cast<const Label*>(&view)) {
        return "the label " + quoted(label->text());
    }
    std::string name;
    if (isShownControl(view, name)) {
        return name;
    }
    return "a view at " + placeOf(frame);
}

// A bar's own fill, when barFill gives one, is what covers; otherwise the view's background colour
// is used.
std::optional<Color> coverColor(const View& view) {
    if (const auto* bar = dynamic_cast<const NavigationBar*>(&view)) {
        if (const auto fill = barFill(*bar)) {
            return fill;
        }
    } else if (const auto* toolbar = dynamic_cast<const Toolbar*>(&view)) {
        if (const auto fill = barFill(*toolbar)) {
            return fill;
        }
    }
    return view.backgroundColor();
}

class Surveyor {
public:
    Surveyor(const View& root, double mediaTime) : root_(root), mediaTime_(mediaTime) {
        // The survey's bounds start at the origin, and inPicture subtracts the root's bounds
        // origin so that a scrolled root's content lands inside them.
        survey_.bounds = {0, 0, root.bounds().width(), root.bounds().height()};
    }

    PictureSurvey run() {
        std::vector<Boundary> around;
        visit(root_, 1.0, survey_.bounds, around, false);
        // The keyboard is added after the whole tree, so its order lies above every view; only a
        // window root gets it.
        if (dynamic_cast<const Window*>(&root_) && Keyboard::isVisible()) {
            add({.kind = SurveyItem::Kind::Cover,
                 .subject = "the keyboard",
                 .rect = Keyboard::frame(),
                 .frame = Keyboard::frame(),
                 .clip = survey_.bounds});
        }
        return std::move(survey_);
    }

private:
    Rect inPicture(const View& view, const Rect& rect) const {
        const Rect inRoot = &view == &root_ ? rect : view.convertRectToView(rect, &root_);
        return inRoot.offsetBy(-root_.bounds().x(), -root_.bounds().y());
    }

    void add(SurveyItem item) {
        item.order = survey_.items.size();
        // A translucent cover spanning the whole picture marks everything before it as dimmed; a
        // later such cover replaces the mark.
        if (item.kind == SurveyItem::Kind::Cover && item.opacity < kOpaqueCover &&
            item.rect.contains(survey_.bounds)) {
            survey_.dimmedBelow = item.order;
        }
        survey_.items.push_back(std::move(item));
    }

    void visit(const View& view, double alpha, const Rect& clip, std::vector<Boundary>& around,
               bool inactive) {
        // Opacity multiplies down the tree, and a hidden or nearly clear view is dropped together
        // with its whole subtree.
        alpha *= view.alpha();
        if (view.isHidden() || alpha <= kInvisible) {
            return;
        }
        // The inactive flag is passed on to the subviews, so a disabled control marks its contents
        // too.
        if (const auto* control = dynamic_cast<const Control*>(&view); control && !control->isEnabled()) {
            inactive = true;
        }
        // This records where this view's own items start, so that only they take this view's
        // inactive flag below; subviews set their own.
        const std::size_t first = survey_.items.size();
        const Rect frame = inPicture(view, view.bounds());
        // The background is added before the content, so the view's text comes above its own
        // background in order.
        if (const auto color = coverColor(view); color && color->alpha * alpha > kInvisible) {
            add({.kind = SurveyItem::Kind::Cover,
                 .view = &view,
                 .subject = coverName(view, frame),
                 .rect = frame.intersection(clip),
                 .frame = frame,
                 .clip = clip,
                 .opacity = color->alpha * alpha});
        }
        addContent(view, alpha, frame, clip, around);
        for (std::size_t at = first; at < survey_.items.size(); ++at) {
            survey_.items[at].inactive = inactive;
        }
        // Only a clipping view narrows the clip its subviews get; a scroll view that does not clip
        // still becomes a boundary.
        const Rect inner = view.clipsToBounds() ? clip.intersection(frame) : clip;
        const auto* scroller = dynamic_cast<const ScrollView*>(&view);
        const bool bounds = scroller || view.clipsToBounds();
        if (bounds) {
            Boundary boundary{&view, frame, view.clipsToBounds(), scroller != nullptr};
            if (scroller) {
                const EdgeInsets inset = scroller->contentInset();
                // Content plus insets must exceed the bounds by more than half a point to count as
                // scrolling.
                boundary.scrollsAcross =
                    scroller->contentSize().width + inset.left + inset.right > view.bounds().width() + 0.5;
                boundary.scrollsDown =
                    scroller->contentSize().height + inset.top + inset.bottom > view.bounds().height() + 0.5;
            }
            // The boundary is pushed after this view's own items and popped after its subviews, so
            // each item lists the boundaries of its ancestors, not of its own view.
            around.push_back(boundary);
        }
        for (const View::Ptr& subview : view.subviews()) {
            visit(*subview, alpha, inner, around, inactive);
        }
        if (bounds) {
            around.pop_back();
        }
    }

    void addContent(const View& view, double alpha, const Rect& frame, const Rect& clip,
                    const std::vector<Boundary>& around) {
        // A label adds only its text, and the early return keeps it from also being taken as a
        // control, picture or icon.
        if (const auto* label = dynamic_cast<const Label*>(&view)) {
            if (!label->text().empty() && label->textColor().alpha > kInvisible) {
                const Font& font = label->font();
                add({.kind = SurveyItem::Kind::Text,
                     .view = &view,
                     .subject = label->text(),
                     .rect = inPicture(view, LabelText(*label).inkRect()),
                     .frame = frame,
                     .clip = clip,
                     .boundaries = around,
                     .large =
                         font.pointSize >= kLargeText || (font.bold && font.pointSize >= kLargeBoldText)});
            }
            return;
        }
        std::string name;
        const bool control = isShownControl(view, name);
        if (const auto* field = dynamic_cast<const TextField*>(&view)) {
            const FieldText text(*field);
            // Ink outside the field's text rect is cut off, and an empty intersection stays an
            // empty rect rather than being converted.
            const Rect ink = text.inkRect().intersection(field->textRect());
            const Font& font = field->font();
            add({.kind = SurveyItem::Kind::Field,
                 .view = &view,
                 .subject = text.shown(),
                 .rect = ink.isEmpty() ? Rect{} : inPicture(view, ink),
                 .frame = frame,
                 .clip = clip,
                 .boundaries = around,
                 .large = font.pointSize >= kLargeText || (font.bold && font.pointSize >= kLargeBoldText),
                 .bordered = field->hasBorder(),
                 .editing = field->isEditing()});
        }
        // A text field can add both a Field item and a Control item.
        if (control) {
            add({.kind = SurveyItem::Kind::Control,
                 .view = &view,
                 .subject = name,
                 .rect = frame.intersection(clip),
                 .frame = frame,
                 .clip = clip});
        }
        if (const auto* imageView = dynamic_cast<const ImageView*>(&view);
            imageView && !iconOf(view, mediaTime_)) {
            // A picture that is no icon (a photo, an overlay's box) hides what lies beneath it.
            if (const auto picture = pictureOf(*imageView, mediaTime_)) {
                add({.kind = SurveyItem::Kind::Cover,
                     .view = &view,
                     .subject = "the picture \"" + picture->image->name() + "\"",
                     .rect = inPicture(view, picture->rect).intersection(clip),
                     .frame = frame,
                     .clip = clip,
                     .opacity = pictureOpacity(*picture->image) * alpha});
            }
        }
        // Any view, not only an image view, can yield an icon here.
        if (const auto icon = iconOf(view, mediaTime_)) {
            add({.kind = SurveyItem::Kind::Icon,
                 .view = &view,
                 .subject = "icon " + icon->image->name(),
                 .rect = inPicture(view, icon->rect),
                 .frame = frame,
                 .clip = clip,
                 .boundaries = around,
                 .image = icon->image});
        }
    }

    const View& root_;
    double mediaTime_;
    PictureSurvey survey_;
};

} // namespace

PictureSurvey PictureSurvey::of(const View& root, double mediaTime) {
    // Each call builds a new Surveyor, which is run only once.
    return Surveyor(root, mediaTime).run();
}

} // namespace ui::render
