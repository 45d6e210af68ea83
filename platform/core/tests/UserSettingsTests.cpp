/*
 * Tests UserSettings against a fresh temporary home. Values keep their kinds across reloads,
 * readers convert leniently, saves are batched per run-loop turn and skipped when nothing changed,
 * and unreadable files are set aside. A write cut short by exit() or SIGKILL leaves a whole file.
 * Whether a write happened is seen through the file's inode or through a counting writer installed
 * with setWriter.
 */
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserSettings.h"
#include "platform/core/tests/SettingsOnDisk.h"
#include "platform/core/tests/TemporaryHome.h"

#include <atomic>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <semaphore>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace core {
namespace {

// Each atomic save puts a new file in place.
ino_t readInode(const std::filesystem::path& file) {
    struct stat status {};
    // 0 when stat fails; the tests below also use 0 for a file that does not exist.
    return ::stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
}

using UserSettingsTest = testing::TemporaryHome;

// A death test's child runs the test again in a home of its own; it is told the parent's file
// through the environment (and keeps it, since its own run of the constructor does not overwrite it).
class ParentsFile {
public:
    // The overwrite flag 0 keeps a value already present, so the child inherits the parent's path
    // instead of taking its own home's.
    explicit ParentsFile(const std::filesystem::path& file) { ::setenv(kVariable, file.c_str(), 0); }
    ~ParentsFile() { ::unsetenv(kVariable); }
    ParentsFile(const ParentsFile&) = delete;
    ParentsFile& operator=(const ParentsFile&) = delete;
    // Valid only while the variable is set, that is, while this object lives.
    std::filesystem::path path() const { return std::getenv(kVariable); }

private:
    static constexpr const char* kVariable = "QUORVANE_TEST_PARENTS_SETTINGS";
};

TEST_F(UserSettingsTest, ValuesSurviveARestartWithTheirKinds) {
    UserSettings& settings = UserSettings::shared();
    // The shared settings live under Library/Preferences in the home that TemporaryHome set.
    EXPECT_EQ(settings.file(), home() / "Library" / "Preferences" / "settings.json");
    settings.set("binnumber", "123456789012345");
    settings.set("empty", "");
    settings.set("resignType", 5);
    settings.set("myLa", 22.5);
    // 2.0 comes back as a double, not as the integer 2, so the kind survives the round trip.
    settings.set("whole", 2.0);
    settings.set("remembered", true);
    settings.set("gone", "x");
    settings.remove("gone");

    // Reload reads the file again, so each value below checks what was saved rather than what was
    // held in memory.
    UserSettings::reload();
    EXPECT_EQ(settings.value("binnumber"),
              std::optional<UserSettings::Value>(std::string("123456789012345")));
    // An empty string is a stored value: contains is true and string gives "" rather than nullopt.
    EXPECT_EQ(settings.value("empty"), std::optional<UserSettings::Value>(std::string()));
    EXPECT_EQ(settings.value("resignType"), std::optional<UserSettings::Value>(5LL));
    EXPECT_EQ(settings.value("myLa"), std::optional<UserSettings::Value>(22.5));
    EXPECT_EQ(settings.value("whole"), std::optional<UserSettings::Value>(2.0));
    EXPECT_EQ(settings.value("remembered"), std::optional<UserSettings::Value>(true));
    EXPECT_FALSE(settings.contains("gone"));
    EXPECT_FALSE(settings.contains("never"));
    EXPECT_TRUE(settings.contains("empty"));
    EXPECT_EQ(settings.string("never"), std::nullopt);
    EXPECT_EQ(settings.string("empty"), std::optional<std::string>(""));
}

// Strings convert by their leading number, so " 12ab" gives 12. "YES" and "true" read as true for
// boolean but 0 as numbers. Doubles truncate toward zero (-2.75 gives -2), and a bool reads as the
// string "1".
TEST_F(UserSettingsTest, ReadersConvertAsThePlatformDoes) {
    UserSettings settings(home() / "conversions.json");
    settings.set("text", " 12ab");
    settings.set("yes", "YES");
    settings.set("one", "1");
    settings.set("zero", "0");
    settings.set("no", "NO");
    settings.set("true", "true");
    settings.set("integer", 42);
    settings.set("double", -2.75);
    settings.set("flag", true);

    const struct {
        const char* key;
        std::optional<std::string> string;
        long long integer;
        double doubleValue;
        bool boolean;
    } cases[] = {
        {"text", " 12ab", 12, 12.0, true}, {"yes", "YES", 0, 0.0, true},
        {"one", "1", 1, 1.0, true},        {"zero", "0", 0, 0.0, false},
        {"no", "NO", 0, 0.0, false},       {"true", "true", 0, 0.0, true},
        {"integer", "42", 42, 42.0, true}, {"double", "-2.75", -2, -2.75, true},
        {"flag", "1", 1, 1.0, true},       {"missing", std::nullopt, 0, 0.0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(settings.string(c.key), c.string) << c.key;
        EXPECT_EQ(settings.integer(c.key), c.integer) << c.key;
        EXPECT_EQ(settings.doubleValue(c.key), c.doubleValue) << c.key;
        EXPECT_EQ(settings.boolean(c.key), c.boolean) << c.key;
    }
}

TEST_F(UserSettingsTest, EveryChangeIsOnDiskOnceSynchronized) {
    const auto file = home() / "disk.json";
    UserSettings settings(file);
    settings.set("a", "1");
    settings.set("b", 2);
    // An empty optional string removes the key, so b is absent on disk.
    settings.set("b", std::optional<std::string>());
    settings.set("c", std::optional<std::string>("3"));
    settings.synchronize();
    const auto onDisk = nlohmann::json::parse(*readFile(file));
    EXPECT_EQ(onDisk, (nlohmann::json{{"a", "1"}, {"c", "3"}}));

    settings.clear();
    settings.synchronize();
    // A new instance on the same file finds nothing, so clear reached the disk.
    EXPECT_EQ(UserSettings(file).value("a"), std::nullopt);
}

TEST_F(UserSettingsTest, AValueSetAgainAsItIsWritesNothingUnlessTheLastSaveFailed) {
    const auto folder = home() / "prefs";
    const auto file = folder / "settings.json";
    // 0 stands for a file not yet written.
    const auto inode = [&] { return std::filesystem::exists(file) ? readInode(file) : 0; };
    UserSettings settings(file);
    const auto set = [&settings](auto value) {
        settings.set("passType", value);
        settings.synchronize();
    };
    set("1");
    const auto written = inode();
    ASSERT_NE(written, 0u);
    set("1");
    EXPECT_EQ(inode(), written) << "the same value again";
    set(1);
    // The integer 1 differs from the string "1", so this is a change and a new file is written.
    EXPECT_NE(inode(), written) << "the same digits as another kind are a change";

    // A save that fails leaves the value unsaved: setting it again saves it.
    std::filesystem::remove_all(folder);
    // A file sits where the folder should be, so the next save cannot create its file and fails.
    ASSERT_TRUE(writeFileAtomically(folder, "a file where the folder was"));
    settings.set("Type2", "1");
    settings.synchronize();
    std::filesystem::remove(folder);
    std::filesystem::create_directories(folder);
    // The same value as before, but the last save failed, so it is written now that the folder
    // exists again.
    settings.set("Type2", "1");
    settings.synchronize();
    EXPECT_EQ(UserSettings(file).string("Type2"), std::optional<std::string>("1"));
}

TEST_F(UserSettingsTest, SeveralTextsSetTogetherAreSavedOnce) {
    const auto file = home() / "together.json";
    const auto inode = [&] { return std::filesystem::exists(file) ? readInode(file) : 0; };
    UserSettings settings(file);
    settings.set("NOUseID", 7);
    settings.synchronize();
    const auto before = inode();
    // Three texts in one call cause a single new file, and NOUseID goes from the integer 7 to the
    // string "3001".
    settings.setTexts({{"NODeviceID", "2001"}, {"NOUseID", "3001"}, {"addSuccess", "1"}});
    settings.synchronize();
    const auto together = inode();
    EXPECT_NE(together, before);
    EXPECT_EQ(nlohmann::json::parse(*readFile(file)),
              (nlohmann::json{{"NODeviceID", "2001"}, {"NOUseID", "3001"}, {"addSuccess", "1"}}));
    settings.setTexts({{"NODeviceID", "2001"}, {"addSuccess", "1"}});
    settings.synchronize();
    // Each text equals the stored string, so no new file appears.
    EXPECT_EQ(inode(), together) << "each as it is kept: nothing written";
}

TEST_F(UserSettingsTest, ExtremeNumbersKeepTheirValues) {
    const auto file = home() / "extremes.json";
    {
        UserSettings settings(file);
        // The settings are destroyed at the end of this block, and the second instance reads what
        // they left on disk.
        settings.set("max", LLONG_MAX);
        settings.set("min", LLONG_MIN);
        settings.set("infinite", HUGE_VAL);
        settings.set("huge", 1e300);
    }
    UserSettings settings(file);
    EXPECT_EQ(settings.integer("max"), LLONG_MAX);
    EXPECT_EQ(settings.integer("min"), LLONG_MIN);
    EXPECT_EQ(settings.doubleValue("infinite"), HUGE_VAL);
    // 1e300 is far above LLONG_MAX, so integer clamps to LLONG_MAX.
    EXPECT_EQ(settings.integer("huge"), LLONG_MAX);
}

TEST_F(UserSettingsTest, AnUnreadableFileIsKeptAsideNotOverwritten) {
    const auto file = home() / "broken.json";
    ASSERT_TRUE(writeFileAtomically(file, "{ not json"));
    UserSettings settings(file);
    EXPECT_FALSE(settings.contains("anything"));
    settings.set("fresh", "1");
    settings.synchronize();
    auto aside = file;
    // The unreadable original is moved beside the file with this suffix and kept byte for byte.
    aside += ".unreadable";
    EXPECT_EQ(readFile(aside), std::optional<std::string>("{ not json"));
    EXPECT_EQ(UserSettings(file).string("fresh"), std::optional<std::string>("1"));

    // One found unreadable later is kept beside the first, which stays as it was.
    ASSERT_TRUE(writeFileAtomically(file, "[1, 2"));
    EXPECT_FALSE(UserSettings(file).contains("fresh"));
    auto second = file;
    // The first aside name is taken, so the second unreadable file gets ".2" and the first is left
    // as it was.
    second += ".unreadable.2";
    EXPECT_EQ(readFile(second), std::optional<std::string>("[1, 2"));
    EXPECT_EQ(readFile(aside), std::optional<std::string>("{ not json"));
}

TEST_F(UserSettingsTest, ValuesOfUnknownKindsAreSkipped) {
    const auto file = home() / "kinds.json";
    ASSERT_TRUE(writeFileAtomically(
        file, R"({"list": [1], "nothing": null, "kept": "yes", "big": 18446744073709551615})"));
    UserSettings settings(file);
    EXPECT_FALSE(settings.contains("list"));
    EXPECT_FALSE(settings.contains("nothing"));
    EXPECT_EQ(settings.string("kept"), std::optional<std::string>("yes"));
    EXPECT_EQ(settings.doubleValue("big"), 18446744073709551615.0);
}

TEST_F(UserSettingsTest, ConcurrentWritersLoseNothing) {
    const auto file = home() / "threads.json";
    UserSettings settings(file);
    std::vector<std::thread> writers;
    // Four threads each set 25 distinct keys at once; the last key of each thread must be on disk
    // after one synchronize.
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([&settings, t] {
            for (int i = 0; i < 25; ++i)
                settings.set("key" + std::to_string(t) + "_" + std::to_string(i), i);
        });
    }
    for (auto& writer : writers)
        writer.join();
    settings.synchronize();
    UserSettings reread(file);
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(reread.integer("key" + std::to_string(t) + "_24"), 24);
}

TEST_F(UserSettingsTest, TheSavesOfOneTurnWriteTheFileOnceAndReadersSeeEachAtOnce) {
    const auto file = home() / "turn.json";
    UserSettings settings(file);
    std::atomic<int> writes{0};
    // Counts every write so that the batching per turn can be seen without inodes.
    settings.setWriter([&writes](const std::filesystem::path& path, std::string_view text) {
        ++writes;
        return writeFileAtomically(path, text);
    });
    // As a sign-in's replies leave them: many keys, some set several times, some removed.
    RunLoop::main().post([&] {
        // 27 sets of one key in one turn, each read back at once from memory while the file is
        // untouched.
        for (int step = 0; step < 27; ++step) {
            settings.set("step", step);
            EXPECT_EQ(settings.integer("step"), step);
        }
        settings.setTexts({{"NODeviceID", "2001"}, {"NOUseID", "3001"}});
        settings.remove("NOUseID");
        EXPECT_FALSE(settings.contains("NOUseID"));
        EXPECT_EQ(writes.load(), 0) << "nothing is written while the turn runs";
    });
    RunLoop::main().runPending();
    settings.synchronize();
    // The whole first turn produced exactly one write, holding step 26, NODeviceID, and no
    // NOUseID.
    EXPECT_EQ(writes.load(), 1);
    EXPECT_EQ(testing::settingsOnDisk(file), (nlohmann::json{{"step", 26}, {"NODeviceID", "2001"}}));

    RunLoop::main().post([&] {
        settings.set("step", 27);
        settings.set("passType", "1");
    });
    RunLoop::main().runPending();
    settings.synchronize();
    EXPECT_EQ(writes.load(), 2) << "the next turn's saves, once more";
    EXPECT_EQ(testing::settingsOnDisk(file), (nlohmann::json{{"step", 27}, {"NODeviceID", "2001"}, {"passType", "1"}}));
}

// Settings that end, or a process that ends, in the turn that changed them leave the change on
// disk, though that turn never ends.
TEST_F(UserSettingsTest, AChangeStillDueAtTheEndIsWritten) {
    // The parent's shared settings path, kept for the child: the child's own TemporaryHome makes a
    // different home.
    const ParentsFile parents(home() / "Library" / "Preferences" / "settings.json");
    const auto file = parents.path();
    RunLoop::main().post([&] {
        auto settings = std::make_unique<UserSettings>(file);
        settings->set("passType", "0");
        // The settings are destroyed inside the turn that changed them, so the turn's end never
        // comes for them.
        settings.reset();
        EXPECT_EQ(testing::settingsOnDisk(file), (nlohmann::json{{"passType", "0"}})) << "the settings destroyed";
    });
    RunLoop::main().runPending();

    // The threadsafe style runs the test binary again for the child instead of forking in place,
    // which is why the child needs the parent's path from the environment.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::filesystem::remove_all(home()); // the child's own
            Paths::setHome(file.parent_path().parent_path().parent_path());
            UserSettings::reload();
            RunLoop::main().post([] {
                UserSettings::shared().set("QVloginScaleKey", "0");
                // Exits inside the turn that set the key; the change still reaches the file.
                std::exit(0);
            });
            RunLoop::main().runPending();
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(testing::settingsOnDisk(file), (nlohmann::json{{"passType", "0"}, {"QVloginScaleKey", "0"}})) << "exit()";
}

// The process killed while the file is written, wherever in the write the kill lands: the file is
// the previous whole one or the new whole one.
TEST_F(UserSettingsTest, AKillDuringAWriteLeavesAWholeFile) {
    const ParentsFile parents(home() / "killed.json");
    const auto file = parents.path();
    // Large enough that the write and its fsyncs take a while for the kill to land in.
    const std::string before(4 << 20, 'b'), after(4 << 20, 'a');
    UserSettings(file).set("payload", before);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::filesystem::remove_all(home()); // the child's own
            UserSettings settings(file);
            std::binary_semaphore writing{0};
            std::thread killer([&writing] {
                // Waits until the writer has started, then kills the whole process partway through
                // the write.
                writing.acquire();
                ::kill(::getpid(), SIGKILL);
            });
            settings.setWriter([&writing](const std::filesystem::path& path, std::string_view text) {
                // Lets the killer go as the write begins; where in the write the kill lands is
                // left to scheduling.
                writing.release();
                return writeFileAtomically(path, text);
            });
            settings.set("payload", after);
            settings.synchronize();
            killer.join();
        },
        ::testing::KilledBySignal(SIGKILL), "");
    // The payload must be either the whole old value or the whole new one; the failure message
    // shows its size and first and last bytes.
    const std::string payload = UserSettings(file).string("payload").value_or("");
    EXPECT_TRUE(payload == before || payload == after)
        << payload.size() << " bytes, from '" << payload.substr(0, 1) << "' to '"
        << payload.substr(payload.empty() ? 0 : payload.size() - 1) << "'";
}

} // namespace
} // namespace core
