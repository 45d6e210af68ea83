// The left menu's rows for each kind of watch and phone language, its change of watch from any
// thread, and the right menu's dots posted from another thread.
#include "platform/core/Localization.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/UserSettings.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/testing/Harness.h"
#include "shell/LeftTableViewCell.h"
#include "shell/LeftViewController.h"
#include "shell/RightViewController.h"
#include "shell/tests/PostedNotifications.h"
#include "store/DataManager.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

using core::localized;
using shell::testing::PostedNotifications;

// Shorthand for the shared settings that the menus read.
core::UserSettings& defaults() {
    return core::UserSettings::shared();
}

// A row as the menu should offer it: label key, the K4 family's label key, icon and what it opens.
struct Row {
    const char* label;
    const char* k4Label;
    const char* icon;
    const char* posts;
};
// Only the settings, about, fare and album rows have their own K4 label key; the others use the
// same key for both families.
const Row kProfile{"babyinfo", "babyinfo", "baby_head", "showBabyList"};
const Row kSettings{"watch_setting", "watch_setting_k4", "watch_setting", "showWatchSet"};
const Row kHealth{"health_management", "health_management", "health_management", "showHealthManagement"};
const Row kAbout{"about_watch", "about_watch_k4", "watch_icon", "showAboutWatch"};
const Row kBook{"mail_list", "mail_list", "address_book", "showBook"};
const Row kFare{"watch_fare", "watch_fare_k4", "watch_fare", "showWatchPhone"};
const Row kFences{"fence", "fence", "ele_icon", "showWeiLan"};
const Row kHistory{"history_track", "history_track", "history_icon", "showHistory"};
const Row kAlbum{"watch_album", "watch_album_k4", "iconfont-xiangce", "showPhotoView"};
const Row kAppSettings{"APP_setting", "APP_setting", "setting_icon", "showSet"};

// modelId holds the feature string the menu reads, and deviceType "2" marks the K4 family, as k4
// below decides.
DeviceModel watchWith(const char* bindNumber, const char* deviceId, const char* modelId,
                      const char* deviceType) {
    DeviceModel watch;
    watch.BabyName = "Lily";
    watch.BindNumber = bindNumber;
    watch.DeviceID = deviceId;
    watch.DeviceType = deviceType;
    watch.DeviceModelID = modelId;
    watch.Photo = "";
    return watch;
}

class MenuTest : public ::testing::Test {
protected:
    // The location table is dropped and created again, so no position from an earlier test
    // remains.
    void SetUp() override {
        DataManager& store = DataManager::shareInstance();
        store.createDataBaseAndTable();
        store.createDeviceTable();
        store.dropLocation();
        store.createLocation();
    }

    // Stores the watch with a last position and makes it the current one.
    void storeCurrent(const DeviceModel& watch) {
        DataManager& store = DataManager::shareInstance();
        store.addFavourite(watch);
        LocationModel position;
        position.Device = watch.DeviceID;
        position.Latitude = "22.5431";
        position.Longitude = "114.0579";
        store.addLocationDeviceID(position);
        // Writing binnumber is what makes this watch the current one.
        defaults().set("binnumber", watch.BindNumber);
    }

    std::shared_ptr<LeftViewController> showLeftMenu() {
        auto menu = std::make_shared<LeftViewController>();
        harness.show(menu);
        return menu;
    }

    // The rows as the table shows them: label, icon and whether the separator line is drawn.
    struct Shown {
        std::string label, icon;
        bool line;
        // The defaulted equality and PrintTo below let EXPECT_EQ compare the rows and print them
        // when they differ.
        bool operator==(const Shown&) const = default;
    };
    friend void PrintTo(const Shown& shown, std::ostream* out) {
        *out << "{" << shown.label << ", " << shown.icon << ", " << (shown.line ? "line" : "no line") << "}";
    }
    // Gives an empty list when any cell is not a LeftTableViewCell, so the comparison fails. A row
    // with no icon image gets the empty name, and line is true only when the separator has an
    // image.
    static std::vector<Shown> shownRows(LeftViewController& menu) {
        ui::TableView& table = *menu.tableView();
        std::vector<Shown> rows;
        for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
            auto cell = std::dynamic_pointer_cast<LeftTableViewCell>(table.cellForRowAtIndexPath({0, row}));
            if (!cell)
                return {};
            const auto& icon = cell->iconImage()->image();
            rows.push_back(
                {cell->nameLabel()->text(), icon ? icon->name() : "", cell->line()->image() != nullptr});
        }
        return rows;
    }

    ui::testing::Harness harness;
};

