#pragma once

#include <string>
#include <vector>

namespace imagegen {

// The watch families the service keeps a help picture for: the K4 family calls the watch a device.
enum class HelpFamily { K4, K5 };

struct HelpSection {
    std::string heading;
    std::string body;
};

// The words of a help picture: its title, a line under it and the numbered sections.
struct HelpText {
    std::string title;
    std::string introduction;
    std::vector<HelpSection> sections;
};

// The help of the family in the language ("en", "zh-Hans" or "zh-Hant").
HelpText helpText(const std::string& language, HelpFamily family);

} // namespace imagegen
