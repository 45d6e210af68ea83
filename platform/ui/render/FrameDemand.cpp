#include "platform/ui/render/FrameDemand.h"

#include "platform/core/RunLoop.h"
#include "platform/ui/ImageView.h"

namespace ui::render {

bool FrameDemand::needsFrame(const View& root, bool inputHandled, double mediaTime, std::uint64_t ownWork) {
    const std::uint64_t work = core::RunLoop::main().workRun();
    const bool workSince = !workSeen_ || work - *workSeen_ > ownWork;
    const bool moving = changesWithTime(root, mediaTime);
    // A motion that has just ended is drawn once more, at rest.
    const bool wanted = workSince || inputHandled || moving || moving_;
    moving_ = moving;
    return wanted;
}

void FrameDemand::frameEnded() {
    workSeen_ = core::RunLoop::main().workRun();
}

bool changesWithTime(const View& root, double mediaTime) {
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