// name becomes the test name, language is the currentLanguage_phone code, lineRows are the indices
// of the rows that draw a separator, and rows is the order the menu must show.
struct RowSetCase {
    const char* name;
    const char* language;
    const char* modelId;
    const char* deviceType;
    std::vector<Row> rows;
    std::vector<int> lineRows;
};

class LeftMenuRowsTest : public MenuTest, public ::testing::WithParamInterface<RowSetCase> {};

TEST_P(LeftMenuRowsTest, TheRowsFollowTheLanguageAndTheWatchsFeatures) {
    const RowSetCase& rowSet = GetParam();
    defaults().set("currentLanguage_phone", rowSet.language);
    storeCurrent(watchWith("860000000000001", "2001", rowSet.modelId, rowSet.deviceType));
    auto menu = showLeftMenu();
    // The K4 family's cases expect the k4Label keys and the K4 caption on the watch switch.
    const bool k4 = std::string(rowSet.deviceType) == "2";

    std::vector<Shown> expected;
    for (std::size_t row = 0; row < rowSet.rows.size(); ++row) {
        const bool line = std::find(rowSet.lineRows.begin(), rowSet.lineRows.end(), static_cast<int>(row)) !=
                          rowSet.lineRows.end();
        expected.push_back(
            {localized(k4 ? rowSet.rows[row].k4Label : rowSet.rows[row].label), rowSet.rows[row].icon, line});
    }
    EXPECT_EQ(shownRows(*menu), expected);
    EXPECT_EQ(menu->babySwitch()->text(), localized(k4 ? "change_watch_k4" : "change_watch"));

    std::vector<std::string> names;
    for (const Row& row : rowSet.rows)
        names.emplace_back(row.posts);
    PostedNotifications posted(names);
    ui::TableView& table = *menu->tableView();
    // One tap goes past the last row. Because the posts must equal the rows' names exactly, that
    // tap must post nothing.
    for (int row = 0; row <= static_cast<int>(rowSet.rows.size()); ++row)
        menu->didSelectRowAtIndexPath(table, {0, row}); // the last one is beyond the list
    EXPECT_EQ(posted.names(), names);
}

std::string caseName(const ::testing::TestParamInfo<RowSetCase>& test) {
    return test.param.name;
}

// A "1" as the first character of the feature string adds History, and a "1" as the sixth
// character adds Album. An empty string or "1" yields History alone. Phone language "2" or "3"
// adds Fare after the address book, while "1" leaves it out.
INSTANTIATE_TEST_SUITE_P(
    RowSets, LeftMenuRowsTest,
    ::testing::Values(
        RowSetCase{"NeitherHistoryNorAlbum",
                   "1",
                   "00000000",
                   "1",
                   {kProfile, kSettings, kHealth, kAbout, kBook, kFences, kAppSettings},
                   {0, 3, 5}},
        RowSetCase{"History",
                   "1",
                   "10000000",
                   "1",
                   {kProfile, kSettings, kHealth, kAbout, kBook, kFences, kHistory, kAppSettings},
                   {0, 4, 7}},
        RowSetCase{"EmptyFeaturesCountAsHistoryOnly",
                   "1",
                   "",
                   "1",
                   {kProfile, kSettings, kHealth, kAbout, kBook, kFences, kHistory, kAppSettings},
                   {0, 4, 7}},
        RowSetCase{"ShortFeaturesHaveNoAlbum",
                   "1",
                   "1",
                   "1",
                   {kProfile, kSettings, kHealth, kAbout, kBook, kFences, kHistory, kAppSettings},
                   {0, 4, 7}},
        RowSetCase{"Album",
                   "1",
                   "00000100",
                   "1",
                   {kProfile, kSettings, kHealth, kAbout, kBook, kFences, kAlbum, kAppSettings},
                   {0, 3, 6}},
        RowSetCase{"HistoryAndAlbum",
                   "1",
                   "10000100",
                   "1",
                   {kProfile, kSettings, kHealth, kAbout, kBook, kFences, kHistory, kAlbum, kAppSettings},
                   {0, 3, 7}},
        RowSetCase{"FareInSimplifiedChinese",
                   "2",
                   "00000000",
                   "1",
                   {kProfile, kSettings, kHealth, kAbout, kBook, kFare, kFences, kAppSettings},
                   {0, 3, 6}},
        RowSetCase{"FareAndHistoryInTraditionalChinese",
                   "3",
                   "10000000",
                   "1",
                   {kProfile, kSettings, kHealth, kAbout, kBook, kFare, kFences, kHistory, kAppSettings},
                   {0, 4, 8}},
        RowSetCase{"FareAndAlbum",
                   "2",
                   "00000100",
                   "1",
                   {kProfile, kSettings, kHealth, kAbout, kBook, kFare, kFences, kAlbum, kAppSettings},
                   {0, 3, 7}},
        RowSetCase{
            "Everything",
            "3",
            "1111011101",
            "1",
            {kProfile, kSettings, kHealth, kAbout, kBook, kFare, kFences, kHistory, kAlbum, kAppSettings},
            {0, 3, 8}},
        RowSetCase{
            "EverythingForTheK4Family",
            "2",
            "1111011101",
            "2",
            {kProfile, kSettings, kHealth, kAbout, kBook, kFare, kFences, kHistory, kAlbum, kAppSettings},
            {0, 3, 8}}),
    caseName);

