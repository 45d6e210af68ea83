#include "tools/layers/HouseLayers.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace layers {
namespace {

// The HTTP server (its listener, connections and exchanges) is only the simulator's: no other layer
// lists it.
constexpr std::string_view kHttpServer = "platform/net/server/";

const std::vector<std::string_view> kPlatform = {
    "platform/core/",     "platform/db/", "platform/device/",    "platform/gfx/", "platform/net/",
    "platform/net/Image", "platform/ui/", "platform/ui/images/", "platform/map/", "platform/media/",
};

std::vector<std::string_view> joined(std::vector<std::string_view> first,
                                     const std::vector<std::string_view>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// What the screens share: below every screen folder, so that it names no screen.
const std::vector<std::string_view> kScreenKitMayInclude =
    joined(kPlatform, {"service/", "store/", "widgets/"});

// The screens push one another, so they form one layer over everything of subsystem 1.
const std::vector<std::string_view> kScreensMayInclude =
    joined(kScreenKitMayInclude, {"screenkit/", "shell/", "account/", "location/", "settings/", "messages/"});

// Folders of test programs: what they test is the folder above them.
constexpr std::string_view kTestFolders[] = {"tests", "bench", "fuzz"};

// What every test program may use besides what it tests: the simulated service, the HTTP server as
// a peer, the UI harness, the screenshots and what the design shows on purpose.
const std::vector<std::string_view> kTestPeers = {"simulator/",           kHttpServer,
                                                  "platform/ui/testing/", "platform/ui/render/",
                                                  "widgets/testing/",     "tools/benchsupport/"};

const Layer* layerOf(const std::vector<Layer>& layers, std::string_view path) {
    const Layer* best = nullptr;
    for (const auto& layer : layers) {
        if (path.starts_with(layer.prefix) && (!best || layer.prefix.size() > best->prefix.size()))
            best = &layer;
    }
    return best;
}

// The folder whose code a test program tests, when the path lies in a tests/, bench/ or fuzz/ folder.
std::optional<std::string> testedFolder(std::string_view path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::filesystem::path tested;
    for (const auto& part : folder) {
        if (std::ranges::find(kTestFolders, part.string()) != std::end(kTestFolders))
            return tested.generic_string() + "/";
        tested /= part;
    }
    return std::nullopt;
}

bool isTestHelper(std::string_view path) {
    return testedFolder(path).has_value();
}

std::string named(std::string_view prefix) {
    std::string name(prefix);
    if (name.ends_with('/'))
        name.pop_back();
    return name;
}

// What a file of the project may include: its own layer and the layers it lists; a test program
// also what the other layers of the folder it tests may include, and the test peers.
std::optional<std::set<std::string_view>> allowedFor(const std::vector<Layer>& layers,
                                                     std::string_view path) {
    std::set<std::string_view> allowed;
    const auto addLayer = [&allowed](const Layer& layer) {
        allowed.insert(layer.prefix);
        allowed.insert(layer.mayInclude.begin(), layer.mayInclude.end());
    };
    if (const auto tested = testedFolder(path)) {
        const Layer* testedLayer = layerOf(layers, *tested);
        if (!testedLayer)
            return std::nullopt;
        for (const auto& layer : layers) {
            const bool sameFolder = layer.prefix.starts_with(*tested) &&
                                    layer.prefix.substr(tested->size()).find('/') == std::string_view::npos;
            if (&layer == testedLayer || sameFolder) {
                addLayer(layer);
                allowed.insert(layer.testsMayAlsoInclude.begin(), layer.testsMayAlsoInclude.end());
            }
        }
        allowed.insert(kTestPeers.begin(), kTestPeers.end());
        return allowed;
    }
    const Layer* own = layerOf(layers, path);
    if (!own)
        return std::nullopt;
    addLayer(*own);
    return allowed;
}

bool isProjectRooted(const std::vector<Layer>& layers, std::string_view included) {
    const auto slash = included.find('/');
    if (slash == std::string_view::npos)
        return false;
    const std::string_view top = included.substr(0, slash + 1);
    return std::ranges::any_of(layers, [top](const Layer& layer) { return layer.prefix.starts_with(top); });
}

} // namespace

const std::vector<Layer>& houseLayers() {
    static const auto* layers = new std::vector<Layer>{
        {"platform/core/", {}},
        {"platform/db/", {"platform/core/"}},
        {"platform/device/", {"platform/core/"}},
        {"platform/gfx/", {"platform/core/"}},
        {"platform/net/", {"platform/core/"}},
        // Pictures by URL: over HTTP and the picture codecs.
        {"platform/net/Image", {"platform/core/", "platform/net/", "platform/gfx/"}},
        {kHttpServer, {"platform/core/", "platform/net/"}},
        {"platform/ui/", {"platform/core/", "platform/gfx/"}},
        // Image views filled from the picture loader: the one place where views meet the network.
        {"platform/ui/images/",
         {"platform/core/", "platform/gfx/", "platform/ui/", "platform/net/", "platform/net/Image"}},
        {"platform/ui/render/", {"platform/core/", "platform/gfx/", "platform/ui/"}},
        {"platform/ui/testing/", {"platform/core/", "platform/gfx/", "platform/ui/"}},
        {"platform/map/", {"platform/core/", "platform/gfx/", "platform/device/", "platform/ui/"}},
        {"platform/media/", {"platform/core/", "platform/gfx/", "platform/ui/"}},
        {"service/", {"platform/core/", "platform/net/"}},
        {"store/", {"platform/core/", "platform/db/"}},
        // The picker sheet reads the store itself.
        {"widgets/", {"platform/core/", "platform/gfx/", "platform/ui/", "store/"}},
        // What the design shows on purpose, for the checks of a picture in tests and the tour.
        {"widgets/testing/",
         {"platform/core/", "platform/gfx/", "platform/ui/", "platform/ui/render/", "widgets/"}},
        {"screenkit/", kScreenKitMayInclude},
        {"shell/", kScreensMayInclude},
        {"account/", kScreensMayInclude},
        {"location/", kScreensMayInclude},
        {"settings/", kScreensMayInclude},
        {"messages/", kScreensMayInclude},
        // The headless walk uses the screens as a person would, as the tests do.
        {"app/",
         joined(kScreensMayInclude, {"platform/ui/render/", "platform/ui/testing/", "widgets/testing/"})},
        {"simulator/", {"platform/core/", "platform/net/", "platform/db/", kHttpServer}, {"service/"}},
        // The random walker uses the screens as a person would, against the simulated service in-process.
        {"tools/exerciser/", joined(kScreensMayInclude, {"platform/ui/render/", "platform/ui/testing/",
                                                         "widgets/testing/", "simulator/"})},
        {"tools/imagegen/", {}},
        {"tools/preview/",
         {"platform/core/", "platform/gfx/", "platform/ui/", "platform/ui/render/", "widgets/"}},
        {"tools/layers/", {}},
        // The bare baseline of a frame replays what the renderer paints of a window.
        {"tools/benchsupport/", {"platform/ui/", "platform/ui/render/"}},
        {"tools/qrframe/", {"platform/core/", "platform/gfx/", "platform/media/"}},
    };
    return *layers;
}

std::optional<std::string> includeViolation(const std::vector<Layer>& layers, std::string_view includer,
                                            std::string_view included) {
    const std::string target =
        isProjectRooted(layers, included)
            ? std::filesystem::path(included).lexically_normal().generic_string()
            : (std::filesystem::path(includer).parent_path() / included).lexically_normal().generic_string();
    const auto allowed = allowedFor(layers, includer);
    if (!allowed)
        return "it lies in no layer (add its folder to tools/layers/HouseLayers.cpp)";
    const Layer* targetLayer = layerOf(layers, target);
    if (!targetLayer)
        return "\"" + std::string(included) + "\" lies in no layer";
    if (isTestHelper(target) && !testedFolder(includer))
        return "\"" + std::string(included) + "\" is a test helper, for test programs only";
    if (!allowed->contains(targetLayer->prefix))
        return "\"" + std::string(included) + "\" is in " + named(targetLayer->prefix) +
               ", above or beside its layer";
    return std::nullopt;
}

} // namespace layers
