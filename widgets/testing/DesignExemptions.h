#pragma once

#include "platform/ui/render/PictureCheck.h"
#include "widgets/ScreenNavigationBar.h"

#include <string>
#include <vector>

// What the application's design shows below the contrast the checks of a picture ask, on purpose,
// for every screen, each with what it measures: the navigation bar's fixed green with its white
// title and back arrow (2.1:1) and the yellow titles of its right buttons (1.9:1) on it; and the
// pictures that stand for a child or a contact (a photo, not an icon, takes their place). Every
// other colour and picture is held to the checks, and so is anything on the bar that stands out less
// than the yellow does.
inline std::vector<ui::render::Exemption> designExemptions() {
    using ui::render::Rule;
    std::vector<ui::render::Exemption> allowed{
        {Rule::Contrast, "",
         "the navigation bar's green and the white (2.1:1) and yellow (1.9:1) on it are the design's",
         nullptr, ScreenNavigationBar::tintColor(), 1.9}};
    std::vector<std::string> pictures{"user_head_normal", "baby_head"};
    for (int head = 1; head <= 8; ++head)
        pictures.push_back("head_" + std::to_string(head));
    for (const std::string& picture : pictures)
        allowed.push_back({Rule::Contrast, "icon " + picture, "it stands for a person's photo"});
    return allowed;
}
