#pragma once

#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

class PickerSheetView;

// The transparent controller that presents a picker sheet over the top-most screen: its view is a
// backdrop as large as the screen, which darkens while the sheet is up and catches the touches
// around it.
class PickerSheetViewController : public ui::ViewController {
public:
    static constexpr double kSlideDuration = 0.3;
    static constexpr unsigned kKeyboardCurve = 7;

    const std::shared_ptr<PickerSheetView>& pickerView() const { return pickerView_; }

    // Places the sheet below the bottom of the top-most screen and slides it up.
    void showPickerViewCompletion(const std::shared_ptr<PickerSheetView>& sheet,
                                  std::function<void()> completion);
    // Slides the sheet down, then takes itself and the backdrop away.
    void dismissWithCompletion(std::function<void()> completion);

    void loadView() override;

private:
    std::shared_ptr<PickerSheetView> pickerView_;
};
