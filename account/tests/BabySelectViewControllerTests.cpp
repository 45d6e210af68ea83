/*
 * Tests of the list a user picks the current watch from. shownWatches is checked on its own; the
 * screen tests sign in as the demo account or seed the store by hand, push the list, select a row
 * and read back the binnumber default, the changeHeadImage notification, the navigation stack and
 * the cells' images.
 */
#include "account/BabySelectTableViewCell.h"
#include "account/BabySelectViewController.h"
#include "account/tests/BindingTest.h"
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "shell/CenterViewController.h"
#include "shell/SideslipViewController.h"
#include "store/DataManager.h"

namespace {

// Builds a stored watch with an empty photo and, unless given, an empty name.
DeviceModel watch(const char* deviceId, const char* bindNumber, const char* name = "") {
    DeviceModel model;
    model.DeviceID = deviceId;
    model.BindNumber = bindNumber;
    model.BabyName = name;
    model.Photo = "";
    return model;
}

// Only neighbouring duplicates collapse: '02002' and '2002' share bind number b and show once as
// the first, so the match isn't the raw DeviceID text, and the last 2001 shows again because its
// neighbour is 2002.
TEST(BabySelectListTest, AdjacentRowsOfOneWatchShowOnce) {
    const std::vector<DeviceModel> stored = {watch("2001", "a"), watch("2001", "a"), watch("02002", "b"),
                                             watch("2002", "b"), watch("2001", "a")};
    std::vector<std::string> shown;
    for (const DeviceModel& row : BabySelectViewController::shownWatches(stored))
        shown.push_back(row.DeviceID.value_or(""));
    EXPECT_EQ(shown, (std::vector<std::string>{"2001", "02002", "2001"}));
    EXPECT_TRUE(BabySelectViewController::shownWatches({}).empty());
}

class BabySelectViewControllerTest : public BindingTest {};

TEST_F(BabySelectViewControllerTest, ChoosingAWatchMakesItCurrentAndTheHomeScreenShowsThatChild) {
    defaults().set("pToken", "0a0b0c0d");
    showSignIn();
    signInAsDemo();
    defaults().set("currentTimezone", "8");
    core::NotificationCenter::shared().post("selectBaby");
    harness.settle();
    const auto list = std::dynamic_pointer_cast<BabySelectViewController>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->addd().size(), 2u);
    const auto cells = harness.findAll<BabySelectTableViewCell>();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_FALSE(cells[0]->gouView()->isHidden()); // the current watch
    EXPECT_TRUE(cells[1]->gouView()->isHidden());
    savePicture("watch_list");

    // Counts changeHeadImage posts: choosing row 1 must make 860000000000002 current, post exactly
    // once and return to the container, where the child's name appears later, hence the wait.
    int changes = 0;
    const auto owner = std::make_shared<int>();
    core::NotificationCenter::shared().addObserver(owner, "changeHeadImage",
                                                   [&](const core::Notification&) { ++changes; });
    harness.selectRow(*list->tableView(), ui::IndexPath{0, 1});
    harness.settle();
    EXPECT_EQ(defaults().string("binnumber"), "860000000000002");
    EXPECT_EQ(changes, 1);
    const auto container = std::dynamic_pointer_cast<SideslipViewController>(navigation->topViewController());
    ASSERT_NE(container, nullptr);
    ASSERT_TRUE(waitFor([&] { return harness.findText("Tom") != nullptr; }));
}

TEST_F(BabySelectViewControllerTest, AWatchWithoutNameSettingsOrPictureShowsDefaultsAndKeepsTheSettings) {
    DataManager& manager = DataManager::shareInstance();
    manager.createDeviceTable();
    manager.createDeviceSetTable();
    // The only stored watch isn't the current binnumber, so its gouView stays hidden; it has no
    // name, settings or photo.
    manager.addFavourite(watch("2009", "860000000000009"));
    defaults().set("currentTimezone", "8");
    defaults().set("currentLanguage", "2");
    defaults().set("binnumber", "860000000000001");
    auto list = std::make_shared<BabySelectViewController>();
    // A plain root under the list, so one controller left after the choice means the list popped
    // itself.
    navigation = harness.showInNavigation(std::make_shared<ui::ViewController>());
    navigation->pushViewController(list, false);
    harness.settle();
    EXPECT_NE(harness.findText(core::localized("baby")), nullptr);
    const auto* cell = harness.find<BabySelectTableViewCell>();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->headView()->image()->name(), "user_head_normal");
    EXPECT_TRUE(cell->gouView()->isHidden());
    harness.selectRow(*list->tableView(), ui::IndexPath{0, 0});
    harness.settle();
    EXPECT_EQ(defaults().string("binnumber"), "860000000000009");
    // Choosing a watch without settings leaves the timezone and language defaults as they were.
    EXPECT_EQ(defaults().string("currentTimezone"), "8");
    EXPECT_EQ(defaults().string("currentLanguage"), "2");
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

// A watch whose picture is on its way, or never comes, shows the head picture, never an empty circle.
TEST_F(BabySelectViewControllerTest, AWatchPictureOnItsWayShowsTheHeadPicture) {
    DataManager& manager = DataManager::shareInstance();
    manager.createDeviceTable();
    manager.createDeviceSetTable();
    DeviceModel pictured = watch("2009", "860000000000009", "Ann");
    // A photo path that never loads must still give a non-null image, the default head.
    pictured.Photo = "/Head/missing.png";
    manager.addFavourite(pictured);
    navigation = harness.showInNavigation(std::make_shared<ui::ViewController>());
    navigation->pushViewController(std::make_shared<BabySelectViewController>(), false);
    harness.settle();
    const auto* cell = harness.find<BabySelectTableViewCell>();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->headView()->image(), nullptr);
    EXPECT_EQ(cell->headView()->image()->name(), "user_head_normal");
}

} // namespace
