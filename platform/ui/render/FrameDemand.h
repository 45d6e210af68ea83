#pragma once

#include <cstdint>
#include <optional>

namespace ui {
class View;
}

namespace ui::render {

// Whether a desktop window needs a new picture. Views change on the main thread alone, so the tree
// can differ from its last picture only after work of the main loop (a task, a timer, a reply, the
// desktop's input) or, with no work at all, while a layer animation or an image view's frames play.
// An idle screen is drawn once and then left as it is.
//
// The host's own work (its frames, its looks at the desktop's events) changes nothing: it counts
// what of its own has ended, `ownWork`, and the demand leaves that out.
class FrameDemand {
public:
    // Whether other work of the main loop has run since the last frame ended.
    bool workSinceLastFrame(std::uint64_t ownWork) const;
    // Called once a frame, after the desktop's input was handed on.
    bool needsFrame(const View& root, bool inputHandled, double mediaTime, std::uint64_t ownWork);
    // Called at the end of each frame, drawn or not.
    void frameEnded(std::uint64_t ownWork);
    // Whether the last frame showed something that changes with time: the next one is due.
    bool isMoving() const { return moving_; }

private:
    std::optional<std::uint64_t> workSeen_;
    std::uint64_t ownWorkSeen_ = 0;
    bool moving_ = false;
};

// Whether something shown in the tree changes with time alone at this media time: a layer animation
// that is running, or an image view playing its frames.
bool changesWithTime(const View& root, double mediaTime);

} // namespace ui::render
