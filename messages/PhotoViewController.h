#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/MainThreadObservers.h"
#include "platform/ui/ViewController.h"
#include "screenkit/ScreenWatch.h"
#include "service/WebServiceProtocol.h"
#include "store/DeviceModel.h"
#include "store/PhotoModel.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

// The album of the photos the watch it is opened for takes on request: a grid (newest first) kept in
// photo_table, a preview of the chosen photo with its source, address and time, and the map of where
// it was taken. "TakePhoto" puts a placeholder first until refreshPhoto (posted on the home poll's
// thread, carried out here on the main thread) brings the photo; each new photo gets its address by
// "GetAddress", tagged with its id. A long press deletes the pressed photo by its id.
//
// Until the parent chooses a photo, the preview shows the newest one. The preview, the map and a
// delete always act on the photo the user chose: a redraw of the grid keeps the choice, and the long
// press keeps the photo itself, not an index a refresh could make stale. The grid is redrawn as soon
// as the list brings photos, each cell showing the loading picture until its photo is at hand. Main
// thread only.
class PhotoViewController : public ui::ViewController,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegate,
                            public WebServiceProtocol {
public:
    static constexpr int kGetDevicePhotoTag = 0;
    static constexpr int kTakePhotoTag = 1;
    static constexpr int kDeleteDevicePhotoTag = 2;
    static constexpr const char* kPendingPhotoId = "010101";
    static constexpr const char* kPendingPhotoPath = "load_photo_icon";
    static constexpr double kTopInset = 64;
    static constexpr double kPreviewHeight = 180;

    explicit PhotoViewController(WatchArgument watch);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void setviewinfo();
    void loadData();
    void refreshPhoto();
    void showNext();
    void showLocation();
    void onLongPressed(ui::Point pointInGrid);
    void deleteItem();

    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

    void WebServiceGetCompleted(WebService& request) override;

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::View>& list_View() const { return list_View_; }
    const std::shared_ptr<ui::ImageView>& photo_ImageView() const { return photo_ImageView_; }
    const std::shared_ptr<ui::Label>& photo_address_Label() const { return photo_address_Label_; }
    const std::shared_ptr<ui::Label>& photo_person_Label() const { return photo_person_Label_; }
    const std::shared_ptr<ui::Label>& photo_time_Label() const { return photo_time_Label_; }
    const std::shared_ptr<ui::Button>& locationButton() const { return locationButton_; }
    const std::vector<PhotoModel>& photoArray() const { return photoArray_; }
    const std::optional<PhotoModel>& photoModel() const { return photoModel_; }
    // The placeholder row that stands first while the watch takes a photo.
    static PhotoModel pendingPhotoRow(const std::optional<std::string>& deviceId);

private:
    const PhotoModel& photoAtItem(int item) const;
    void readPhotos();
    void showPreview(const PhotoModel& photo, bool afterAddress);
    // Whether the preview goes to the newest photo when the list changes: the parent has chosen
    // none, chose the placeholder, or has just asked for a photo.
    bool followsNewest() const;
    // Previews the last photo of the list, if it holds one (the store may have refused the rows).
    void previewNewest(bool afterAddress);
    void storeList(const nlohmann::json& reply);
    void storeAddress(const WebService& request, const nlohmann::json& reply);
    std::shared_ptr<WebServiceProtocol> self();

    ui::MainThreadObservers observers_;
    DeviceModel deviceModel_;
    std::vector<PhotoModel> photoArray_;
    std::optional<PhotoModel> photoModel_;
    std::optional<PhotoModel> pressedPhoto_;
    bool isFirst_ = false;
    // The preview shows the photo the parent tapped.
    bool previewChosen_ = false;
    std::shared_ptr<ui::View> list_View_;
    std::shared_ptr<ui::ImageView> photo_ImageView_;
    std::shared_ptr<ui::Label> photo_person_Label_, photo_address_Label_, photo_time_Label_;
    std::shared_ptr<ui::Button> locationButton_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    ScreenWatch watch_;
};
