/*
 * Exercises Database over a fresh temporary folder per test, each starting with an open file that
 * holds table t of two text columns. The tests check that bound values come back as text with NULL
 * kept apart, that failures answer false or nothing, the journal and wait settings, and commit or
 * rollback. They also cover reused statements across schema changes and the closed state. Others
 * cover setting damaged, unfitting or log-only files aside, and leaving locked ones alone. The
 * last ones use threads and semaphores to pin down where and in what order work runs.
 */
#include "platform/db/Database.h"

#include "platform/core/Paths.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <semaphore>
#include <sys/stat.h>
#include <string>
#include <thread>
#include <vector>

namespace db {
namespace {

using Text = std::optional<std::string>;

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random number and the test's name keep concurrent runs apart; TearDown removes the
        // whole folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("db-test-" + std::to_string(std::random_device{}()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(folder_);
        // A fatal failure in SetUp stops the test body from running.
        ASSERT_TRUE(database_.open(file()));
        ASSERT_TRUE(database_.execute("CREATE TABLE t (a varchar(3), b varchar(3))"));
    }
    void TearDown() override {
        database_.close();
        std::filesystem::remove_all(folder_);
    }
    std::filesystem::path file() const { return folder_ / "test.data"; }
    // A failing query yields no rows here, so a missing table t reads as empty.
    std::vector<std::vector<Text>> all() {
        std::vector<std::vector<Text>> rows;
        for (const Row& row : database_.query("SELECT a, b FROM t").value_or(std::vector<Row>{}))
            rows.push_back(row.columns());
        return rows;
    }

    std::filesystem::path folder_;
    Database database_;
};

TEST_F(DatabaseTest, BoundValuesComeBackAsStoredWithNullAbsent) {
    const std::string longText(5000, 'x');
    // Text{} is an absent optional and binds NULL; the quote in "it's" needs no escaping, since
    // values are bound and not spliced into the SQL.
    ASSERT_TRUE(database_.execute("INSERT INTO t (a, b) VALUES (?, ?)", {"it's", Text{}}));
    ASSERT_TRUE(database_.execute("INSERT INTO t (a, b) VALUES (?, ?)", {"", longText}));
    // Row hands values out as text, so 42 and 2.5 come back as "42" and "2.5"; the varchar(3)
    // length is not enforced, so the 5000-character text is kept whole.
    ASSERT_TRUE(database_.execute("INSERT INTO t (a, b) VALUES (?, ?)", {42, 2.5}));
    // Text shaped like SQL is stored literally, and table t is still there for the next check.
    ASSERT_TRUE(
        database_.execute("INSERT INTO t (a, b) VALUES (?, ?)", {"a'); DROP TABLE t; --", "\xe4\xb8\xad"}));

    const std::vector<std::vector<Text>> expected{
        {"it's", std::nullopt}, {"", longText}, {"42", "2.5"}, {"a'); DROP TABLE t; --", "\xe4\xb8\xad"}};
    EXPECT_EQ(all(), expected);

    const auto rows = database_.query("SELECT a FROM t WHERE b IS NULL");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().column(0), Text("it's"));
    // The row has two columns, so position 7 gives the shared absent value.
    EXPECT_EQ(rows->front().column(7), std::nullopt) << "a position past the last column is absent";
}

TEST_F(DatabaseTest, FailingStatementsAnswerFalseOrNothing) {
    // These fail in four ways: a missing table, a missing column, one argument for two
    // placeholders, and text that does not compile.
    EXPECT_FALSE(database_.execute("INSERT INTO missing (a) VALUES (?)", {"x"}));
    EXPECT_FALSE(database_.execute("INSERT INTO t (nope) VALUES (?)", {"x"}));
    EXPECT_FALSE(database_.execute("INSERT INTO t (a, b) VALUES (?, ?)", {"too few"}));
    EXPECT_FALSE(database_.execute("NOT SQL"));
    EXPECT_FALSE(database_.query("SELECT * FROM missing"));
    // None of the failing statements left a row behind.
    EXPECT_TRUE(all().empty());
}

TEST_F(DatabaseTest, OpensInWalModeWithNormalSynchronousAndWaitsForABusyFile) {
    EXPECT_EQ(database_.query("PRAGMA journal_mode")->front().column(0), Text("wal"));
    // SQLite reports synchronous NORMAL as 1.
    EXPECT_EQ(database_.query("PRAGMA synchronous")->front().column(0), Text("1"));
    EXPECT_EQ(database_.query("PRAGMA busy_timeout")->front().column(0),
              Text(std::to_string(Connection::busyTimeoutMilliseconds)));
}

