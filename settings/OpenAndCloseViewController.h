#pragma once

#include "platform/ui/ViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceSetModel.h"

#include <memory>
#include <optional>
#include <string>

class TimePickerPanel;
namespace ui {
class Button;
class Label;
} // namespace ui

// The times at which the watch it is opened for switches itself on and off. The pending times live
// in the two labels: they start as the stored times each time the screen is about to be shown and
// change by a confirmed pick; the save sends them with "UpdateDeviceSet" and, once the service
// accepts them, stores what was sent (TimerClose, then TimerOpen) and closes. A watch without a
// settings or watch record sends nothing. Main thread only.
class OpenAndCloseViewController : public ui::ViewController, public WebServiceProtocol {
public:
    // Laid out below the navigation bar.
    explicit OpenAndCloseViewController(WatchArgument watch) : watch_(*this, std::move(watch)) {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
    }

    static constexpr int kOpenTag = 1;
    static constexpr int kCloseTag = 2;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void openAction();
    void closeAction();
    void confirmBtn();
    void cancelBtn();
    void saveBtn();
    void WebServiceGetCompleted(WebService& request) override;
    void setviewinfo();

    const std::shared_ptr<ui::Label>& openTime() const { return openTime_; }
    const std::shared_ptr<ui::Label>& closeTime() const { return closeTime_; }
    const std::shared_ptr<ui::Label>& openTimeLabel() const { return openTimeLabel_; }
    const std::shared_ptr<ui::Label>& closeTimeLabel() const { return closeTimeLabel_; }
    const std::shared_ptr<TimePickerPanel>& bgView() const { return bgView_; }
    const std::shared_ptr<ui::Button>& saveButton() const { return saveButton_; }

private:
    void openPicker(int tag, const std::optional<std::string>& stored);
    std::shared_ptr<ui::Label> addTimeRow(double y, std::shared_ptr<ui::Label>& caption,
                                          void (OpenAndCloseViewController::*action)());

    DeviceSetModel model_;
    bool hasRecords_ = false;
    std::shared_ptr<ui::Label> openTimeLabel_;
    std::shared_ptr<ui::Label> closeTimeLabel_;
    std::shared_ptr<ui::Label> openTime_;
    std::shared_ptr<ui::Label> closeTime_;
    std::shared_ptr<ui::Label> noticeLabel_;
    std::shared_ptr<ui::Button> saveButton_;
    std::shared_ptr<TimePickerPanel> bgView_;
    CloseOnTop closing_;
    ScreenWatch watch_;
};
