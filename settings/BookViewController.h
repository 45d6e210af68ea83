#pragma once

#include "platform/gfx/Image.h"
#include "platform/media/ImagePickerController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/kit/ImageCropperViewController.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "settings/BookRowMenu.h"
#include "store/ContactModel.h"
#include "store/DeviceModel.h"

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ui::kit {
class RefreshHeader;
}
class BookOneTableViewCell;
class BookTwoTableViewCell;

// The phone book of the watch it is opened for: the watch in the first row, then its entries. A
// parent edits an entry's relation (through the relation screen), its numbers (two dialogs),
// deletes it, gives the own row a picture, adds an entry (relation screen, then
// AddNameViewController; at most 50 rows), refreshes the book by pulling or on a refreshBook that
// names its watch (the post's object, the watch's DeviceID), and answers the pending association
// row. What it opens works for its watch. Every reply but the refresh's shows the service's
// Message, localised, for 3 s; a store row changes only after "Code" 1, with the values the request
// itself carried. Main thread only; failed requests are not reported, but every reply and every
// failure ends a pull's refreshing, so that the next pull asks again.
//
// The own row's picture: the photo-source menu opens the image picker on the camera or the album
// (a source that is not available opens nothing), then the cropper on the picked picture, whose
// square enters through cropperDidFinishCroppingImage. The square shows on that contact's row (by
// its id, wherever a refresh puts the row) until the upload's reply; from then on the row shows what
// is stored: the path an accepted upload's reply gave, else the picture the row had.
class BookViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public ui::kit::ActionSheetDelegate,
                           public ui::AlertViewDelegate,
                           public media::ImagePickerControllerDelegate,
                           public ui::kit::ImageCropperDelegate,
                           public WebServiceProtocol {
public:
    // Request tags.
    static constexpr int kDeleteTag = 3;
    static constexpr int kPhoneShortTag = 4;
    static constexpr int kRefreshTag = 5;
    static constexpr int kHeadImgTag = 6;
    static constexpr int kPhoneNumberTag = 10000;
    // Dialog tags.
    static constexpr int kShortNumberDialogTag = 3;
    static constexpr int kPhoneDialogTag = 7;
    static constexpr int kPendingRowDialogTag = 100;
    // The relation screen's steps: a new entry, an entry's relation, the answer to the pending row.
    static constexpr int kNewContactMode = 0;
    static constexpr int kEditRelationMode = 3;
    static constexpr int kPendingRowMode = 100;
    static constexpr std::size_t kContactLimit = 50;
    static constexpr double kMessageSeconds = 3;
    static constexpr double kRefusalSeconds = 5;

    explicit BookViewController(WatchArgument watch);
    ~BookViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void Refresh();
    void refresgBook();
    void showNext();
    void setviewinfo();
    // The image cropper finished with the square it cut.
    void cropperDidFinishCroppingImage(const gfx::ImagePtr& image);

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didClickOnButtonIndex(ui::kit::ActionSheet& sheet, int index) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, int buttonIndex) override;
    void imagePickerControllerDidFinishPickingImage(media::ImagePickerController& picker,
                                                    const gfx::ImagePtr& image) override;
    void imagePickerControllerDidCancel(media::ImagePickerController& picker) override;
    void imageCropperDidFinished(ui::kit::ImageCropperViewController& cropper, const gfx::ImagePtr& cropped) override;
    void imageCropperDidCancel(ui::kit::ImageCropperViewController& cropper) override;
    void WebServiceGetCompleted(WebService& request) override;
    void WebServiceGetErrorError(WebService& request, const std::string& error) override;

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::kit::RefreshHeader>& refreshHeader() const { return refreshHeader_; }
    const std::vector<ContactModel>& conArray() const { return conArray_; }
    bool isShowPersonHead() const { return isShowPersonHead_; }
    const std::string& imgHex() const { return imgHex_; }

private:
    // The screen's watch and its stored rows, read at load and at each appearance.
    void readWatch();
    // The rows stored for the screen's watch: after a reply, whichever watch is current by then.
    void showStored();
    // A refreshBook post about this watch.
    bool names(const core::Notification& post) const;
    std::shared_ptr<WebServiceProtocol> asDelegate();
    bool isK4Wording() const;
    void fillWatchRow(BookOneTableViewCell& cell) const;
    void fillContactRow(BookTwoTableViewCell& cell, const ContactModel& contact) const;
    void showMenu(const BookRowMenu& menu);
    void chooseMenuButton(const std::string& key);
    // Writes editWatch and pushes the relation screen for that step of this watch: a new entry, the
    // tapped entry's relation, or the answer to the tapped pending row's request.
    void openRelation(int editWatch);
    void openPicker(media::ImagePickerSourceType source);
    void showNumberDialog(int tag);
    void confirmDelete();
    void sendNumber(int dialogTag, const std::string& typed);
    void handleSuccess(const WebService& request, const nlohmann::json& reply);
    // The upload's picture no longer shows for the contact it was sent for.
    void dropShownHead(const WebService& upload);

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::kit::RefreshHeader> refreshHeader_;
    std::optional<DeviceModel> deviceModel_;
    std::vector<ContactModel> conArray_;
    std::optional<ContactModel> conModel_;
    BookRowMenu menu_;
    std::shared_ptr<ui::kit::ActionSheet> actionSheet_;
    std::shared_ptr<ui::AlertView> alert_;
    bool isShowPersonHead_ = false;
    std::string imgHex_;
    // The picture just sent, shown for its contact until its path is stored.
    struct ShownHead {
        std::optional<std::string> contactId;
        gfx::ImagePtr image;
    };
    std::optional<ShownHead> shownHead_;
    ui::MainThreadObservers observers_;
    ScreenWatch watch_;
};
