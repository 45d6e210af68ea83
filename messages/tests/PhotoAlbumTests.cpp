#include "location/PhotoLocationViewController.h"
#include "messages/PhotoCollectionViewCell.h"
#include "messages/PhotoViewController.h"
#include "messages/tests/MessagesTest.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gfx/ScaledCopy.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePlacement.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/images/RemoteImage.h"
#include "service/IFile.h"
#include "simulator/FaultMode.h"
#include "simulator/JpegPicture.h"
#include "simulator/SimulatorStore.h"
#include "simulator/actions/WatchPhotos.h"
#include "store/DataManager.h"

namespace {

constexpr const char* kWatch = "2001";

PhotoModel photo(const char* id, const char* lat = "22.5431", const char* lng = "114.0579") {
    PhotoModel row;
    row.DevicePhotoId = id;
    row.DeviceID = kWatch;
    row.Source = "watch";
    row.Latitude = lat;
    row.Longitude = lng;
    row.Path = std::string("/Photo/") + id + ".jpg";
    row.CreateTime = std::string("2026-12-16 08:00:") + id;
    row.Address = std::string("address of ") + id;
    return row;
}

class PhotoAlbumTest : public MessagesTest {
protected:
    std::shared_ptr<PhotoViewController> openAlbum() {
        auto album = std::dynamic_pointer_cast<PhotoViewController>(openFromRootContainer("showPhotoView"));
        EXPECT_NE(album, nullptr);
        EXPECT_TRUE(waitFor([&] { return countOf("GetDevicePhoto") >= 1; }));
        EXPECT_TRUE(waitForEveryReply());
        return album;
    }
    std::vector<std::string> storedIds() {
        std::vector<std::string> ids;
        for (const PhotoModel& row : DataManager::shareInstance().isSelectPhotoTable(std::string(kWatch)))
            ids.push_back(row.DevicePhotoId.value_or(""));
        return ids;
    }
    // Stores the photos before the album opens, as an earlier visit left them.
    void storePhotos(const std::vector<const char*>& ids) {
        for (const char* id : ids)
            DataManager::shareInstance().addPhotoPhotoId(photo(id));
    }
    // Photos the watch took earlier, which the service lists (oldest first) at the next ask.
    void watchTookPhotos(const std::vector<const char*>& ids) {
        service.withStore([&](simulator::SimulatorStore& store) {
            for (const char* id : ids)
                ASSERT_TRUE(store.database().execute("INSERT INTO device_photo (Id, DeviceID, Latitude, "
                                                     "Longitude, CreateTime) VALUES (?, ?, ?, ?, ?)",
                                                     {std::string(id), std::string(kWatch),
                                                      std::string("22.5431"), std::string("114.0579"),
                                                      std::string("2026-12-16 09:00:") + id}));
        });
    }
    bool allAddressesStored(const PhotoViewController& album, std::size_t photos) {
        return album.photoArray().size() == photos &&
               std::ranges::none_of(album.photoArray(),
                                    [](const PhotoModel& row) { return row.Address.value_or("").empty(); });
    }
    PhotoCollectionViewCell* cellOfItem(const PhotoViewController& album, int item) {
        return dynamic_cast<PhotoCollectionViewCell*>(
            album.collectionView()->cellForItemAtIndexPath({0, item}).get());
    }
    // The frame stands on exactly that item's cell.
    void expectFrameOn(const PhotoViewController& album, int framed) {
        for (int item = 0; item < static_cast<int>(album.photoArray().size()); ++item) {
            const auto* cell = cellOfItem(album, item);
            ASSERT_NE(cell, nullptr) << item;
            const auto& frame = cell->bg_Image()->image();
            EXPECT_EQ(frame && frame->name() == "selectphoto_icon", item == framed) << item;
        }
    }
};

// What a cell shows, as a person tells it: the picture of the photo at that path, the loading
// picture, or nothing.
enum class Shown { ItsPhoto, Loading, OtherOrNothing };
Shown shownIn(const PhotoCollectionViewCell& cell, const PhotoModel& photo) {
    const auto& picture = cell.image_ImageView()->image();
    if (!picture)
        return Shown::OtherOrNothing;
    if (picture == net::ImageLoader::shared().cachedImage(IFile::imageUrl(photo.Path.value_or(""))))
        return Shown::ItsPhoto;
    return picture->name() == PhotoViewController::kPendingPhotoPath ? Shown::Loading : Shown::OtherOrNothing;
}

// A first visit finds nothing stored; the service lists three photos, whose addresses come back in
// any order. Nothing chosen by the parent: the preview shows the newest, framed in the first cell.
TEST_F(PhotoAlbumTest, AFirstVisitPreviewsTheNewestListedPhotoWithTheFrameOnItsCell) {
    watchTookPhotos({"21", "22", "23"});
    const auto album = openAlbum();
    ASSERT_NE(album, nullptr);
    ASSERT_TRUE(waitFor([&] { return allAddressesStored(*album, 3); }));
    harness.settle();
    EXPECT_FALSE(album->list_View()->isHidden());
    ASSERT_TRUE(album->photoModel());
    EXPECT_EQ(album->photoModel()->DevicePhotoId, "23");
    EXPECT_EQ(album->photo_time_Label()->text(), "时间: 2026-12-16 09:00:23");
    expectFrameOn(*album, 0);

    // A choice of the parent stays through a redraw.
    harness.selectItem(*album->collectionView(), {0, 2});
    album->collectionView()->reloadData();
    EXPECT_EQ(album->photoModel()->DevicePhotoId, "21");
    expectFrameOn(*album, 2);
}

// A photo the watch took is listed after the poll's refreshPhoto; its address is held back. The
// grid shows it first at once, and every cell the photo of its item, never an empty square.
TEST_F(PhotoAlbumTest, APhotoThatArrivesShowsInItsCellBeforeItsAddress) {
    storePhotos({"11", "12"});
    for (const char* id : {"11", "12"})
        service.addPicture(std::string("/Photo/") + id + ".jpg", simulator::jpegPicture(320, 240, 7));
    const auto album = openAlbum();
    ASSERT_NE(album, nullptr);
    harness.settle();
    ASSERT_TRUE(waitFor([&] {
        return cellOfItem(*album, 0) && cellOfItem(*album, 1) &&
               shownIn(*cellOfItem(*album, 0), photo("12")) == Shown::ItsPhoto &&
               shownIn(*cellOfItem(*album, 1), photo("11")) == Shown::ItsPhoto;
    }));

    harness.tap(core::localized("camera"));
    ASSERT_TRUE(waitForAction("SendDeviceCommand", [&] { harness.answerAlert(core::localized("OK")); }));
    ASSERT_TRUE(waitFor([&] { return album->photoArray().size() == 3; })); // the placeholder first
    service.setFaults("GetAddress", simulator::FaultMode{.delay = core::seconds(30.0)});
    harness.advance(simulator::kWatchPhotoSeconds + 6);
    ASSERT_TRUE(waitFor([&] {
        return album->photoArray().size() == 3 &&
               album->photoArray().back().DevicePhotoId != PhotoViewController::kPendingPhotoId;
    }));
    harness.runPending();
    const PhotoModel taken = album->photoArray().back();
    ASSERT_TRUE(taken.Address.value_or("").empty()) << "before its address";
    ASSERT_NE(cellOfItem(*album, 0), nullptr);
    const Shown first = shownIn(*cellOfItem(*album, 0), taken);
    EXPECT_TRUE(first == Shown::ItsPhoto || first == Shown::Loading);
    for (const auto& [item, id] : {std::pair{1, "12"}, std::pair{2, "11"}}) {
        ASSERT_NE(cellOfItem(*album, item), nullptr) << item;
        EXPECT_EQ(shownIn(*cellOfItem(*album, item), photo(id)), Shown::ItsPhoto) << item;
    }
    EXPECT_TRUE(waitFor([&] { return shownIn(*cellOfItem(*album, 0), taken) == Shown::ItsPhoto; }));
    service.clearFaults();
}

// A visit that opens on stored photos previews the newest until the parent chooses one, and so
// follows a photo that arrives meanwhile; a photo the parent chose stays in the preview when a photo
// arrives that the watch took on its own or for an earlier visit; only a photo taken on this visit
// takes the preview over.
TEST_F(PhotoAlbumTest, ThePreviewFollowsTheNewestPhotoUntilOneIsChosenThenOnlyOneTakenOnThisVisit) {
    const struct {
        const char* name;
        bool chosen;
        bool takenOnThisVisit;
        bool followsNewest;
    } cases[] = {{"nothing chosen, listed after a refresh", false, false, true},
                 {"chosen, listed after a refresh", true, false, false},
                 {"chosen, taken on this visit", true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataManager::shareInstance().dropPhotoTable();
        DataManager::shareInstance().createPhoto();
        service.withStore([](simulator::SimulatorStore& store) {
            ASSERT_TRUE(store.database().execute("DELETE FROM device_photo", {}));
        });
        storePhotos({"11", "12"});
        const auto album = openAlbum();
        ASSERT_NE(album, nullptr);
        harness.settle();
        ASSERT_EQ(album->photoModel()->DevicePhotoId, "12");
        if (c.chosen) {
            harness.selectItem(*album->collectionView(), {0, 1});
            ASSERT_EQ(album->photoModel()->DevicePhotoId, "11");
        }

        if (c.takenOnThisVisit) {
            harness.tap(core::localized("camera"));
            ASSERT_TRUE(
                waitForAction("SendDeviceCommand", [&] { harness.answerAlert(core::localized("OK")); }));
            harness.advance(simulator::kWatchPhotoSeconds + 6);
        } else {
            watchTookPhotos({"13"});
            core::NotificationCenter::shared().post("refreshPhoto");
        }
        ASSERT_TRUE(waitFor([&] {
            return album->photoArray().size() == 3 &&
                   album->photoArray().back().DevicePhotoId != PhotoViewController::kPendingPhotoId &&
                   allAddressesStored(*album, 3);
        }));
        harness.settle();
        const std::string newest = album->photoArray().back().DevicePhotoId.value_or("");
        EXPECT_EQ(album->photoModel()->DevicePhotoId, c.followsNewest ? newest : "11");
        EXPECT_TRUE(
            album->photo_time_Label()->text().ends_with(album->photoModel()->CreateTime.value_or("?")))
            << album->photo_time_Label()->text();
        navigation->popViewController(false);
        harness.settle();
    }
}

TEST_F(PhotoAlbumTest, ATakenPhotoReplacesThePlaceholderWithItsAddress) {
    const auto album = openAlbum();
    ASSERT_NE(album, nullptr);
    EXPECT_TRUE(album->list_View()->isHidden());
    EXPECT_EQ(harness.lastToast(), core::localized("no_photo"));

    harness.tap(core::localized("camera"));
    EXPECT_EQ(harness.requireAlert().message(), core::localized("PS_watch_camera"));
    ASSERT_TRUE(waitForAction("SendDeviceCommand", [&] { harness.answerAlert(core::localized("OK")); }));
    EXPECT_FALSE(album->list_View()->isHidden());
    ASSERT_TRUE(waitFor([&] { return album->photoArray().size() == 1; }));
    EXPECT_EQ(album->photoArray()[0].DevicePhotoId, PhotoViewController::kPendingPhotoId);
    harness.settle();
    EXPECT_NE(harness.findImage(PhotoViewController::kPendingPhotoPath, album->collectionView().get()), nullptr);
    savePicture("album_placeholder");

    // The watch takes the photo; the poll posts refreshPhoto; the list and the address follow.
    const std::size_t lookups = countOf("GetAddress");
    harness.advance(simulator::kWatchPhotoSeconds + 6);
    ASSERT_TRUE(waitFor([&] { return countOf("GetAddress") > lookups; }));
    ASSERT_TRUE(waitFor([&] {
        return album->photoArray().size() == 1 && !album->photoArray()[0].Address.value_or("").empty();
    }));
    harness.settle();
    const PhotoModel taken = album->photoArray()[0];
    EXPECT_NE(taken.DevicePhotoId, PhotoViewController::kPendingPhotoId);
    EXPECT_EQ(storedIds(), std::vector<std::string>{taken.DevicePhotoId.value_or("")});
    EXPECT_EQ(taken.Address.value_or("").find(','), taken.Address.value_or("").rfind(',')); // one nearby place
    EXPECT_EQ(album->photo_address_Label()->text(), taken.Address);
    EXPECT_EQ(album->photo_person_Label()->text(), "来源: watch");
    ASSERT_TRUE(waitFor([&] { return album->photo_ImageView()->image() != nullptr; }));
    savePicture("album");
}

// Whether the view holds its picture scaled to the pixels it draws it at, at the screen's scale 2.
bool holdsItsDrawnCopy(const ui::ImageView& view) {
    const ui::ImagePtr& picture = view.image();
    if (!picture)
        return false;
    const ui::Rect placed = ui::placeImage(picture->size(), view.bounds(), view.contentMode());
    const auto pixels = gfx::scaledCopySize(picture->pixelSize(), placed.size, 2, 2);
    return pixels && view.scaledCopy(picture, *pixels);
}

TEST_F(PhotoAlbumTest, ThePhotosArriveScaledToTheCellsAndThePreviewBeforeAnyFrameDrawsThem) {
    storePhotos({"11", "12", "13"});
    for (const char* id : {"11", "12", "13"})
        service.addPicture(std::string("/Photo/") + id + ".jpg", simulator::jpegPicture(640, 480, 11));
    const auto album = openAlbum();
    ASSERT_NE(album, nullptr);
    harness.settle();
    const auto scaled = [&] {
        const auto cells = harness.findAll<PhotoCollectionViewCell>();
        return holdsItsDrawnCopy(*album->photo_ImageView()) && cells.size() == 3 &&
               std::ranges::all_of(
                   cells, [](const auto* cell) { return holdsItsDrawnCopy(*cell->image_ImageView()); });
    };
    EXPECT_TRUE(waitFor(scaled));
}

TEST_F(PhotoAlbumTest, ALongPressDeletesThePressedPhotoWhateverThePreviewAndARefreshInBetween) {
    storePhotos({"11", "12", "13"});
    const auto album = openAlbum();
    ASSERT_NE(album, nullptr);
    harness.settle();
    // The oldest photo chosen (the last cell); a redraw keeps the choice.
    harness.selectItem(*album->collectionView(), {0, 2});
    album->collectionView()->reloadData();
    EXPECT_EQ(album->photoModel()->DevicePhotoId, "11");

    // Beside the cells nothing is asked.
    harness.longPressAt(*album->collectionView(), {10, album->collectionView()->bounds().height() - 5});
    EXPECT_EQ(harness.alert(), nullptr);

    harness.longPressItem(*album->collectionView(), {0, 0});
    EXPECT_EQ(harness.requireAlert().message(), core::localized("Delete_watch_camera"));
    // A photo arrives before the confirmation: the press still means photo 13.
    DataManager::shareInstance().addPhotoPhotoId(photo("14"));
    album->refreshPhoto();
    ASSERT_TRUE(waitForAction("DeleteDevicePhoto", [&] { harness.answerAlert(core::localized("OK")); }));
    EXPECT_EQ(lastParameters("DeleteDevicePhoto"),
              (std::vector<std::pair<std::string, std::string>>{{"loginId", "1001"}, {"deviceId", kWatch},
                                                                {"DevicePhotoId", "13"}}));
    EXPECT_EQ(storedIds(), (std::vector<std::string>{"11", "12", "14"}));
    EXPECT_EQ(album->photoArray().size(), 3u);
    EXPECT_EQ(album->photoModel()->DevicePhotoId, "11");

    // The map opens the previewed photo.
    harness.tap(*album->locationButton());
    harness.settle();
    const auto map = std::dynamic_pointer_cast<PhotoLocationViewController>(navigation->topViewController());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->title(), core::localized("location"));
    EXPECT_EQ(map->address(), "address of 11");
    EXPECT_EQ(map->lat(), "22.5431");
    EXPECT_EQ(map->image(), "/Photo/11.jpg");
}

TEST_F(PhotoAlbumTest, CodesOtherThanOneAndTwoShowTheMessageAndStay) {
    const auto album = openAlbum();
    ASSERT_NE(album, nullptr);
    for (const char* reply : {R"({"Code":0,"Message":"session ended"})", R"({"Code":4,"Message":"edit_fail"})"}) {
        SCOPED_TRACE(reply);
        service.setResultText("GetDevicePhoto", std::string(reply));
        const std::size_t toasts = harness.toasts().size();
        ASSERT_TRUE(waitForAction("GetDevicePhoto", [&] { album->loadData(); }));
        ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > toasts; }));
        // The Message as it came, a key of the tables too.
        const std::string message = nlohmann::json::parse(reply)["Message"];
        EXPECT_EQ(harness.lastToast(), message);
        EXPECT_EQ(navigation->topViewController(), album);
    }
}

