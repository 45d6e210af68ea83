#pragma once

#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "store/DeviceModel.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The left menu of the root container: the current watch's picture, the change-watch and add-watch
// buttons, and one row per screen that can be opened for the current watch. It opens nothing
// itself: every tap posts the in-app notification that the container routes.
// Thread: the main thread only, like every view and its data; so is its end.
class LeftViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate {
public:
    // One kind of row, in the only order in which rows appear.
    enum class RowKind {
        Profile,
        WatchSettings,
        Health,
        About,
        PhoneBook,
        Fare,
        Geofences,
        History,
        Album,
        AppSettings
    };

    LeftViewController();
    ~LeftViewController() override;

    void viewDidLoad() override;
    // Observer of changeHeadImage (CurrentWatchChange), on the main thread whichever thread posts:
    // half a second later the picture, the caption and the rows show the watch current then; until
    // then the rows and their taps are the previous watch's.
    void ChangeHead();
    // A change posted whose half second has not passed yet.
    bool changePending() const { return pendingChanges_ > 0; }
    void selectBaby();
    void addWatch();

    // The kinds shown now, in row order.
    std::vector<RowKind> rowKinds() const;
    static std::string notificationFor(RowKind kind);

    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::ImageView>& headView() const { return headView_; }
    const std::shared_ptr<ui::Label>& babySwitch() const { return babySwitch_; }
    const std::vector<std::string>& nameArray() const { return nameArray_; }
    const std::vector<std::string>& iconArray() const { return iconArray_; }

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    void buildLayout();
    void computeFlags();
    void buildRows();
    void showPicture();
    void showSwitchCaption();
    bool lineShownOnRow(int row) const;
    void showChange();

    std::shared_ptr<ui::ImageView> headView_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> babySwitch_;
    std::shared_ptr<ui::Button> selectButton_;
    std::shared_ptr<ui::Button> addButton_;
    std::vector<DeviceModel> dataArray_;
    DeviceModel model_;
    std::vector<std::string> nameArray_;
    std::vector<std::string> iconArray_;
    bool isPhoto_ = false;
    bool isHistory_ = false;
    int pendingChanges_ = 0;
    ui::MainThreadObservers observers_;
};