TEST_F(DatabaseTest, TransactionCommitsOrRollsBackAsTheWorkAnswers) {
    // A DELETE that matches no row still succeeds, so the work answers true and the insert is
    // committed.
    EXPECT_TRUE(database_.inTransaction([](Connection& connection) {
        return connection.execute("INSERT INTO t (a) VALUES (?)", {"kept"}) &&
               connection.execute("DELETE FROM t WHERE a=?", {"absent"});
    }));
    // The insert succeeds, but the work answers false, so it is rolled back and inTransaction
    // answers false.
    EXPECT_FALSE(database_.inTransaction([](Connection& connection) {
        connection.execute("INSERT INTO t (a) VALUES (?)", {"dropped"});
        return false;
    }));
    const std::vector<std::vector<Text>> expected{{"kept", std::nullopt}};
    EXPECT_EQ(all(), expected);
}

TEST_F(DatabaseTest, ReusedStatementsFollowTheTableBeingDroppedAndCreated) {
    const std::string insert = "INSERT INTO t (a) VALUES (?)";
    ASSERT_TRUE(database_.execute(insert, {"1"}));
    ASSERT_TRUE(database_.query("SELECT * FROM t"));
    // DROP TABLE succeeds only if no statement is left mid-run, so the cached INSERT and SELECT
    // must have been reset after their calls.
    ASSERT_TRUE(database_.execute("DROP TABLE t")) << "no statement left pending";
    EXPECT_FALSE(database_.execute(insert, {"2"}));
    EXPECT_FALSE(database_.query("SELECT * FROM t"));
    ASSERT_TRUE(database_.execute("CREATE TABLE t (a varchar(3), b varchar(3), c varchar(3))"));
    // The same insert text now compiles against the new table, and SELECT * yields its three
    // columns, not the two it had before.
    EXPECT_TRUE(database_.execute(insert, {"3"}));
    const auto rows = database_.query("SELECT * FROM t");
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front().columnCount(), 3u);
    EXPECT_EQ(rows->front().column(0), Text("3"));
}

// While closed, every call answers false and none runs the given work.
TEST_F(DatabaseTest, ClosedOrUnopenableDatabaseDoesNothing) {
    database_.close();
    EXPECT_FALSE(database_.isOpen());
    EXPECT_FALSE(database_.execute("CREATE TABLE u (a)"));
    EXPECT_FALSE(database_.query("SELECT 1"));
    bool ran = false;
    EXPECT_FALSE(database_.inDatabase([&](Connection&) { ran = true; }));
    EXPECT_FALSE(database_.inTransaction([&](Connection&) { return ran = true; }));
    EXPECT_FALSE(ran);

    std::filesystem::create_directories(folder_ / "folder.data");
    // A folder cannot be opened, and missing parent folders are not created.
    EXPECT_FALSE(database_.open(folder_ / "folder.data"));
    EXPECT_FALSE(database_.isOpen());
    EXPECT_FALSE(database_.open(folder_ / "no" / "such" / "folder.data"));

    // Reopening the original file still finds table t from SetUp.
    EXPECT_TRUE(database_.open(file())) << "reopening keeps the data";
    EXPECT_TRUE(database_.query("SELECT * FROM t"));
}

TEST_F(DatabaseTest, ADamagedFileIsSetAsideWithItsLogAndAFreshOneStarts) {
    database_.close();
    // The bytes come from a fixed seed, so every run writes the same file that SQLite does not
    // accept as a database.
    std::string noise(8192, '\0');
    std::mt19937 random(7);
    for (char& byte : noise)
        byte = static_cast<char>(random());
    // The file and its -wal hold different bytes, so each set-aside copy can be matched with what
    // it was.
    const std::vector<std::pair<std::string, std::string>> files{{"", noise},
                                                                 {"-wal", "a log of another file"}};
    for (const auto& [suffix, bytes] : files)
        ASSERT_TRUE(core::writeFileInPlace(file().string() + suffix, bytes));
    ASSERT_TRUE(core::writeFileInPlace(file().string() + "-shm", "its index"));

    ASSERT_TRUE(database_.openSettingDamagedFileAside(file()));
    EXPECT_TRUE(all().empty()) << "the fresh file has no table t";
    EXPECT_TRUE(database_.execute("CREATE TABLE t (a varchar(3), b varchar(3))"));
    EXPECT_TRUE(database_.execute("INSERT INTO t (a) VALUES (?)", {"new"}));
    for (const auto& [suffix, bytes] : files) {
        // core::setAside keeps the file under the ".unreadable" name, with each companion's suffix
        // after it.
        const auto kept = core::readFile(file().string() + ".unreadable" + suffix);
        EXPECT_TRUE(kept == bytes) << suffix << " kept " << (kept ? kept->size() : 0) << " bytes";
    }
    // The -shm is SQLite's index of the log, which any reader builds again.
    EXPECT_TRUE(std::filesystem::exists(file().string() + ".unreadable-shm"));
}

