#pragma once

#include "platform/gfx/Image.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace gfx::testing {

// The largest difference of one channel between two pictures of the same size, from 0 to 255.
inline int largestDifference(const Image& a, const Image& b) {
    EXPECT_EQ(a.pixelWidth(), b.pixelWidth());
    EXPECT_EQ(a.pixelHeight(), b.pixelHeight());
    int largest = 0;
    for (int y = 0; y < std::min(a.pixelHeight(), b.pixelHeight()); ++y)
        for (int x = 0; x < std::min(a.pixelWidth(), b.pixelWidth()); ++x)
            for (int shift = 0; shift < 32; shift += 8)
                largest = std::max(largest, std::abs(static_cast<int>((a.pixelARGB(x, y) >> shift) & 0xff) -
                                                     static_cast<int>((b.pixelARGB(x, y) >> shift) & 0xff)));
    return largest;
}

} // namespace gfx::testing
