#pragma once

#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "settings/ClassTimeCheck.h"
#include "store/DeviceModel.h"
#include "store/DeviceSetModel.h"

#include <array>
#include <memory>
#include <string>

class TimePickerPanel;
class WeekdayButtons;
namespace ui {
class Button;
class Label;
} // namespace ui

// What tells the class-time screens apart; the class-time disable takes the defaults.
struct ClassTimeEditorOptions {
    int firstDayTag = 101;  // the day buttons' tags, Monday first
    bool noonBounds = true; // the morning ends by 12:00 and the afternoon starts after it
    bool disablesSaveWhileSending = false;
    bool writesPop = false;            // a successful save sets the user setting "pop" to "0"
    bool reloadsRecordsAtSave = false; // the save reads the records again first
};

// The class-time editor shared by the class-time disable and the class schedule of the watch it is
// opened for: the morning and the afternoon period on four time buttons (tags 1 to 4), picked in a
// TimePickerPanel, and the school days. The buttons' titles and the days are a working copy, reset
// to the stored values on every appearance; the save checks the times (ClassTime), sends
// "UpdateDeviceSet" and, once the service accepts it, stores what was sent (ClassDisabled1 to
// ClassDisabled4, WeekDisabled) and closes, once it is the top screen again if another is above it.
// A save locked while it runs is unlocked by its reply or its failure. A watch without a settings
// or watch record shows "00:00" and sends nothing. Main thread only. A screen adds its own rows
// below contentBottom() in viewDidLoad.
class ClassTimeEditorViewController : public ui::ViewController, public WebServiceProtocol {
public:
    static constexpr int kMorningStartTag = 1;
    static constexpr int kAfternoonEndTag = 4;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void timeSelectBtn(int tag);
    void confirmBtn();
    void cancelBtn();
    void saveBtn();
    void WebServiceGetCompleted(WebService& request) override;
    void WebServiceGetErrorError(WebService& request, const std::string& error) override;
    void setviewinfo();

    // Tags 1 to 4: morning start, morning end, afternoon start, afternoon end.
    const std::shared_ptr<ui::Button>& timeButton(int tag) const;
    const std::shared_ptr<WeekdayButtons>& dayButtons() const { return dayButtons_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveBtn_; }
    const std::shared_ptr<TimePickerPanel>& bgView() const { return bgView_; }

protected:
    ClassTimeEditorViewController(ClassTimeEditorOptions options, WatchArgument watch)
        : options_(options), watch_(*this, std::move(watch)) {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    }

    double contentBottom() const { return contentBottom_; }
    const DeviceModel& deviceModel() const { return deviceModel_; }
    // The watch the editor works for, for what a derived screen opens for it.
    const ScreenWatch& watch() const { return watch_; }
    void readRecords();

private:
    ClassTimes shownTimes() const;
    const std::optional<std::string>& storedTime(int tag) const;
    std::shared_ptr<ui::Button> makeTimeButton(const ui::Rect& frame, int tag);

    ClassTimeEditorOptions options_;
    DeviceSetModel model_;
    DeviceModel deviceModel_;
    bool hasRecords_ = false;
    double contentBottom_ = 0;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<ui::Label> morningLabel_;
    std::shared_ptr<ui::Label> afternoonLabel_;
    std::shared_ptr<ui::Label> weekLabel_;
    std::array<std::shared_ptr<ui::Button>, 4> timeButtons_;
    std::shared_ptr<WeekdayButtons> dayButtons_;
    std::shared_ptr<ui::Button> saveBtn_;
    std::shared_ptr<TimePickerPanel> bgView_;
    CloseOnTop closing_;
    ScreenWatch watch_;
};
