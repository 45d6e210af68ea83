/*
 * Draws the two default annotation pictures and hands one to each view the constructor sets up:
 * the pin for Kind::pin and the dot for any other kind. Each picture is drawn on the first call to
 * imageFor and kept in a function-local static, so all views of a kind share one image.
 */
#include "platform/map/StandardAnnotationView.h"

#include "platform/gfx/BitmapContext.h"

#include <numbers>

namespace map {

namespace {

constexpr double kScale = 2.0;
constexpr double kFullCircle = 2 * std::numbers::pi;

ui::ImagePtr drawPin() {
    gfx::BitmapContext context({16, 26}, kScale);
    context.setStrokeColor(gfx::Color::darkGray());
    context.setLineWidth(2);
    // The stick runs from just under the head to the bottom edge of the 26-point-tall picture,
    // where the tip is.
    context.moveTo({8, 12});
    context.lineTo({8, 26});
    context.strokePath();
    context.addArc({8, 7}, 6.5, 0, kFullCircle, false);
    context.setFillColor(gfx::Color::fromRGB255(220, 40, 40));
    context.fillPath();
    return context.makeImage();
}

ui::ImagePtr drawUserDot() {
    gfx::BitmapContext context({20, 20}, kScale);
    context.addArc({10, 10}, 9.5, 0, kFullCircle, false);
    context.setFillColor(gfx::Color::white());
    context.fillPath();
    context.addArc({10, 10}, 6.5, 0, kFullCircle, false);
    context.setFillColor(ui::kSystemTint);
    context.fillPath();
    return context.makeImage();
}

// Both statics are initialised together on the first call, whatever kind is asked for. Any kind
// other than pin gets the dot.
const ui::ImagePtr& imageFor(StandardAnnotationView::Kind kind) {
    static const ui::ImagePtr pin = drawPin();
    static const ui::ImagePtr dot = drawUserDot();
    return kind == StandardAnnotationView::Kind::pin ? pin : dot;
}

} // namespace

StandardAnnotationView::StandardAnnotationView(std::shared_ptr<Annotation> annotation, Kind kind)
    : AnnotationView(std::move(annotation)), kind_(kind) {
    setImage(imageFor(kind));
    if (kind == Kind::pin) {
        // -13 is half the picture's 26-point height, so the picture's bottom edge lands on the
        // coordinate's point.
        setCenterOffset({0, -13}); // the tip, not the head, marks the place
    }
}

} // namespace map
