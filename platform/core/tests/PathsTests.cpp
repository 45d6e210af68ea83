/*
 * Tests Paths inside a temporary home. The standard folders sit under the home, are made on first
 * request and come back if removed, while home and resources come from setHome and the
 * environment. It also covers atomic and in-place writes, capped reads, private folder creation,
 * and setAside moving a file and its companions to a fresh name. Failures are expected as false or
 * nullopt.
 */
#include "platform/core/Paths.h"
#include "platform/core/tests/TemporaryHome.h"

#include <sys/stat.h>
#include <thread>
#include <vector>

namespace core {
namespace {

using PathsTest = testing::TemporaryHome;
namespace fs = std::filesystem;

TEST_F(PathsTest, StandardFoldersLiveInTheHomeAndAreMadeOnFirstUse) {
    EXPECT_EQ(Paths::home(), home());
    // Documents must be absent before the first call, so its presence afterwards shows that the
    // call made it.
    EXPECT_FALSE(fs::exists(home() / "Documents"));
    EXPECT_EQ(Paths::documents(), home() / "Documents");
    EXPECT_EQ(Paths::library(), home() / "Library");
    EXPECT_EQ(Paths::caches(), home() / "Library" / "Caches");
    EXPECT_EQ(Paths::tmp(), home() / "tmp");
    for (const auto& folder : {"Documents", "Library", "Library/Caches", "tmp"})
        EXPECT_TRUE(fs::is_directory(home() / folder)) << folder;
}

TEST_F(PathsTest, AFolderRemovedWhileRunningComesBack) {
    // The folder is deleted out from under Paths, and the next request must make it again.
    fs::remove_all(Paths::caches());
    EXPECT_TRUE(fs::is_directory(Paths::caches()));
}

TEST_F(PathsTest, HomeFromTheEnvironmentAndResourcesFromTheSourceTree) {
    // With QUORVANE_RESOURCES unset, resources come from the source tree named by the build's
    // QUORVANE_SOURCE_DIR.
    EXPECT_EQ(Paths::resources(), fs::path(QUORVANE_SOURCE_DIR) / "resources");
    ::setenv("QUORVANE_RESOURCES", (home() / "res").c_str(), 1);
    EXPECT_EQ(Paths::resources(), home() / "res");
    ::setenv("QUORVANE_HOME", "/nonexistent-but-unused", 1);
    EXPECT_EQ(Paths::home(), home()) << "setHome wins over the environment";
}

TEST_F(PathsTest, FoldersMadeFromManyThreadsAtOnce) {
    std::vector<std::thread> threads;
    std::vector<fs::path> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Paths::caches(); });
    for (auto& thread : threads)
        thread.join();
    for (const auto& path : seen)
        EXPECT_EQ(path, home() / "Library" / "Caches");
}

TEST_F(PathsTest, AtomicWriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const fs::path file = home() / "new" / "folder" / "data.txt";
    ASSERT_TRUE(writeFileAtomically(file, "first, longer text"));
    // The second content is shorter and holds an embedded NUL. Reading back exactly these 6 bytes
    // shows nothing of the longer first text remains.
    ASSERT_TRUE(writeFileAtomically(file, std::string("sec\0nd", 6)));
    EXPECT_EQ(readFile(file), std::optional<std::string>(std::string("sec\0nd", 6)));
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(file.parent_path()))
        ++entries;
    // A single entry in the folder means the write left no temporary file beside data.txt.
    EXPECT_EQ(entries, 1u);
}

