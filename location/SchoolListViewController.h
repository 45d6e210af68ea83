#pragma once

#include "screenkit/WatchArgument.h"
#include "settings/ClassTimeEditorViewController.h"

#include <memory>

namespace ui {
class Button;
class Label;
} // namespace ui

// The class schedule of the watch it is opened for: the class-time editor with the school days tagged 11 to
// 17, no noon bounds, the save locked while it runs, "pop" written and the records read again at
// the save; below the days, the school address and the way to the school place picker. Main thread
// only.
class SchoolListViewController : public ClassTimeEditorViewController {
public:
    static ClassTimeEditorOptions scheduleOptions();

    explicit SchoolListViewController(WatchArgument watch)
        : ClassTimeEditorViewController(scheduleOptions(), std::move(watch)) {}

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void schoolMap();

    const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<ui::Button>& addressButton() const { return addressButton_; }

private:
    std::shared_ptr<ui::Label> addressLabel_;
    std::shared_ptr<ui::Button> addressButton_;
};
