/*
 * Tests the layer rule and the include scanner. The table-driven tests pass each includer and
 * included path to includeViolation with houseLayers(), and a case passes when "no violation"
 * matches its allowed flag. A failure prints the violation text, or "allowed" when a refused
 * include got through. The last test builds a small tree in a temporary folder to check which
 * files projectSources lists and what quotedIncludes reports for one of them.
 */
#include "tools/layers/HouseLayers.h"
#include "tools/layers/IncludeScan.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// One case: the path of the file that includes, the quoted path it includes, and whether the rule
// must let that include pass.
struct IncludeCase {
    const char* includer;
    const char* included;
    bool allowed;
};

// Some permissions here belong to single files rather than whole folders.
// platform/net/ImageLoader.h may include gfx, but HttpConnection.cpp may not. platform/net/server
// is reached from simulator but not from shell or service. app/main.cpp may include shell and
// screenkit but not simulator.
TEST(HouseLayers, IncludesPointOnlyDownwards) {
    const IncludeCase cases[] = {
        {"platform/core/Timer.cpp", "platform/core/RunLoop.h", true},
        {"platform/core/Paths.cpp", "platform/ui/View.h", false},
        {"platform/db/Database.h", "platform/core/DispatchQueue.h", true},
        {"platform/db/Database.h", "platform/net/Json.h", false},
        {"platform/ui/View.h", "platform/gfx/Color.h", true},
        {"platform/ui/View.h", "platform/map/MapView.h", false},
        {"platform/gfx/Image.h", "platform/ui/View.h", false},
        {"platform/net/HttpConnection.cpp", "platform/gfx/Image.h", false},
        {"platform/net/ImageLoader.h", "platform/gfx/Image.h", true},
        {"platform/ui/images/RemoteImage.h", "platform/net/ImageLoader.h", true},
        {"platform/ui/Label.cpp", "platform/net/ImageLoader.h", false},
        {"platform/map/MapView.h", "platform/ui/View.h", true},
        {"platform/device/PushChannel.cpp", "service/WebService.h", false},
        {"platform/ui/View.cpp", "store/DataManager.h", false},
        {"service/WebService.cpp", "platform/net/HttpConnection.h", true},
        {"service/WebService.cpp", "store/DataManager.h", false},
        {"service/WebService.cpp", "platform/ui/View.h", false},
        {"store/DataManager.cpp", "platform/db/Database.h", true},
        {"store/DataManager.cpp", "service/WebService.h", false},
        {"widgets/PickerSheetView.cpp", "store/DataManager.h", true},
        {"widgets/StatusHUDView.cpp", "shell/CenterViewController.h", false},
        {"shell/CenterViewController.cpp", "account/LoginViewController.h", true},
        {"account/LoginViewController.cpp", "service/WebService.h", true},
        {"settings/BookViewController.cpp", "screenkit/ServiceReplyConvention.h", true},
        {"app/main.cpp", "screenkit/WatchCapabilities.h", true},
        {"screenkit/ServiceReplyConvention.cpp", "store/DataManager.h", true},
        {"screenkit/CloseOnTop.cpp", "widgets/StatusHUDView.h", true},
        {"screenkit/ServiceReplyConvention.cpp", "account/LoginViewController.h", false},
        {"screenkit/WatchCapabilities.cpp", "shell/CenterViewController.h", false},
        {"screenkit/WatchRecords.cpp", "location/AddressLookup.h", false},
        {"widgets/PickerSheetView.cpp", "screenkit/CloseOnTop.h", false},
        {"shell/CenterViewController.cpp", "simulator/SimulatedService.h", false},
        {"shell/CenterViewController.cpp", "app/HeadlessWalk.h", false},
        {"shell/CenterViewController.cpp", "platform/net/server/HttpServer.h", false},
        {"simulator/SimulatedService.cpp", "platform/net/server/HttpServer.h", true},
        {"simulator/SimulatedService.cpp", "platform/net/server/HttpExchange.h", true},
        {"service/IFile.cpp", "platform/net/server/HttpExchange.h", false},
        {"simulator/SimulatedService.cpp", "platform/db/Database.h", true},
        {"simulator/SimulatedService.cpp", "platform/ui/View.h", false},
        {"simulator/SimulatedService.cpp", "service/WebService.h", false},
        {"simulator/SimulatedService.cpp", "platform/net/ImageLoader.h", false},
        {"app/main.cpp", "shell/AppDelegate.h", true},
        {"app/main.cpp", "simulator/SimulatedService.h", false},
    };
    // EXPECT rather than ASSERT, so one run reports every failing case in the table instead of
    // stopping at the first.
    for (const auto& [includer, included, allowed] : cases) {
        const auto violation = layers::includeViolation(layers::houseLayers(), includer, included);
        // An empty optional means allowed, so its negation is compared with the expected flag.
        EXPECT_EQ(!violation.has_value(), allowed)
            << includer << " includes " << included << ": " << violation.value_or("allowed");
    }
}

