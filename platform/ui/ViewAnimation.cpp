/*
 * Keeps a process-wide list of recorded view animations in a function-local static, appended by
 * record and emptied by clearRecorded.
 */
#include "platform/ui/ViewAnimation.h"

namespace ui {

namespace {
std::vector<ViewAnimation>& log() {
    static std::vector<ViewAnimation> animations;
    return animations;
}
} // namespace

const std::vector<ViewAnimation>& ViewAnimation::recorded() {
    return log();
}

void ViewAnimation::record(const ViewAnimation& animation) {
    log().push_back(animation);
}

void ViewAnimation::clearRecorded() {
    log().clear();
}

} // namespace ui
