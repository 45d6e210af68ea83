#pragma once

#include "platform/map/AnnotationView.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// The replay marker's view: a bubble with the watch's name, the fix's positioning type and its time
// above the watch picture.
class HistoryAnntaionView : public map::AnnotationView {
public:
    using map::AnnotationView::AnnotationView;

    void createUIWithNameAndTypeAndTime(const std::string& name, const std::string& type,
                                        const std::string& time);
    // Where the bubble with its texts lies for a marker at the point, in the point's coordinates.
    static ui::Rect bubbleAt(ui::Point anchor);

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& typeLabel() const { return typeLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

private:
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> typeLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
};