TEST_F(PhotoAlbumTest, UnusableListsBadPicturesAndLateAddressesStoreNothing) {
    const auto album = openAlbum();
    ASSERT_NE(album, nullptr);
    for (const char* reply : {R"({"Code":1})", R"({"Code":1,"List":{"DevicePhotoId":"5"}})", R"({"Code":1,"List":"x"})",
                              R"({"Code":1,"List":[1,null,"x",{"Source":"no id"}]})"}) {
        SCOPED_TRACE(reply);
        service.setResultText("GetDevicePhoto", std::string(reply));
        ASSERT_TRUE(waitForAction("GetDevicePhoto", [&] { album->loadData(); }));
        ASSERT_TRUE(waitForEveryReply());
        EXPECT_TRUE(storedIds().empty());
    }

    // Pictures the file server answers with a corrupt or a huge JPEG leave their cells showing the
    // loading picture and end nothing.
    std::string huge = "\xFF\xD8\xFF\xC0\x00\x11\x08\xEA\x60\xEA\x60\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9";
    service.addPicture("/Photo/31.jpg", "\xFF\xD8\xFF\xE0 not really");
    service.addPicture("/Photo/32.jpg", huge);
    // The address of the first arrives only after it was deleted here.
    simulator::FaultMode slow;
    slow.delay = std::chrono::seconds(3);
    const std::size_t lookups = countOf("GetAddress");
    service.setFaults("GetAddress", slow);
    service.setResultText("GetDevicePhoto", std::string(R"({"Code":1,"List":[)"
                                                        R"({"DevicePhotoId":"31","DeviceID":"2001","Path":"/Photo/31.jpg","Latitude":"22.5431","Longitude":"114.0579"},)"
                                                        R"({"DevicePhotoId":"32","DeviceID":"2001","Path":"/Photo/32.jpg","Latitude":"22.5431","Longitude":"114.0579"}]})"));
    ASSERT_TRUE(waitForAction("GetDevicePhoto", [&] { album->loadData(); }));
    ASSERT_TRUE(waitFor([&] { return storedIds().size() == 2 && countOf("GetAddress") >= lookups + 2; }));
    service.setResultText("GetDevicePhoto", std::string(R"({"Code":1,"List":[]})"));
    // The list's arrival drew the grid, its addresses held back.
    harness.runPending();
    const auto cells = harness.findAll<PhotoCollectionViewCell>();
    ASSERT_EQ(cells.size(), 2u);
    // Every reply but those of the lookups held back: the pictures have been answered.
    ASSERT_TRUE(waitForEveryReply(countOf("GetAddress") - lookups));
    for (const auto* cell : cells) {
        const auto& picture = cell->image_ImageView()->image();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->name(), PhotoViewController::kPendingPhotoPath);
    }

    harness.longPressItem(*album->collectionView(), {0, 1}); // photo 31
    harness.answerAlert(core::localized("OK"));
    harness.advance(4);
    ASSERT_TRUE(waitFor([&] {
        const auto rows = DataManager::shareInstance().isSelectPhotoTable(std::string(kWatch));
        return rows.size() == 1 && !rows[0].Address.value_or("").empty();
    }));
    EXPECT_EQ(storedIds(), std::vector<std::string>{"32"});
}

} // namespace
