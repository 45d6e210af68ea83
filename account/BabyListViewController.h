#pragma once

#include "account/ChildProfile.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/kit/ImageCropperViewController.h"
#include "screenkit/CloseOnTop.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"
#include "widgets/PickerSheetViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
class TextField;
} // namespace ui

class PickerSheetView;
struct ServiceReply;
class BabyHeartTableViewCell;

// The editor of the child's profile of the watch it is opened for: picture, nickname, the watch's two
// numbers and, in the full form, gender, birthday and grade, with the entries to the school and home
// screens. It reads the watch's rows at load, at each appearance and at the save, always of that
// watch, whichever one has become current meanwhile. The rows edit
// working copies in the user settings (ChildProfile); the save button sends them in one
// "UpdateDevice", and an accepted save is written into the watch's row, announced with
// changeHeadImage and ends the screen. The K4 form (ChildProfile::isK4Form) shows and sends only the
// picture, the name and the numbers.
//
// A new picture comes from the camera or the album through the image picker and the cropper; while
// they are shown the rows are not reloaded ("pop" "1"), so the edits stay. Pushed by the root
// container on showBabyList; main thread only. A request that fails on the way is not reported, and
// the save button stays disabled until the screen is opened again.
class BabyListViewController : public ui::ViewController,
                               public WebServiceProtocol,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public ui::AlertViewDelegate,
                               public PickerSheetViewDelegate,
                               public ui::kit::ActionSheetDelegate,
                               public media::ImagePickerControllerDelegate,
                               public ui::kit::ImageCropperDelegate {
public:
    // Request tags.
    static constexpr int kUpdateDeviceTag = 0;
    static constexpr int kGetDeviceDetailTag = 1;
    // Picker sheet tags.
    static constexpr int kGenderSheetTag = 1;
    static constexpr int kGradeSheetTag = 2;
    static constexpr int kBirthdaySheetTag = 6;

    explicit BabyListViewController(WatchArgument watch);
    ~BabyListViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void touchesBegan(const ui::Touches& touches) override;
    void setviewinfo();

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView,
                                                  const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void textFiledEditChanged(ui::TextField& field);

    void actionSheetPickerViewDidSelectTitles(PickerSheetView& sheet,
                                              const std::vector<std::optional<std::string>>& titles) override;
    void actionSheetPickerViewDidSelectDate(PickerSheetView& sheet, core::WallTime date) override;

    // The picture button: the sheet of picture sources.
    void btn();
    void didClickOnButtonIndex(ui::kit::ActionSheet& sheet, int index) override;
    void imagePickerControllerDidFinishPickingImage(media::ImagePickerController& picker,
                                                    const gfx::ImagePtr& image) override;
    void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
    void imagePickerControllerCouldNotReadImage(media::ImagePickerController& picker) override;
    void imageCropperDidFinished(ui::kit::ImageCropperViewController& cropper,
                                 const gfx::ImagePtr& cropped) override;
    void imageCropperDidCancel(ui::kit::ImageCropperViewController& cropper) override;

    void saveBuuton();
    void WebServiceGetCompleted(WebService& request) override;

    bool isK4Form() const { return k4_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& saveBtn() const { return saveBtn_; }
    // The sheet shown last, until the next one.
    const std::shared_ptr<PickerSheetView>& pickerSheet() const { return pickerSheet_; }
    // The pending picture's PNG as hexadecimal text; empty until a picture was chosen.
    std::string imgHex() const;

private:
    enum class Prompt { Name, PhoneNumber, ShortNumber };

    std::shared_ptr<WebServiceProtocol> asDelegate();
    void readWatch();
    std::string rowTitle(const ui::IndexPath& indexPath) const;
    void configureHeart(BabyHeartTableViewCell& cell);
    void configureLine(ui::TableViewCell& cell, const ui::IndexPath& indexPath);
    void showPrompt(Prompt prompt);
    void promptAnswered(Prompt prompt, const std::string& text);
    void showRowSheet(const std::string& titleKey, int tag, std::vector<std::string> titles);
    void showBirthdaySheet();
    void setRowValue(const ui::IndexPath& indexPath, const std::string& text);
    void openPicker(media::ImagePickerSourceType source);
    void showPicture(const gfx::ImagePtr& picture);
    void saved(const ServiceReply& reply);
    void getBabyList();

    DeviceModel record_;
    bool hasWatch_ = false;
    bool k4_ = false;
    std::optional<std::string> relationship_;
    std::vector<std::string> genderNames_;
    std::vector<std::string> gradeNames_;
    std::optional<ChildProfile::UploadPicture> pendingPicture_;
    std::optional<ChildProfile::Save> sending_;
    std::weak_ptr<ui::Button> indexBtn_;
    std::shared_ptr<ui::AlertView> alertViews_;
    std::optional<Prompt> prompt_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> saveBtn_;
    std::shared_ptr<PickerSheetView> pickerSheet_;
    std::shared_ptr<ui::kit::ActionSheet> actionSheet_;
    CloseOnTop closing_;
    ScreenWatch watch_;
};
