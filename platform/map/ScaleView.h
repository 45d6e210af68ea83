#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace map {

// The map's scale: a bar of a round distance on the ground and its length as text ("200 m", "5 km").
class ScaleView : public ui::View {
public:
    static constexpr double kMaximumBarLength = 100;

    static std::shared_ptr<ScaleView> make();

    // The longest round distance whose bar fits into kMaximumBarLength points.
    void showScale(double metresPerPoint);
    // Dark on the drawn map, white over the satellite picture, so that it reads on either.
    void setOverPicture(bool overPicture);

    double barLength() const { return bar_->bounds().width(); }
    const std::string& text() const { return label_->text(); }

private:
    ScaleView();

    std::shared_ptr<ui::View> bar_;
    std::shared_ptr<ui::Label> label_;
};

} // namespace map