// Only the permission bits; 0 when stat fails.
unsigned modeOf(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

// Seeded the same way on every call, so equal sizes give equal bytes.
std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::mt19937 random(7);
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    return bytes;
}

// A sound database of several pages, written whole into its file (no log beside it).
std::string soundDatabaseBytes(const std::filesystem::path& file) {
    {
        // The scope closes the connection before its file is read; journal_mode=DELETE leaves no
        // -wal beside it, and 200 rows of 100 characters fill more than four pages.
        const auto connection = Connection::open(file);
        EXPECT_TRUE(connection);
        EXPECT_TRUE(connection->query("PRAGMA journal_mode=DELETE"));
        EXPECT_TRUE(connection->execute("CREATE TABLE t (a varchar(3), b varchar(3))"));
        for (int row = 0; row < 200; ++row)
            EXPECT_TRUE(connection->execute("INSERT INTO t (a) VALUES (?)", {std::string(100, 'x')}));
    }
    auto bytes = core::readFile(file).value_or("");
    std::filesystem::remove(file);
    return bytes;
}

// Whatever a damaged file is, what is set aside with it is its owner's alone, however it was left.
TEST_F(DatabaseTest, EveryDamagedShapeIsSetAsideWithItsLogAndIndexPrivate) {
    database_.close();
    const std::string sound = soundDatabaseBytes(folder_ / "sound.data");
    ASSERT_GT(sound.size(), 4u * 4096);
    // The third page is overwritten while the header stays intact, so the file opens and only the
    // page check finds the damage.
    std::string spoiledPage = sound;
    spoiledPage.replace(2 * 4096, 4096, noise(4096));
    // Keeping the first 100 bytes, the SQLite header, while spoiling the rest reaches the schema
    // on the first page.
    const std::string spoiledSchema = sound.substr(0, 100) + noise(sound.size() - 100);
    // Four shapes: bytes that are no database, a folder with something in it, a spoiled page, and
    // a spoiled schema.
    const struct {
        const char* shape;
        std::function<void(const std::filesystem::path&)> make;
    } shapes[] = {
        {"no database", [](const auto& file) { ASSERT_TRUE(core::writeFileInPlace(file, noise(8192))); }},
        {"a folder", [](const auto& file) { std::filesystem::create_directories(file / "inside"); }},
        {"a spoiled page", [&](const auto& file) { ASSERT_TRUE(core::writeFileInPlace(file, spoiledPage)); }},
        {"a spoiled schema", [&](const auto& file) { ASSERT_TRUE(core::writeFileInPlace(file, spoiledSchema)); }},
    };
    for (const auto& damaged : shapes) {
        const auto file = folder_ / damaged.shape;
        damaged.make(file);
        for (const char* companion : {"-wal", "-shm"}) {
            ASSERT_TRUE(core::writeFileInPlace(file.string() + companion, "left by another run"));
            // Companions left readable by others (0644) must come out owner-only once they are set
            // aside.
            ASSERT_EQ(::chmod((file.string() + companion).c_str(), 0644), 0);
        }

        ASSERT_TRUE(database_.openSettingDamagedFileAside(file)) << damaged.shape;
        EXPECT_TRUE(database_.execute("CREATE TABLE t (a varchar(3), b varchar(3))")) << damaged.shape;
        database_.close();
        EXPECT_TRUE(std::filesystem::exists(file.string() + ".unreadable")) << damaged.shape;
        // The set-aside file keeps no group or other permission bits.
        EXPECT_EQ(modeOf(file.string() + ".unreadable") & 077, 0u) << damaged.shape;
        EXPECT_TRUE(core::readFile(file.string() + ".unreadable-wal") == "left by another run") << damaged.shape;
        // The -shm is SQLite's index of the log, which a reader may have written again.
        for (const char* companion : {"-wal", "-shm"})
            EXPECT_EQ(modeOf(file.string() + ".unreadable" + companion), 0600u) << damaged.shape << companion;
    }
}

