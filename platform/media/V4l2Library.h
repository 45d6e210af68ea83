#pragma once

#include "platform/core/DynamicLibrary.h"

#include <libv4l2.h>

namespace media {

// libv4l2 (and its converter), opened the first time a video capture device is opened. The
// functions the device's frame source calls.
struct V4l2Library {
#define QUORVANE_V4L2_FUNCTIONS(X)                                                                           \
    X(v4l2_, fd_open)                                                                                        \
    X(v4l2_, ioctl)                                                                                          \
    X(v4l2_, read)                                                                                           \
    X(v4l2_, close)
    QUORVANE_V4L2_FUNCTIONS(QUORVANE_LIBRARY_FUNCTION)

    // load(): every function, or null when libv4l2 cannot be opened or lacks one.
    QUORVANE_LIBRARY_LOADER(V4l2Library, "libv4l2.so.0", QUORVANE_V4L2_FUNCTIONS)
};

} // namespace media
