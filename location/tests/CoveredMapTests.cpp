#include "account/EditHeadAndNameViewController.h"
#include "location/ElectronicMapViewController.h"
#include "location/HomeViewController.h"
#include "location/LocationViewController.h"
#include "location/PhotoLocationViewController.h"
#include "location/ScoolMapViewController.h"
#include "location/tests/HistoryScreenTest.h"
#include "platform/core/Localization.h"
#include "platform/map/MapView.h"
#include "platform/map/OverlayRenderer.h"
#include "platform/map/PointAnnotation.h"
#include "platform/map/Polyline.h"
#include "platform/map/StandardAnnotationView.h"
#include "platform/ui/NavigationController.h"
#include "shell/CenterViewController.h"
#include "shell/SideslipViewController.h"

#include <functional>
#include <typeinfo>

namespace {

// A screen with a map, shown on top of the stack.
struct Opened {
    std::shared_ptr<ui::ViewController> shown;
    std::shared_ptr<map::MapView> map;
    std::shared_ptr<map::MapViewDelegate> delegate;
};

template <typename Screen>
Opened opened(const std::shared_ptr<Screen>& screen, std::shared_ptr<map::MapView> shownMap) {
    return {screen, std::move(shownMap), std::dynamic_pointer_cast<map::MapViewDelegate>(screen)};
}

class CoveredMapTest : public HistoryScreenTest {
protected:
    void push(const std::shared_ptr<ui::ViewController>& screen) {
        navigation->pushViewController(screen, false);
        harness.settle();
    }
};

// Any screen with a map can be covered (the association alert's OK pushes the relation screen over
// whatever is shown) while things reach its map: back on top, its map stands in its view with the
// screen as its delegate and shows every pin and line it holds (a pin and a line that came meanwhile,
// unless the screen's appearance put its own in their place) as the screen shows them.
// The rows are every screen that holds a map view, found with
//   grep -rln "map::MapView>" account settings messages shell location --include=*.h
// (RemovableMap.h aside, whose users, found with grep -rl RemovableMap, are among them; the place
// picker is the school and the home picker): the location and history screens take their map out
// while covered, the others keep it in.
TEST_F(CoveredMapTest, EveryMapScreenShowsWhatReachedItsMapWhileCoveredAsItShowsIt) {
    const auto root = navigation->topViewController();
    const auto container = std::dynamic_pointer_cast<SideslipViewController>(root);
    ASSERT_NE(container, nullptr);
    struct Row {
        const char* name;
        std::function<Opened()> open;
    };
    const std::vector<Row> rows = {
        {"home screen",
         [&] {
             return Opened{root, container->mainControl()->mapView(), container->mainControl()};
         }},
        {"history",
         [&] {
             const auto screen = openFromLeftMenu();
             return screen ? opened(screen, screen->mapView()) : Opened{};
         }},
        {"alarm location",
         [&] {
             defaults().set("MapLat", "22.5432");
             defaults().set("MapLng", "114.0580");
             defaults().set("MapTime", "2026-12-15 08:00:00");
             const auto screen = made<LocationViewController>();
             push(screen);
             return opened(screen, screen->mapVIew());
         }},
        {"photo location",
         [&] {
             const auto screen = made<PhotoLocationViewController>();
             screen->setLat("22.5432");
             screen->setLng("114.0580");
             push(screen);
             return opened(screen, screen->mapView());
         }},
        {"school picker",
         [&] {
             defaults().set("schoolMapType", "0");
             const auto screen = made<ScoolMapViewController>();
             push(screen);
             return opened(screen, screen->mapView());
         }},
        {"home picker",
         [&] {
             defaults().set("homeMapType", "0");
             const auto screen = made<HomeViewController>();
             push(screen);
             return opened(screen, screen->mapView());
         }},
        {"geofence editor",
         [&] {
             defaults().set("addOrEdit", "1");
             defaults().set("eleType", "0");
             defaults().set("eleMapType", "0");
             const auto screen = made<ElectronicMapViewController>();
             push(screen);
             return opened(screen, screen->mapView());
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Opened screen = row.open();
        ASSERT_NE(screen.map, nullptr);
        ASSERT_NE(screen.delegate, nullptr);
        ASSERT_EQ(navigation->topViewController(), screen.shown);

        navigation->pushViewController(std::make_shared<EditHeadAndNameViewController>(RelationStep{}), false);
        harness.settle();
        const map::Coordinate spot = screen.map->centerCoordinate();
        const std::vector<map::Coordinate> points{spot, {spot.latitude + 0.001, spot.longitude + 0.001}};
        const auto pin = std::make_shared<map::PointAnnotation>(spot);
        const auto line = std::make_shared<map::Polyline>(points);
        screen.map->addAnnotation(pin);
        screen.map->addOverlay(line);
        harness.runPending();
        navigation->popViewController(false);
        harness.settle();

        ASSERT_EQ(navigation->topViewController(), screen.shown);
        EXPECT_TRUE(screen.map->isDescendantOf(screen.shown->view().get()));
        EXPECT_EQ(screen.map->delegate(), screen.delegate);
        // Every pin and line the map holds, the probes among them unless the screen's appearance put
        // its own in their place, as the screen's delegate gives them.
        ASSERT_FALSE(screen.map->annotations().empty());
        for (const auto& annotation : screen.map->annotations()) {
            const auto shownView = screen.map->viewForAnnotation(annotation);
            ASSERT_NE(shownView, nullptr);
            if (const auto given = screen.delegate->mapViewViewForAnnotation(*screen.map, annotation)) {
                EXPECT_EQ(typeid(*shownView), typeid(*given));
                EXPECT_EQ(shownView->image(), given->image());
            } else {
                EXPECT_NE(std::dynamic_pointer_cast<map::StandardAnnotationView>(shownView), nullptr);
            }
        }
        for (const auto& overlay : screen.map->overlays()) {
            const auto shownRenderer = screen.map->rendererForOverlay(overlay);
            auto given = screen.delegate->mapViewRendererForOverlay(*screen.map, overlay);
            if (!given)
                given = screen.delegate->mapViewViewForOverlay(*screen.map, overlay);
            if (!given) {
                EXPECT_EQ(shownRenderer, nullptr);
                continue;
            }
            ASSERT_NE(shownRenderer, nullptr) << "the line is drawn";
            EXPECT_EQ(typeid(*shownRenderer), typeid(*given));
            EXPECT_EQ(shownRenderer->lineWidth(), given->lineWidth());
        }

        screen.map->removeAnnotation(pin);
        screen.map->removeOverlay(line);
        navigation->popToViewController(root.get(), false);
        harness.advance(5); // the screen's replies and toasts of the way
    }
}

} // namespace