// SQLite starts a database afresh when its file is missing or empty, and a log left beside it
// would go: the log is kept, set aside as a damaged file's would be.
TEST_F(DatabaseTest, ALogLeftWithoutItsDatabaseIsSetAside) {
    // In WAL mode the insert lands in the -wal, which is read before close, because closing the
    // last connection checkpoints the log and removes it.
    ASSERT_TRUE(database_.execute("INSERT INTO t (a) VALUES (?)", {"in the log"}));
    const auto log = core::readFile(file().string() + "-wal");
    ASSERT_TRUE(log && !log->empty());
    database_.close();
    // The file is missing in the first round and empty in the second; SQLite would start afresh
    // over either one.
    for (const bool emptyFileLeft : {false, true}) {
        std::filesystem::remove(file());
        if (emptyFileLeft) {
            ASSERT_TRUE(core::writeFileInPlace(file(), ""));
        }
        ASSERT_TRUE(core::writeFileInPlace(file().string() + "-wal", *log));

        ASSERT_TRUE(database_.openSettingDamagedFileAside(file())) << emptyFileLeft;
        EXPECT_TRUE(all().empty()) << "a fresh database";
        database_.close();
        // The first round's ".unreadable" names are taken by then, so the second round's copy gets
        // ".unreadable.2".
        const std::string aside = file().string() + (emptyFileLeft ? ".unreadable.2" : ".unreadable");
        EXPECT_EQ(core::readFile(aside + "-wal"), log) << emptyFileLeft;
        // A main file is set aside only when one existed, which is the empty one in the second
        // round.
        EXPECT_EQ(std::filesystem::exists(aside), emptyFileLeft);
    }
}

TEST_F(DatabaseTest, AFileThatDoesNotFitItsUserIsSetAsideAndOneThatFitsIsKept) {
    ASSERT_TRUE(database_.execute("INSERT INTO t (a) VALUES (?)", {"kept"}));
    database_.close();
    // The file fits when sqlite_master lists a table named t.
    const auto hasTableT = [](Connection& connection) {
        const auto rows = connection.query("SELECT count(*) FROM sqlite_master WHERE name = 't'");
        return rows && rows->front().column(0) == Text("1");
    };
    // The file fits, so it is kept with its row and nothing is set aside.
    ASSERT_TRUE(database_.openSettingDamagedFileAside(file(), Connection::busyTimeoutMilliseconds, hasTableT));
    EXPECT_EQ(all().size(), 1u);
    database_.close();
    EXPECT_FALSE(std::filesystem::exists(file().string() + ".unreadable"));

    // No table u exists, so the query fails, the file is set aside, and a fresh one starts.
    const auto hasTableU = [](Connection& connection) { return connection.query("SELECT * FROM u").has_value(); };
    ASSERT_TRUE(database_.openSettingDamagedFileAside(file(), Connection::busyTimeoutMilliseconds, hasTableU));
    EXPECT_FALSE(database_.query("SELECT * FROM t")) << "a fresh database";
    database_.close();
    // A second Database opens the copy that was set aside to show its row was kept.
    Database aside;
    ASSERT_TRUE(aside.open(file().string() + ".unreadable"));
    EXPECT_EQ(aside.query("SELECT a FROM t")->size(), 1u) << "kept whole";
}

