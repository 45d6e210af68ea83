/*
 * Tests what DataManager does with its files beyond reads and writes. The database, its -wal and
 * -shm files and the documents folder are kept private, even when a run finds them open to others.
 * A store whose known tables have another shape is moved aside whole to a numbered
 * vesk.data.unreadable name. A failing write returns false and logs its operation and error
 * without the values it carried. The StoreTest fixture supplies store_ and file_, which runs SQL
 * on the store's file directly.
 */
#include "StoreTest.h"
#include "platform/core/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class DataManagerFilesTest : public StoreTest {
protected:
    // Masks to the permission bits so 0600 compares directly; when stat fails it answers 0, which
    // matches no expected mode, so a missing -wal or -shm file fails the test.
    static unsigned modeOf(const std::filesystem::path& path) {
        struct stat status {};
        return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
    }
};

// The file holds children's names, positions and phone books: its owner's alone, with its log.
TEST_F(DataManagerFilesTest, TheDatabaseAndItsLogAreTheOwnersAlone) {
    store_.createDeviceTable();
    ASSERT_TRUE(store_.addFavourite(DeviceModel{.BabyName = "Lily", .BindNumber = "A"}));
    const auto documents = core::Paths::documents();
    for (const char* name : {"vesk.data", "vesk.data-wal", "vesk.data-shm"})
        EXPECT_EQ(modeOf(documents / name), 0600u) << name;
    EXPECT_EQ(modeOf(documents), 0700u);
}

TEST_F(DataManagerFilesTest, FilesLeftOpenToOthersAreMadePrivateWhenOpened) {
    // Closes the fixture's own connection so the instances below are the file's only users while
    // its modes are loosened.
    file_.close();
    DataManager earlier;
    earlier.createDataBaseAndTable();
    earlier.createDeviceTable();
    earlier.addFavourite(DeviceModel{.BindNumber = "A"});
    const auto documents = core::Paths::documents();
    for (const char* name : {"vesk.data", "vesk.data-wal", "vesk.data-shm"})
        ASSERT_EQ(::chmod((documents / name).c_str(), 0644), 0) << name;
    ASSERT_EQ(::chmod(documents.c_str(), 0755), 0);

    // A second instance stands for the next run: its open must restore 0600 and 0700 and keep the
    // row written earlier.
    DataManager nextRun;
    ASSERT_TRUE(nextRun.createDataBaseAndTable());
    for (const char* name : {"vesk.data", "vesk.data-wal", "vesk.data-shm"})
        EXPECT_EQ(modeOf(documents / name), 0600u) << name;
    EXPECT_EQ(modeOf(documents), 0700u);
    EXPECT_EQ(nextRun.getAllFavourie().size(), 1u);
}

// A newer program's store (a table with a column more, one the inserts do not fill; a table of
// other columns) would refuse the writes or misplace the fields: it is set aside whole and a fresh
// store serves. The store's own tables, and tables it does not know, are kept.
TEST_F(DataManagerFilesTest, AStoreWhoseTablesHaveOtherColumnsIsSetAsideWhole) {
    store_.createDeviceTable();
    ASSERT_TRUE(store_.addFavourite(DeviceModel{.BindNumber = "A"}));
    // A table the store does not know: the next open below must keep the file in place, with the
    // earlier row and no set-aside copy.
    ASSERT_TRUE(file_.execute("create table newer_notes (Text varchar(10))"));
    DataManager sameShape;
    ASSERT_TRUE(sameShape.createDataBaseAndTable());
    EXPECT_EQ(sameShape.getAllFavourie().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(core::Paths::documents() / "vesk.data.unreadable"));

    // Each change is paired with the name its set-aside copy is expected under; the second round
    // gets .2 because the first round's vesk.data.unreadable is still there.
    const struct {
        const char* change;
        const char* aside;
    } shapes[] = {
        {"alter table favourite_info add column Nickname varchar(200) not null default ''", "vesk.data.unreadable"},
        {"alter table contact_tal rename column PhoneNumber to Phone", "vesk.data.unreadable.2"},
    };
    for (const auto& newer : shapes) {
        ASSERT_TRUE(file_.open(core::Paths::documents() / "vesk.data"));
        store_.createDeviceTable();
        store_.createContactTable();
        ASSERT_TRUE(store_.addFavourite(DeviceModel{.BindNumber = "A"}));
        ASSERT_TRUE(file_.execute(newer.change)) << newer.change;
        file_.close();

        DataManager nextRun;
        ASSERT_TRUE(nextRun.createDataBaseAndTable());
        // The fresh store starts with no favourites, yet the contact write below succeeds, so it
        // is usable right after the move.
        EXPECT_TRUE(nextRun.getAllFavourie().empty()) << newer.change;
        nextRun.createContactTable();
        EXPECT_TRUE(nextRun.addContactTable(ContactModel{.BindNumber = "A", .PhoneNumber = "1"})) << newer.change;
        db::Database aside;
        ASSERT_TRUE(aside.open(core::Paths::documents() / newer.aside)) << newer.change;
        EXPECT_EQ(aside.query("select BindNumber from favourite_info")->size(), 1u) << "kept whole";
        store_.createDataBaseAndTable(); // the store of the next round
    }
}

TEST_F(DataManagerFilesTest, AFailingWriteAnswersFalseAndNamesItsOperationButNoValue) {
    struct Case {
        const char* operation;
        std::function<bool(DataManager&)> write;
    };
    const std::vector<Case> cases{
        {"addContactTable failed: no such table: contact_tal",
         [](DataManager& store) {
             return store.addContactTable(ContactModel{.BindNumber = "A", .PhoneNumber = "13800000000"});
         }},
        {"removeFavourite failed: no such table: favourite_info",
         [](DataManager& store) { return store.removeFavourite("13800000000"); }},
        {"updataSQLAndTypeAndValueAndBindle failed: no column Nope",
         [](DataManager& store) {
             // favourite_info is absent here too, as the case before shows, yet the message names
             // the column, so the unknown column is refused before the missing table is met.
             return store.updataSQLAndTypeAndValueAndBindle("favourite_info", "Nope", "13800000000", "A");
         }},
    };
    for (const Case& failing : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(failing.write(store_));
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(failing.operation), std::string::npos) << said;
        EXPECT_EQ(said.find("13800000000"), std::string::npos) << said;
    }

    // createDataBaseAndTable is never called on this instance, so a write fails and says no
    // database is open.
    DataManager neverOpened;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(neverOpened.createPhoto());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("createPhoto failed: no database is open"),
              std::string::npos);

    // A drop of a table that is not there leaves what it is asked to: no table, no failure.
    EXPECT_TRUE(store_.dropAudioTable());
    // Creating a table after that drop still succeeds, so the drop left the store usable.
    EXPECT_TRUE(store_.createContactTable());
}

} // namespace