// Files under a tests or bench folder reach further: the simulator and the platform's testing and
// tests helpers. They still may not include app/HeadlessWalk.h or another screen's tests header.
// store/StoreTest.cpp, which sits outside a tests folder, gets none of this. A test file's include
// without any folder, such as "StoreTest.h", is accepted.
TEST(HouseLayers, TestProgramsAlsoReachTheirPeersAndHelpers) {
    const IncludeCase cases[] = {
        {"shell/tests/HomeTests.cpp", "simulator/SimulatedService.h", true},
        {"shell/tests/HomeTests.cpp", "platform/ui/testing/Harness.h", true},
        {"shell/tests/HomeTests.cpp", "platform/core/tests/TemporaryHome.h", true},
        {"shell/tests/HomeTests.cpp", "app/HeadlessWalk.h", false},
        {"screenkit/tests/WatchCapabilitiesTests.cpp", "simulator/SimulatedService.h", true},
        {"screenkit/tests/WatchCapabilitiesTests.cpp", "shell/tests/ScreenTest.h", false},
        {"service/bench/WebServiceBench.cpp", "simulator/SimulatedService.h", true},
        {"simulator/tests/SimulatorTests.cpp", "service/WebService.h", true},
        {"service/tests/IFileTests.cpp", "store/DataManager.h", false},
        {"platform/net/tests/ImageLoaderTests.cpp", "platform/gfx/Image.h", true},
        {"platform/net/server/tests/HttpServerTests.cpp", "platform/net/server/HttpServer.h", true},
        {"platform/core/tests/RunLoopTests.cpp", "platform/ui/View.h", false},
        {"store/StoreTest.cpp", "platform/core/tests/TemporaryHome.h", false},
        {"store/tests/StoreTest.cpp", "StoreTest.h", true},
    };
    for (const auto& [includer, included, allowed] : cases) {
        const auto violation = layers::includeViolation(layers::houseLayers(), includer, included);
        EXPECT_EQ(!violation.has_value(), allowed)
            << includer << " includes " << included << ": " << violation.value_or("allowed");
    }
}

// A path that belongs to no listed layer is refused whichever side it stands on: the includer in
// the first check, the included header in the second.
TEST(HouseLayers, AFolderOfNoLayerFails) {
    // An optional converts to true when it holds a violation.
    EXPECT_TRUE(
        layers::includeViolation(layers::houseLayers(), "unlisted/Thing.cpp", "platform/core/Text.h"));
    EXPECT_TRUE(layers::includeViolation(layers::houseLayers(), "shell/Thing.cpp", "tools/unlisted/Thing.h"));
}

TEST(IncludeScan, FindsQuotedIncludesOutsideBuildAndHiddenFolders) {
    std::string folder = (std::filesystem::temp_directory_path() / "quorvane-layers-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside folder's own buffer, so folder then names the
    // folder it created. A null answer means nothing was created, and the test stops there.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::filesystem::path root = folder;
    for (const char* sub : {"platform/core", "build/debug", ".git"})
        std::filesystem::create_directories(root / sub);
    std::ofstream(root / "platform/core/Text.cpp") << "#include \"platform/core/Text.h\"\n"
                                                      "\n"
                                                      "  #  include \"platform/ui/View.h\"\n"
                                                      "#include <string>\n"
                                                      "// #include \"in/a/comment.h\"\n";
    // The same include sits in a non-source file, in a build folder and in a hidden folder. All
    // three must be left out of projectSources.
    std::ofstream(root / "platform/core/notes.md") << "#include \"platform/ui/View.h\"\n";
    std::ofstream(root / "build/debug/Generated.cpp") << "#include \"shell/Anything.h\"\n";
    std::ofstream(root / ".git/Hook.cpp") << "#include \"shell/Anything.h\"\n";

    // Sources come back as paths relative to the root, so the list holds "platform/core/Text.cpp"
    // rather than an absolute path.
    EXPECT_EQ(layers::projectSources(root), std::vector<std::string>{"platform/core/Text.cpp"});
    const auto includes = layers::quotedIncludes(root / "platform/core/Text.cpp");
    ASSERT_EQ(includes.size(), 2u);
    EXPECT_EQ(includes[0].line, 1);
    EXPECT_EQ(includes[0].included, "platform/core/Text.h");
    EXPECT_EQ(includes[1].line, 3);
    EXPECT_EQ(includes[1].included, "platform/ui/View.h");
    std::filesystem::remove_all(root);
}

} // namespace
