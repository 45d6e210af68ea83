#pragma once

#include "platform/core/Clock.h"
#include "platform/ui/Control.h"
#include "platform/ui/PickerView.h"
#include "store/DeviceModel.h"
#include "widgets/PickerSheetViewDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class BarButtonItem;
class DatePicker;
class Label;
class Toolbar;
} // namespace ui

class PickerSheetViewController;

// The bottom sheet in which the person picks one value: a toolbar (Cancel, the title, Done) over
// a picker of text rows or a date picker. It rises over the top-most screen and reports the choice
// to its delegate. Its date picker is preset to the birthday of the watch its caller hands it: the
// watch the calling screen shows, whichever watch has become current since it opened.
class PickerSheetView : public ui::Control, public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    static constexpr double kToolbarHeight = 44;
    static constexpr double kPickerHeight = 216;

    enum Style : unsigned { Rows = 0, DateOnly = 1, DateAndTime = 2, TimeOnly = 3 };

    // Builds the sheet with the title and the delegate, in the row style, with the watch's birthday
    // preset (today without a watch).
    static std::shared_ptr<PickerSheetView>
    initWithTitleDelegate(const std::string& title, std::weak_ptr<PickerSheetViewDelegate> delegate,
                          std::optional<DeviceModel> watch);

    unsigned actionSheetPickerStyle() const { return style_; }
    void setActionSheetPickerStyle(unsigned style);
    const std::vector<std::vector<std::string>>& titlesForComponents() const { return titles_; }
    void setTitlesForComponents(std::vector<std::vector<std::string>> titles) { titles_ = std::move(titles); }
    const std::optional<ui::Font>& titleFont() const { return titleFont_; }
    void setTitleFont(std::optional<ui::Font> font) { titleFont_ = std::move(font); }
    // The date last confirmed with Done in a date style.
    std::optional<core::WallTime> date() const { return date_; }
    std::shared_ptr<PickerSheetViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PickerSheetViewDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::Toolbar>& toolbar() const { return toolbar_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::PickerView>& pickerView() const { return pickerView_; }
    const std::shared_ptr<ui::DatePicker>& datePicker() const { return datePicker_; }
    // The watch whose birthday the preset read.
    const std::optional<DeviceModel>& model() const { return model_; }

    void show();
    void showWithCompletion(std::function<void()> completion);
    void dismiss();
    void dismissWithCompletion(std::function<void()> completion);
    std::shared_ptr<PickerSheetViewController> presenter() const { return presenter_.lock(); }

    // The toolbar's buttons.
    void pickerDoneClicked();
    void pickerCancelClicked();

    // Row picker data source and delegate.
    int numberOfComponentsInPickerView(ui::PickerView&) override;
    int numberOfRowsInComponent(ui::PickerView&, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView&, int row, int component,
                                         const std::shared_ptr<ui::View>& reusing) override;
    std::optional<double> widthForComponent(ui::PickerView& picker, int component) override;
    void didSelectRow(ui::PickerView&, int row, int component) override;

    explicit PickerSheetView(const std::string& title);

private:
    void presetBirthday();

    unsigned style_ = Rows;
    std::vector<std::vector<std::string>> titles_;
    std::optional<ui::Font> titleFont_;
    std::optional<core::WallTime> date_;
    std::weak_ptr<PickerSheetViewDelegate> delegate_;
    std::weak_ptr<PickerSheetViewController> presenter_;
    std::shared_ptr<ui::Toolbar> toolbar_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::PickerView> pickerView_;
    std::shared_ptr<ui::DatePicker> datePicker_;
    std::optional<DeviceModel> model_;
};
