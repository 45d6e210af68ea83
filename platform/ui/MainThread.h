#pragma once

#include "platform/core/RunLoop.h"

#include <cassert>

namespace ui {

// Views and controllers belong to the main thread; debug builds stop at a touch from another one.
inline void assertMainThread() {
    assert(core::RunLoop::isMainThread() && "views and controllers are main-thread only");
}

} // namespace ui
