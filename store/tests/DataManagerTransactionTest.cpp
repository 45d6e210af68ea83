#include "StoreTest.h"
#include "platform/core/Paths.h"

#include <cstdlib>
#include <thread>

namespace {

class DataManagerTransactionTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        store_.createDeviceTable();
        store_.createContactTable();
    }
};

TEST_F(DataManagerTransactionTest, OperationsInsideCommitTogetherEachWithItsOwnEffect) {
    std::thread reader;
    std::size_t seenByReader = 0;
    std::vector<DeviceModel> seenInside;
    bool failed = true;
    const bool committed = store_.inTransaction([&] {
        store_.addFavourite(DeviceModel{.BindNumber = "A"});
        // A reader on another thread waits for the whole transaction.
        reader = std::thread([&] { seenByReader = store_.getAllFavourie().size(); });
        failed = store_.addAudioWithDeviceVoiceId(AudioModel{.DeviceID = "A"});             // no such table
        store_.inTransaction([&] { store_.addFavourite(DeviceModel{.BindNumber = "B"}); }); // joins
        seenInside = store_.isSelect("B");
        store_.addContactTable(ContactModel{.BindNumber = "A"});
    });
    reader.join();

    EXPECT_TRUE(committed);
    EXPECT_FALSE(failed) << "a failing operation answers false and leaves the others standing";
    EXPECT_EQ(seenInside.size(), 1u) << "a query inside sees the writes before it";
    EXPECT_EQ(seenByReader, 2u);
    EXPECT_EQ(count("favourite_info"), 2);
    EXPECT_EQ(count("contact_tal"), 1);
}

TEST_F(DataManagerTransactionTest, WithoutADatabaseTheWorkStillRunsAndItsWritesFail) {
    DataManager neverOpened;
    bool ran = false;
    bool added = true;
    EXPECT_FALSE(neverOpened.inTransaction([&] {
        ran = true;
        added = neverOpened.addFavourite(DeviceModel{.BindNumber = "A"});
    }));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(added);
}

// Another connection holds the file's write lock (another program on the same file): the
// transaction waits for it once, then its writes fail at once, each without a wait of its own, and
// its reads still answer. Given to the queue alike.
TEST_F(DataManagerTransactionTest, ATransactionOnABusyFileFailsOnceWithItsWritesAtOnce) {
    store_.addFavourite(DeviceModel{.BindNumber = "A"});
    DataManager impatient;
    ASSERT_TRUE(impatient.createDataBaseAndTable(50));
    ASSERT_TRUE(file_.execute("BEGIN IMMEDIATE"));
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "given to the queue" : "waited for");
        std::vector<bool> added;
        std::size_t seen = 0;
        const auto work = [&] {
            for (const char* bindNumber : {"B", "C", "D"})
                added.push_back(impatient.addFavourite(DeviceModel{.BindNumber = bindNumber}));
            seen = impatient.getAllFavourie().size();
        };
        ::testing::internal::CaptureStderr();
        if (queued) {
            impatient.inTransactionAsync(work);
            impatient.finishQueuedWork();
        } else {
            EXPECT_FALSE(impatient.inTransaction(work));
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(added, (std::vector<bool>{false, false, false}));
        EXPECT_EQ(seen, 1u) << "reads do not wait for the write lock";
        EXPECT_NE(said.find("its writes failed at once"), std::string::npos) << said;
        EXPECT_EQ(said.find("addFavourite failed: database is locked"), std::string::npos)
            << "no write waited for the file: " << said;
    }
    ASSERT_TRUE(file_.execute("ROLLBACK"));
    EXPECT_TRUE(impatient.inTransaction([&] { impatient.addFavourite(DeviceModel{.BindNumber = "B"}); }));
    EXPECT_EQ(count("favourite_info"), 2);
}

// Work given without waiting: its operations run as one transaction (or, without a database, fail
// as they would in a call), and finishQueuedWork returns once it has run.
TEST_F(DataManagerTransactionTest, WorkGivenWithoutWaitingCommitsTogether) {
    DataManager neverOpened;
    for (DataManager* store : {&store_, &neverOpened}) {
        SCOPED_TRACE(store == &store_ ? "open" : "never opened");
        const bool open = store == &store_;
        std::vector<bool> added;
        std::size_t seenInside = 0;
        store->inTransactionAsync([&] {
            added.push_back(store->addFavourite(DeviceModel{.BindNumber = "A"}));
            store->inTransaction([&] { added.push_back(store->addFavourite(DeviceModel{.BindNumber = "B"})); });
            seenInside = store->getAllFavourie().size();
        });
        store->finishQueuedWork();
        EXPECT_EQ(added, std::vector<bool>(2, open));
        EXPECT_EQ(seenInside, open ? 2u : 0u);
    }
    EXPECT_EQ(count("favourite_info"), 2);
}

// The process ends in the middle of an import whose rows have spilled into the log: the next run
// finds the watch list of before, not half of the new one.
TEST_F(DataManagerTransactionTest, AnImportCutShortLeavesTheStoreAsItWas) {
    store_.addFavourite(DeviceModel{.BabyName = "before", .BindNumber = "A"});
    store_.addContactTable(ContactModel{.BindNumber = "A", .DeviceContactId = "1"});
    // The child runs the test afresh in a home of its own; it is told the parent's (and keeps it,
    // since its own run of these lines does not overwrite it).
    constexpr const char* parentHome = "QUORVANE_TEST_CUT_SHORT_HOME";
    ::setenv(parentHome, home_.c_str(), 0);
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            core::Paths::setHome(std::getenv(parentHome));
            DataManager cutShort;
            cutShort.createDataBaseAndTable();
            cutShort.inTransaction([&] {
                cutShort.createDeviceTable();
                cutShort.createContactTable();
                cutShort.addFavourite(DeviceModel{.BabyName = "after", .BindNumber = "B"});
                const std::string picture(1024, 'p');
                for (int i = 0; i < 4000; ++i)
                    cutShort.addContactTable(ContactModel{.BindNumber = "B", .HeadImg = picture});
                std::_Exit(3);
            });
        },
        ::testing::ExitedWithCode(3), "");
    GTEST_FLAG_SET(death_test_style, style);
    ::unsetenv(parentHome);

    EXPECT_GT(std::filesystem::file_size(core::Paths::documents() / "vesk.data-wal"), 1'000'000u)
        << "the rows reached the log before the end";
    DataManager nextRun;
    nextRun.createDataBaseAndTable();
    const auto watches = nextRun.getAllFavourie();
    ASSERT_EQ(watches.size(), 1u);
    EXPECT_EQ(watches[0].BabyName, Text("before"));
    EXPECT_EQ(nextRun.isSelectContactTable("A").size(), 1u);
    EXPECT_TRUE(nextRun.isSelectContactTable("B").empty());
}

} // namespace
