#pragma once

#include <vector>

namespace ui {

// Options of a view animation (bits as the toolkit numbers them); the curve is a number in bits 16 up.
enum AnimationOption : unsigned {
    AnimationAllowUserInteraction = 1u << 1,
    AnimationBeginFromCurrentState = 1u << 2,
    AnimationRepeat = 1u << 3,
    AnimationAutoreverse = 1u << 4,
    AnimationCurveEaseInOut = 0u << 16,
    AnimationCurveEaseIn = 1u << 16,
    AnimationCurveEaseOut = 2u << 16,
    AnimationCurveLinear = 3u << 16,
};

constexpr unsigned animationCurveOption(unsigned curve) {
    return curve << 16;
}

// One view animation as it was asked for, kept so that tests and the renderer can see how the
// model's changes were meant to move.
struct ViewAnimation {
    double duration = 0;
    double delay = 0;
    unsigned options = 0;

    unsigned curve() const { return (options >> 16) & 0xf; }

    // Every animation started since the last clear, oldest first.
    static const std::vector<ViewAnimation>& recorded();
    static void record(const ViewAnimation& animation);
    static void clearRecorded();
};

} // namespace ui
