/*
 * Works out what a view shows at a media time. It starts from the view's model center, transform
 * and alpha and the layer's corner radius, then walks the layer's animations and overrides each
 * value whose key path it knows. Transform animations edit parts (scale, rotation, translation)
 * that are read back from the model transform only when the first such animation appears, and
 * those parts are rebuilt into one matrix at the end.
 */
#include "platform/ui/render/Presentation.h"

#include <cmath>
#include <optional>

namespace ui::render {

namespace {

// The transform's parts that the animation key paths name, read back from its matrix.
struct TransformParts {
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double translateX = 0;
    double translateY = 0;

    // Scale x is the length of (a, b) and rotation its angle; scale y is the determinant over
    // scale x, so a mirrored matrix gives a negative scale y. Example: scale(2, 3) has a=2, b=0,
    // c=0, d=3, giving scale x 2, rotation 0, determinant 6, scale y 3. When scale x is 0, the
    // length of (c, d) is used instead.
    static TransformParts of(const AffineTransform& t) {
        TransformParts parts;
        parts.scaleX = std::hypot(t.a, t.b);
        parts.rotation = std::atan2(t.b, t.a);
        const double determinant = t.a * t.d - t.b * t.c;
        parts.scaleY = parts.scaleX > 0 ? determinant / parts.scaleX : std::hypot(t.c, t.d);
        parts.translateX = t.tx;
        parts.translateY = t.ty;
        return parts;
    }

    // Rebuilds the matrix from the parts in the order scale, rotation, translation; any shear in
    // the matrix read by of() is not among the parts.
    AffineTransform compose() const {
        return AffineTransform::scale(scaleX, scaleY)
            .concat(AffineTransform::rotation(rotation))
            .concat(AffineTransform::translation(translateX, translateY));
    }
};

} // namespace

Presentation Presentation::of(const View& view, double mediaTime) {
    const Layer& layer = view.layer();
    Presentation shown{view.center(), view.transform(), view.alpha(), layer.cornerRadius()};
    // Stays empty unless a transform key path comes up, so a view animating only opacity or
    // position keeps its model transform exactly.
    std::optional<TransformParts> parts;
    auto transformParts = [&]() -> TransformParts& {
        if (!parts) {
            parts = TransformParts::of(view.transform());
        }
        return *parts;
    };
    // Each key overwrites what an earlier one set for the same path, so the order of the keys
    // decides which wins.
    for (const std::string& key : layer.animationKeys()) {
        const BasicAnimation* animation = layer.animationForKey(key);
        if (!animation) {
            continue;
        }
        const std::optional<double> value = animation->valueAt(mediaTime);
        // An animation with no value at this time leaves the model value in place.
        if (!value) {
            continue;
        }
        const std::string& path = animation->keyPath;
        if (path == "transform.scale") {
            transformParts().scaleX = *value;
            transformParts().scaleY = *value;
        } else if (path == "transform.scale.x") {
            transformParts().scaleX = *value;
        } else if (path == "transform.scale.y") {
            transformParts().scaleY = *value;
        } else if (path == "transform.rotation" || path == "transform.rotation.z") {
            transformParts().rotation = *value;
        } else if (path == "transform.translation.x") {
            transformParts().translateX = *value;
        } else if (path == "transform.translation.y") {
            transformParts().translateY = *value;
        } else if (path == "opacity") {
            // An overshooting value such as 1.2 shows as 1.
            shown.alpha = std::clamp(*value, 0.0, 1.0);
        } else if (path == "position.x") {
            shown.center.x = *value;
        } else if (path == "position.y") {
            shown.center.y = *value;
        } else if (path == "cornerRadius") {
            shown.cornerRadius = *value;
        }
    }
    // Only a transform animation replaces the model matrix.
    if (parts) {
        shown.transform = parts->compose();
    }
    return shown;
}

} // namespace ui::render