// The row set is built for language "1", then the language changes to "2" before the tap. Row 5
// then posts showWatchPhone, the fare row, instead of showWeiLan, which the row set shown on
// screen has at that index.
TEST_F(MenuTest, ATapReadsTheLanguageAtTheMomentOfTheTap) {
    defaults().set("currentLanguage_phone", "1");
    storeCurrent(watchWith("860000000000001", "2001", "00000000", "1"));
    auto menu = showLeftMenu();
    PostedNotifications posted({"showWatchPhone", "showWeiLan"});
    defaults().set("currentLanguage_phone", "2");
    menu->didSelectRowAtIndexPath(*menu->tableView(), {0, 5});
    EXPECT_EQ(posted.names(), std::vector<std::string>{"showWatchPhone"});
}

// The change of watch.

class LeftMenuChangeTest : public MenuTest {
protected:
    // The menu is shown for the first watch: 7 rows, not K4. The second watch is then stored and
    // made current without a post, so the menu still shows the first.
    void SetUp() override {
        MenuTest::SetUp();
        defaults().set("currentLanguage_phone", "1");
        storeCurrent(watchWith("860000000000001", "2001", "00000000", "1"));
        menu = showLeftMenu();
        // The other watch becomes the current one, as the watch selection does before it posts.
        storeCurrent(watchWith("860000000000002", "2002", "10000100", "2"));
    }

    std::vector<std::string> labels() {
        std::vector<std::string> shown;
        for (const auto& row : shownRows(*menu))
            shown.push_back(row.label);
        return shown;
    }

    std::shared_ptr<LeftViewController> menu;
};

// Half a second after the post the menu shows the watch current then; until then it shows, and a
// tap is decided by, the watch before.
TEST_F(LeftMenuChangeTest, TheRowsAndTheCaptionFollowTheChangeHalfASecondLater) {
    // The second watch has History and Album, is K4, and uses language "1", so it shows 9 rows.
    // Until 0.5 seconds have passed, tapping row 5 still lands on the fences row of the 7-row set.
    ASSERT_EQ(labels().size(), 7u);
    core::NotificationCenter::shared().post("changeHeadImage");
    EXPECT_TRUE(menu->changePending());
    harness.advance(0.4);
    EXPECT_EQ(labels().size(), 7u) << "not yet";
    EXPECT_EQ(menu->babySwitch()->text(), localized("change_watch"));
    {
        PostedNotifications posted({"showWatchPhone", "showWeiLan"});
        menu->didSelectRowAtIndexPath(*menu->tableView(), {0, 5});
        EXPECT_EQ(posted.names(), std::vector<std::string>{"showWeiLan"}) << "the rows before the change";
    }
    harness.advance(0.1);
    EXPECT_FALSE(menu->changePending());
    EXPECT_EQ(labels().size(), 9u);
    EXPECT_EQ(labels()[1], localized("watch_setting_k4"));
    EXPECT_EQ(menu->babySwitch()->text(), localized("change_watch_k4"));
}

