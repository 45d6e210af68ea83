/*
 * Decides each frame whether to redraw by comparing the main loop's count of work run with the
 * host's own count, and by walking the tree for anything that changes with time. needsFrame and
 * frameEnded are called in that order each frame. workSeen_ stays empty until the first
 * frameEnded, so the first frame is always wanted.
 */
#include "platform/ui/render/FrameDemand.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/ImageView.h"

namespace ui::render {

bool FrameDemand::workSinceLastFrame(std::uint64_t ownWork) const {
    if (!workSeen_) {
        return true;
    }
    // Example: loop work went from 10 to 13 while the host's own went from 5 to 7; 3 > 2, so one
    // callback was other work.
    return core::RunLoop::main().workRun() - *workSeen_ > ownWork - ownWorkSeen_;
}

bool FrameDemand::needsFrame(const View& root, bool inputHandled, double mediaTime, std::uint64_t ownWork) {
    const bool moving = changesWithTime(root, mediaTime);
    // A motion that has just ended is drawn once more, at rest.
    const bool wanted = workSinceLastFrame(ownWork) || inputHandled || moving || moving_;
    moving_ = moving;
    return wanted;
}

void FrameDemand::frameEnded(std::uint64_t ownWork) {
    workSeen_ = core::RunLoop::main().workRun();
    ownWorkSeen_ = ownWork;
}

bool changesWithTime(const View& root, double mediaTime) {
    // A hidden view stops the walk: nothing under it counts as moving.
    if (root.isHidden()) {
        return false;
    }
    const Layer& layer = root.layer();
    for (const std::string& key : layer.animationKeys()) {
        const BasicAnimation* animation = layer.animationForKey(key);
        if (animation && animation->valueAt(mediaTime)) {
            return true;
        }
    }
    if (const auto* image = dynamic_cast<const ImageView*>(&root); image && image->isAnimating()) {
        return true;
    }
    for (const View::Ptr& subview : root.subviews()) {
        if (changesWithTime(*subview, mediaTime)) {
            return true;
        }
    }
    return false;
}

} // namespace ui::render