TEST_F(PathsTest, AtomicWriteKeepsTheModeOfAReplacedFileAndMakesNewOnesPrivate) {
    const fs::path file = home() / "mode.txt";
    ASSERT_TRUE(writeFileAtomically(file, "a"));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    ::chmod(file.c_str(), 0644);
    // After the chmod to 0644, the replaced file keeps 0644 rather than going back to the 0600
    // given to new files.
    ASSERT_TRUE(writeFileAtomically(file, "b"));
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

unsigned modeOf(const fs::path& path) {
    struct stat status {};
    // Gives 0 when stat fails, so a missing path never equals an expected mode.
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST_F(PathsTest, FoldersAreTheUsersAloneAndOldOpenOnesAreClosed) {
    fs::create_directories(home() / "Library");
    ASSERT_EQ(::chmod((home() / "Library").c_str(), 0755), 0); // as an earlier version left it
    const fs::path nested = home() / "Library" / "Caches" / "images" / "a.png";
    ASSERT_TRUE(writeFileAtomically(nested, "x"));
    // Writing makes the missing Caches and images folders as 0700, but leaves the existing Library
    // at 0755.
    EXPECT_EQ(modeOf(nested), 0600u);
    EXPECT_EQ(modeOf(nested.parent_path()), 0700u);
    EXPECT_EQ(modeOf(home() / "Library" / "Caches"), 0700u);
    EXPECT_EQ(modeOf(home() / "Library"), 0755u) << "only asking for the folder closes it";

    // Asking for each standard folder narrows it to 0700, Library included.
    for (const fs::path& folder : {Paths::documents(), Paths::library(), Paths::caches(), Paths::tmp()})
        EXPECT_EQ(modeOf(folder), 0700u) << folder;

    const fs::path newHome = home() / "new" / "home";
    Paths::setHome(newHome);
    EXPECT_EQ(Paths::home(), newHome);
    // setHome makes the new home and its missing parent "new" with 0700.
    EXPECT_EQ(modeOf(newHome), 0700u);
    EXPECT_EQ(modeOf(home() / "new"), 0700u);
    EXPECT_TRUE(createPrivateFolders(newHome / "a" / "b"));
    EXPECT_EQ(modeOf(newHome / "a" / "b"), 0700u);
    const fs::path shot = home() / "shots" / "one.png";
    ASSERT_TRUE(writeFileInPlace(shot, "longer first"));
    ASSERT_TRUE(writeFileInPlace(shot, "png"));
    // The in-place write must truncate. Without that, "png" over "longer first" would read back as
    // "pngger first".
    EXPECT_EQ(readFile(shot), std::optional<std::string>("png"));
    EXPECT_EQ(modeOf(shot), 0600u);
    EXPECT_EQ(modeOf(shot.parent_path()), 0700u);

    ASSERT_TRUE(writeFileAtomically(home() / "plain-file", "x"));
    // Nothing can be made below a regular file, whether by a write or by folder creation.
    EXPECT_FALSE(writeFileInPlace(home() / "plain-file" / "below", "y"));
    EXPECT_FALSE(createPrivateFolders(home() / "plain-file" / "below"));
}

TEST_F(PathsTest, FailuresAreValues) {
    EXPECT_EQ(readFile(home() / "missing"), std::nullopt);
    EXPECT_EQ(readFile(home()), std::nullopt) << "a folder is not a file";
    ASSERT_TRUE(writeFileAtomically(home() / "plain", "x"));
    EXPECT_FALSE(writeFileAtomically(home() / "plain" / "below", "y")) << "parent is a file";
    EXPECT_EQ(readFile(home() / "plain"), std::optional<std::string>("x"));
}

TEST_F(PathsTest, AFileOverTheCapIsNotRead) {
    ASSERT_TRUE(writeFileAtomically(home() / "four", "abcd"));
    // The cap is inclusive: the 4-byte file reads with a cap of 4, while a cap of 3 gives nullopt
    // rather than a shortened text.
    EXPECT_EQ(readFile(home() / "four", 4), std::optional<std::string>("abcd"));
    EXPECT_EQ(readFile(home() / "four", 3), std::nullopt);
    EXPECT_EQ(readFile(home() / "missing", 4), std::nullopt);
}

TEST_F(PathsTest, ASetAsideFileTakesItsCompanionsAndNeverReplacesAnEarlierOne) {
    const fs::path file = home() / "store.data";
    ASSERT_TRUE(writeFileInPlace(file, "first"));
    ASSERT_TRUE(writeFileInPlace(home() / "store.data-log", "its log"));
    // The file becomes name + ".unreadable", and each companion that exists moves to that name
    // plus its suffix. The missing -index companion is skipped.
    EXPECT_EQ(setAside(file, {"-log", "-index"}), home() / "store.data.unreadable");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(home() / "store.data-log"));
    EXPECT_EQ(readFile(home() / "store.data.unreadable"), std::optional<std::string>("first"));
    EXPECT_EQ(readFile(home() / "store.data.unreadable-log"), std::optional<std::string>("its log"));
    EXPECT_FALSE(fs::exists(home() / "store.data.unreadable-index")) << "a missing companion is not made";

    // The second goes where neither it nor a companion would take an earlier name: a stray log of
    // the second name keeps it too.
    ASSERT_TRUE(writeFileInPlace(home() / "store.data.unreadable.2-index", "stray"));
    // store.data was moved away, so this makes store.data a folder holding "inside".
    fs::create_directories(file / "inside");
    // .unreadable is taken. .unreadable.2 is free, but its -index companion name is held by the
    // stray file, so .3 is chosen.
    EXPECT_EQ(setAside(file, {"-log", "-index"}), home() / "store.data.unreadable.3");
    EXPECT_TRUE(fs::is_directory(home() / "store.data.unreadable.3" / "inside")) << "a folder moves whole";
    EXPECT_EQ(readFile(home() / "store.data.unreadable"), std::optional<std::string>("first"));
    EXPECT_EQ(readFile(home() / "store.data.unreadable.2-index"), std::optional<std::string>("stray"));

    // A missing file has nothing to set aside and gives nullopt.
    EXPECT_EQ(setAside(home() / "missing"), std::nullopt);
}

} // namespace
} // namespace core
