/*
 * Paints image views, button pictures, alert separators and switches with cairo. It also places a
 * button's picture, which ContentPainter uses as overflow. An image view that is not animating,
 * under a transform without rotation or shear, draws from a copy scaled to device pixels and
 * cached on the view. A button's picture goes just left of its title's measured text and is faded
 * when a state has no distinct picture. A disabled switch is drawn into a group and composited at
 * half opacity.
 */
#include "platform/ui/render/ControlPainter.h"

#include "platform/gfx/ScaledCopy.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/render/Drawing.h"
#include "platform/ui/render/Style.h"

#include <cairo.h>
#include <cmath>

namespace ui::render {

namespace {

constexpr double kFadedOpacity = 0.5;
constexpr double kKnobInset = 2;

// Pictures are compared by pointer: a disabled or highlighted state whose picture equals the
// normal one draws at 0.5, while a distinct picture for that state draws fully opaque.
double pictureOpacity(const Button& button, ImagePtr (Button::*picture)(unsigned) const) {
    const unsigned state = button.state();
    const ImagePtr normal = (button.*picture)(ControlStateNormal);
    if ((state & ControlStateDisabled) && (button.*picture)(ControlStateDisabled) == normal) {
        return kFadedOpacity;
    }
    if ((state & ControlStateHighlighted) && (button.*picture)(ControlStateHighlighted) == normal) {
        return kFadedOpacity;
    }
    return 1.0;
}

// Where the picture goes beside the title: just before the title's text, the two side by side as
// the title's alignment places the text; alone, by the content alignment.
Rect placeButtonImage(const Button& button, const gfx::Image& image) {
    const Rect content = button.bounds().insetBy(button.contentEdgeInsets());
    const Size size = image.size();
    const std::string title = button.currentTitle();
    // Without a title, the picture is centred at its own size if it fits, otherwise scaled to fit.
    // It is then shifted sideways by the alignment. For a content rect at x 10, 100 wide, and a
    // centred picture 40 wide at x 40, Left shifts it by 10 − 40 = −30 to x 10. Fill stretches the
    // picture over the whole content rect.
    if (title.empty()) {
        const bool fits = size.width <= content.width() && size.height <= content.height();
        const Rect centred =
            placeImage(size, content, fits ? ContentMode::Center : ContentMode::ScaleAspectFit);
        switch (button.contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Left:
            return centred.offsetBy(content.minX() - centred.minX(), 0);
        case ContentHorizontalAlignment::Right:
            return centred.offsetBy(content.maxX() - centred.maxX(), 0);
        case ContentHorizontalAlignment::Fill:
            return content;
        case ContentHorizontalAlignment::Center:
            break;
        }
        return centred;
    }
    const Rect titleArea = button.titleLabel()->frame();
    // The text width is capped at the label's frame width. For a frame at x 20, 100 wide, with 60
    // points of centred text, textLeft is 20 + 20 = 40, and a 24-wide picture lands at x 16,
    // centred vertically in the content.
    const double textWidth = std::min(titleArea.width(), button.titleLabel()->font().sizeOfText(title).width);
    double textLeft = titleArea.minX();
    switch (button.titleLabel()->textAlignment()) {
    case TextAlignment::Center:
        textLeft += (titleArea.width() - textWidth) / 2;
        break;
    case TextAlignment::Right:
        textLeft = titleArea.maxX() - textWidth;
        break;
    case TextAlignment::Left:
        break;
    }
    // The result can lie outside the bounds, for example left of a title that starts near the
    // edge; buttonImageArea reports it for that reason.
    return {textLeft - size.width, content.midY() - size.height / 2, size.width, size.height};
}

// The picture scaled once to the device pixels of where it is placed, kept by the view for the next
// frames (or made ahead by the picture loader); none where it shows at its own pixels, is small, or
// the user space is turned.
ImagePtr scaledCopy(cairo_t* cr, const ImageView& view, const ImagePtr& image, const Rect& placed) {
    cairo_matrix_t toDevice;
    cairo_get_matrix(cr, &toDevice);
    // A rotation or shear in the matrix means device pixels don't line up with the picture's axes,
    // so it is drawn from the original.
    if (toDevice.xy != 0 || toDevice.yx != 0) {
        return nullptr;
    }
    // xx and yy are the horizontal and vertical scale to device pixels; scaledCopySize gives no
    // size when a copy is not worth making.
    const auto size = gfx::scaledCopySize(image->pixelSize(), placed.size, toDevice.xx, toDevice.yy);
    if (!size) {
        return nullptr;
    }
    // The view caches by source picture and target size. On a miss, the copy is made once and
    // stored for the following frames.
    if (ImagePtr kept = view.scaledCopy(image, *size)) {
        return kept;
    }
    ImagePtr copy = gfx::scaledCopy(*image, *size, placed.size);
    view.keepScaledCopy(image, copy);
    return copy;
}

} // namespace

void paintImageView(cairo_t* cr, const ImageView& view, double mediaTime) {
    const ImagePtr image = view.displayedImage(mediaTime);
    if (!image) {
        return;
    }
    const Rect placed = placeImage(image->size(), view.bounds(), view.contentMode());
    // An animating view shows a changing frame, so it skips the cache and draws the picture
    // itself.
    const ImagePtr copy = view.isAnimating() ? nullptr : scaledCopy(cr, view, image, placed);
    drawPlacedImage(cr, copy ? *copy : *image, placed, view.bounds());
}

Rect buttonImageArea(const Button& button) {
    const ImagePtr image = button.currentImage();
    return image ? placeButtonImage(button, *image) : Rect{};
}

void paintButton(cairo_t* cr, const Button& button, bool withImage) {
    if (const ImagePtr background = button.currentBackgroundImage()) {
        drawImage(cr, *background, button.bounds(), ContentMode::ScaleToFill,
                  pictureOpacity(button, &Button::backgroundImageForState));
    }
    if (const ImagePtr image = button.currentImage(); image && withImage) {
        // ScaleToFill draws the picture exactly into the rect placeButtonImage chose, which
        // already has the picture's size or its fitted size.
        drawImage(cr, *image, placeButtonImage(button, *image), ContentMode::ScaleToFill,
                  pictureOpacity(button, &Button::imageForState));
    }
}

void paintAlertSeparators(cairo_t* cr, AlertView& alert) {
    if (alert.subviews().empty() || alert.numberOfButtons() == 0) {
        return;
    }
    // The alert's first subview is taken as its box; button frames are shifted by the box origin
    // into the alert's coordinates.
    const View& box = *alert.subviews().front();
    const Point origin = box.frame().origin;
    const Color line = Color::black(0.15);
    for (int i = 0; i < alert.numberOfButtons(); ++i) {
        const auto button = alert.buttonAtIndex(i);
        if (!button || button->isHidden()) {
            continue;
        }
        const Rect frame = button->frame().offsetBy(origin.x, origin.y);
        hairline(cr, {frame.minX(), frame.minY()}, {frame.maxX(), frame.minY()}, line);
        // A vertical line goes only on a button that does not start at the box's left edge. With
        // two buttons at x 0 and x 135, both get a top line and only the second gets a divider at
        // x 135.
        if (frame.minX() > origin.x) {
            hairline(cr, {frame.minX(), frame.minY()}, {frame.minX(), frame.maxY()}, line);
        }
    }
}

void paintSwitch(cairo_t* cr, const Switch& toggle) {
    const Rect track = toggle.bounds();
    const double radius = track.height() / 2;
    const bool faded = !toggle.isEnabled();
    // Grouping makes track, shadow and knob fade as one picture, so the overlapping shapes do not
    // show through each other at half opacity.
    if (faded) {
        cairo_push_group(cr);
    }
    if (toggle.isOn()) {
        fillRoundedRect(cr, track, radius, toggle.onTintColor());
    } else {
        fillRoundedRect(cr, track, radius, Color::white());
        strokeRoundedRectInside(cr, track, radius, 1.5, style::kSwitchTrackOff);
    }
    // For a track 31 high spanning x 0 to 51: radius 15.5, knob radius 13.5, and the knob centre
    // at 51 − 15.5 = 35.5 when on, or 15.5 when off.
    const double knobRadius = radius - kKnobInset;
    const Point knob{toggle.isOn() ? track.maxX() - radius : track.minX() + radius, track.midY()};
    // The shadow is drawn first: a circle half a point larger, 1.5 points lower and 12 % black,
    // left peeking out below the knob.
    fillCircle(cr, {knob.x, knob.y + 1.5}, knobRadius + 0.5, Color::black(0.12));
    fillCircle(cr, knob, knobRadius, Color::white());
    if (faded) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, kFadedOpacity);
    }
}

} // namespace ui::render
