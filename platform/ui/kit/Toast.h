#pragma once

#include "platform/ui/Label.h"

#include <string>
#include <vector>

namespace ui::kit {

// A short message in a dark box near the bottom of the key window (its bottom edge the given
// offset above the window's), removed after its duration. Every toast shown is recorded, in order,
// for tests.
class Toast : public Label {
public:
    static constexpr double kDefaultDuration = 2.0;
    static constexpr double kDefaultBottomOffset = 50;

    struct Record {
        std::string text;
        double duration;
        double bottomOffset;
    };

    static void show(const std::string& text, double duration = kDefaultDuration,
                     double bottomOffset = kDefaultBottomOffset);

    static const std::vector<Record>& shown();
    static void clearShown();

    explicit Toast(const std::string& text);
};

} // namespace ui::kit