// The watch is read when the half second has passed: a change back within it shows the watch
// current then, not the one the first post was about.
TEST_F(LeftMenuChangeTest, TheWatchCurrentWhenTheHalfSecondHasPassedIsShown) {
    // The first post's half second ends at 0.5 and reads the watch current then, which is the
    // first watch again. The second post, made at 0.2, keeps the change pending until 0.7.
    core::NotificationCenter::shared().post("changeHeadImage");
    harness.advance(0.2);
    defaults().set("binnumber", "860000000000001");
    core::NotificationCenter::shared().post("changeHeadImage");
    harness.advance(0.3);
    EXPECT_EQ(labels().size(), 7u) << "the first post's half second shows the watch current now";
    EXPECT_EQ(menu->babySwitch()->text(), localized("change_watch"));
    EXPECT_TRUE(menu->changePending());
    harness.advance(0.2);
    EXPECT_FALSE(menu->changePending());
    EXPECT_EQ(labels().size(), 7u);
}

// The poll posts the change on its own thread: the menu reads and changes its rows on the main
// thread only (the thread sanitizer checks it), half a second after the post reaches it there.
TEST_F(LeftMenuChangeTest, AChangePostedOnAnotherThreadChangesTheRowsOnTheMainThread) {
    // The post runs on another thread and is joined, so it has been made. Only runPending brings
    // it to the main thread, where the half second starts.
    std::thread([] { core::NotificationCenter::shared().post("changeHeadImage"); }).join();
    EXPECT_EQ(labels().size(), 7u) << "not yet: the rows change on the main thread";
    harness.runPending();
    EXPECT_EQ(labels().size(), 7u) << "not yet: half a second later";
    harness.advance(0.5);
    EXPECT_EQ(labels().size(), 9u);
    EXPECT_EQ(menu->babySwitch()->text(), localized("change_watch_k4"));
    // The second watch has an empty Photo, and the head view is expected to show user_head_normal.
    ASSERT_TRUE(menu->headView()->image());
    EXPECT_EQ(menu->headView()->image()->name(), "user_head_normal");
}

// The same while a screen of the main thread posts it meanwhile.
TEST_F(LeftMenuChangeTest, PostsOnTwoThreadsAtOnceChangeTheRowsOnTheMainThread) {
    std::thread poller([] { core::NotificationCenter::shared().post("changeHeadImage"); });
    core::NotificationCenter::shared().post("changeHeadImage");
    // The labels are read while the other thread may still be posting. The main thread's own post
    // is also deferred by half a second.
    const std::vector<std::string> during = labels();
    poller.join();
    EXPECT_EQ(during.size(), 7u) << "the main thread's post shows half a second later too";
    harness.runPending();
    harness.advance(0.5);
    EXPECT_FALSE(menu->changePending());
    EXPECT_EQ(labels().size(), 9u);
    EXPECT_EQ(menu->babySwitch()->text(), localized("change_watch_k4"));
}

// A change whose half second ends while binnumber names no stored watch leaves the menu as it was.
TEST_F(LeftMenuChangeTest, AChangeWithoutAStoredCurrentWatchChangesNothing) {
    // No watch with this bind number has been stored.
    defaults().set("binnumber", "860000000000009");
    core::NotificationCenter::shared().post("changeHeadImage");
    harness.advance(0.5);
    EXPECT_EQ(labels().size(), 7u);
    EXPECT_EQ(menu->babySwitch()->text(), localized("change_watch"));
}

// The right menu.

TEST_F(MenuTest, TheRightMenusDotsFollowCountsPostedOnAnotherThreadWithoutThePosterWaiting) {
    // The counts arrive as a long long or as a string. 3 and "2" show the dots, and 0 and -1 hide
    // them.
    auto menu = std::make_shared<RightViewController>();
    harness.show(menu);
    // The main thread is busy joining the poster: had the poster waited for it, this would hang.
    std::thread([] {
        core::NotificationCenter::shared().post("refreshMessage", 3LL);
        core::NotificationCenter::shared().post("refreshSMS", std::string("2"));
    }).join();
    // Both posts have been made, but nothing reaches the dots before runPending runs the main
    // thread's work.
    EXPECT_TRUE(menu->messageCircle()->isHidden()) << "not yet: the dots change on the main thread";
    harness.runPending();
    EXPECT_FALSE(menu->messageCircle()->isHidden());
    EXPECT_FALSE(menu->SMSCircle()->isHidden());
    std::thread([] {
        core::NotificationCenter::shared().post("refreshMessage", 0LL);
        core::NotificationCenter::shared().post("refreshSMS", -1LL);
    }).join();
    harness.runPending();
    EXPECT_TRUE(menu->messageCircle()->isHidden());
    EXPECT_TRUE(menu->SMSCircle()->isHidden());
}

} // namespace