// Only SQLite's verdict of damage sets a file aside: one another connection holds locked past the
// time-out stays closed and untouched, and opens whole once let go.
TEST_F(DatabaseTest, ALockedFileIsNotDamaged) {
    ASSERT_TRUE(database_.execute("INSERT INTO t (a) VALUES (?)", {"kept"}));
    database_.close();
    struct Case {
        const char* lock;
        std::vector<const char*> statements;
    };
    // Two ways to hold the file: a WAL file under exclusive locking mode, and a rollback journal
    // in an exclusive transaction; each leaves an uncommitted 'mid' row.
    const std::vector<Case> cases{
        {"held in exclusive locking mode",
         {"PRAGMA locking_mode=EXCLUSIVE", "BEGIN EXCLUSIVE", "INSERT INTO t (a) VALUES ('mid')"}},
        {"written with a rollback journal",
         {"PRAGMA journal_mode=DELETE", "BEGIN EXCLUSIVE", "INSERT INTO t (a) VALUES ('mid')"}},
    };
    for (const Case& locked : cases) {
        {
            const auto holder = Connection::open(file());
            ASSERT_TRUE(holder);
            for (const char* statement : locked.statements)
                ASSERT_TRUE(holder->query(statement)) << locked.lock << ": " << statement;
            // A 20 ms wait makes the failure quick; the file stays closed, and nothing is set
            // aside.
            EXPECT_FALSE(database_.openSettingDamagedFileAside(file(), 20)) << locked.lock;
            EXPECT_FALSE(database_.isOpen());
            EXPECT_FALSE(std::filesystem::exists(file().string() + ".unreadable")) << locked.lock;
            // The rollback drops 'mid'; the end of the scope closes the holder, which lets go of a
            // lock kept by exclusive locking mode.
            ASSERT_TRUE(holder->execute("ROLLBACK"));
        }
        ASSERT_TRUE(database_.openSettingDamagedFileAside(file(), 20)) << locked.lock;
        const std::vector<std::vector<Text>> expected{{"kept", std::nullopt}};
        EXPECT_EQ(all(), expected) << locked.lock;
        database_.close();
    }
}

// Idle, the database runs a call's work at once on the calling thread, so that no thread is woken
// for it. Work given without waiting never waits for other work: while another thread holds the
// connection, or from inside the database's own work, it is queued, and runs before any call made
// after it.
TEST_F(DatabaseTest, WorkRunsOnTheCallingThreadUnlessOtherWorkHoldsTheConnection) {
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id ranOn;
    database_.inDatabase([&](Connection&) { ranOn = std::this_thread::get_id(); });
    EXPECT_EQ(ranOn, caller) << "a call, idle";
    ranOn = {};
    // The thread is recorded only when the work got a connection, so a null connection would leave
    // ranOn empty.
    database_.async([&](Connection* connection) { ranOn = connection ? std::this_thread::get_id() : ranOn; });
    EXPECT_EQ(ranOn, caller) << "work given without waiting, idle";

    std::optional<std::thread::id> queuedOn;
    const auto queued = [&](Connection* connection) {
        if (connection && connection->execute("INSERT INTO t VALUES ('q', NULL)"))
            queuedOn = std::this_thread::get_id();
    };
    // The other thread signals once it holds the connection, then keeps holding it until it is
    // released.
    std::binary_semaphore holding{0};
    std::binary_semaphore release{0};
    std::thread other([&] {
        database_.inDatabase([&](Connection&) {
            holding.release();
            release.acquire();
        });
    });
    holding.acquire();
    // The try-lock fails while the other thread holds the connection, so the work is queued and
    // the call returns at once.
    database_.async(queued);
    EXPECT_FALSE(queuedOn) << "while another thread holds the connection, the caller goes on";
    release.release();
    other.join();
    // all() finds queued_ nonzero, so it goes onto the queue behind the queued insert and sees its
    // row.
    EXPECT_EQ(all(), (std::vector<std::vector<Text>>{{"q", std::nullopt}})) << "a later call comes after it";
    ASSERT_TRUE(queuedOn);
    // The queued work ran on the queue's thread, not the caller's.
    EXPECT_NE(*queuedOn, caller);

    queuedOn.reset();
    bool ranInside = true;
    // Inside the database's own work isOnQueue is true, so async queues the work instead of
    // running it at once.
    database_.inDatabase([&](Connection&) {
        database_.async(queued);
        ranInside = queuedOn.has_value();
    });
    // Returns only after the queued insert has run, so queuedOn is set by the checks below.
    database_.waitForQueuedWork();
    EXPECT_FALSE(ranInside) << "from inside the database's own work, it goes after that work";
    EXPECT_TRUE(queuedOn);
    EXPECT_EQ(all().size(), 2u);
}

TEST(DatabaseDeathTest, CallingInFromItsOwnQueueAborts) {
    // The threadsafe style re-runs the test binary for the death check, which suits a process with
    // a queue thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // isOpen called inside inDatabase's work reaches refuseCallFromOwnQueue, which prints the
    // queue's label and aborts.
    EXPECT_DEATH(
        {
            Database database("db.reentry");
            database.open(":memory:");
            database.inDatabase([&](Connection&) { database.isOpen(); });
        },
        "inside the work of its own queue \"db.reentry\"");
}

} // namespace
} // namespace db
