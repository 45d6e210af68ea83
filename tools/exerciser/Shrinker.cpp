/*
 * Shrinks a failing step list by dropping chunks and keeping each shorter list that still fails,
 * doubling the chunk count when nothing can go and easing it back by one after a drop.
 */
#include "tools/exerciser/Shrinker.h"

#include <algorithm>

namespace exerciser {

std::vector<Step> shrinkSteps(std::vector<Step> steps, const std::function<bool(const std::vector<Step>&)>& stillFails,
                              int mostTries) {
    int tries = 0;
    std::size_t chunks = 2;
    while (steps.size() >= 2 && tries < mostTries) {
        const std::size_t size = (steps.size() + chunks - 1) / chunks;
        bool dropped = false;
        // From the end first: the steps after the one that matters fall away soonest.
        for (std::size_t start = (steps.size() - 1) / size * size;; start -= size) {
            if (tries >= mostTries)
                break;
            std::vector<Step> rest(steps.begin(), steps.begin() + static_cast<long>(start));
            rest.insert(rest.end(), steps.begin() + static_cast<long>(std::min(start + size, steps.size())), steps.end());
            ++tries;
            if (!rest.empty() && stillFails(rest)) {
                steps = std::move(rest);
                dropped = true;
                break;
            }
            // start is unsigned, so the loop must stop at 0 before subtracting.
            if (start == 0)
                break;
        }
        if (dropped) {
            chunks = std::max<std::size_t>(chunks - 1, 2);
        } else if (size == 1) {
            // Every single step was tried and none could go, so nothing shorter is found this way.
            break;
        } else {
            chunks = std::min(chunks * 2, steps.size());
        }
    }
    return steps;
}

} // namespace exerciser
