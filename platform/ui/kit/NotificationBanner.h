#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class ImageView;
class Label;
} // namespace ui

namespace ui::kit {

// The in-app notification banner: a dark strip with a picture, a title and a detail text that
// slides down over the top of the key window and slides away after its duration. Every banner
// shown is recorded, in order, for tests.
class NotificationBanner : public View {
public:
    static constexpr double kHeight = 64;
    static constexpr double kSlideDuration = 0.3;
    struct Record {
        std::string title;
        std::string detail;
        std::string imageName;
        double duration;
    };

    static void show(const std::string& title, const std::string& detail, const std::string& imageName,
                     double duration);
    static const std::vector<Record>& shown();
    static void clearShown();

    NotificationBanner(const std::string& title, const std::string& detail, const std::string& imageName);
    void layoutSubviews() override;

private:
    std::shared_ptr<ImageView> image_;
    std::shared_ptr<Label> title_;
    std::shared_ptr<Label> detail_;
};

} // namespace ui::kit
