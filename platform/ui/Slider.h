#pragma once

#include "platform/ui/Control.h"

#include <memory>

namespace ui {

// A horizontal slider: a track, its filled part up to the value, and a round thumb. Dragging the
// thumb (or touching the track) moves the value and sends ValueChanged at every move while the
// finger is down. The value always lies in [minimumValue, maximumValue]; a value not finite is
// ignored. Drawn by its subviews.
class Slider : public Control {
public:
    static constexpr double kThumbSize = 28;
    static constexpr double kTrackHeight = 2;

    Slider();
    explicit Slider(const Rect& frame);

    float value() const { return value_; }
    // Clamped to the range; sends nothing (only the finger does).
    void setValue(float value, bool animated = false);
    float minimumValue() const { return minimum_; }
    float maximumValue() const { return maximum_; }
    // A range whose ends are swapped or not finite is ignored; the value is clamped into the new one.
    void setRange(float minimumValue, float maximumValue);
    Color minimumTrackTintColor() const { return minimumTint_; }
    void setMinimumTrackTintColor(Color color);

    // The thumb's centre in the slider's bounds for a value: where a finger grabs it.
    Point pointForValue(float value) const;
    float valueForPoint(Point point) const;

    void layoutSubviews() override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;

private:
    void build();
    void follow(const Touches& touches);

    float value_ = 0;
    float minimum_ = 0;
    float maximum_ = 1;
    bool dragging_ = false;
    Color minimumTint_ = kSystemTint;
    std::shared_ptr<View> track_;
    std::shared_ptr<View> filled_;
    std::shared_ptr<View> thumb_;
};

} // namespace ui
