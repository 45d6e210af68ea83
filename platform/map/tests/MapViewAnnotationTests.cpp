/*
 * Tests how a map view asks its delegate for annotation views, and how it places, selects, reuses
 * and removes them. It also tests which views it hands to the renderer. Each test starts from a
 * map set to a 0.006-degree region around kDefaultPoint, whose delegate reuses views under one
 * identifier or makes a PinView, and gives every view the location_watch image. Events from the
 * setup are cleared, so each test sees only its own. Views appear on the run-loop turn after
 * annotations are added, so most steps run pending work, directly or through addPin, before they
 * check anything.
 */
#include "platform/gfx/BitmapContext.h"
#include "platform/gfx/Image.h"
#include "platform/map/CalloutView.h"
#include "platform/map/Polyline.h"
#include "platform/map/PolylineRenderer.h"
#include "platform/map/StandardAnnotationView.h"
#include "platform/map/UserLocation.h"
#include "platform/map/tests/MapFixture.h"
#include "platform/ui/render/Screenshot.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace map {
namespace {

using testing::MapFixture;
using Events = std::vector<std::string>;

const Coordinate kDefaultPoint{39.908692, 116.397477};

// As the screens make their pins: a view reused under an identifier, or made new, with an image.
class PinView : public AnnotationView {
public:
    using AnnotationView::AnnotationView;
};

// The phone's pin: a callout, 44 by 44 points and its centre 22 points up, set when it is made.
class PhonePinView : public AnnotationView {
public:
    // -22 is half the 44-point height, so the view's bottom edge sits on the coordinate's point.
    PhonePinView(std::shared_ptr<Annotation> annotation, std::string identifier)
        : AnnotationView(std::move(annotation), std::move(identifier)) {
        setCanShowCallout(true);
        setBounds({0, 0, 44, 44});
        setCenterOffset({0, -22});
    }
};

std::shared_ptr<AnnotationView> reusedOrNew(MapView& map, const std::shared_ptr<Annotation>& annotation,
                                            const std::string& identifier) {
    auto view = map.dequeueReusableAnnotationViewWithIdentifier(identifier);
    if (!view) {
        view = std::make_shared<PinView>(annotation, identifier);
    }
    // The image is set on reused views as well as new ones, so a dequeued view shows its picture
    // again after it has been prepared for reuse.
    view->setImage(gfx::Image::named("location_watch"));
    return view;
}

class MapViewAnnotationTest : public MapFixture {
protected:
    MapViewAnnotationTest() {
        map->setRegion({kDefaultPoint, {0.006, 0.006}});
        delegate->makeView = [](MapView& shown, const std::shared_ptr<Annotation>& annotation) {
            return reusedOrNew(shown, annotation, "4rrrn");
        };
        harness.runPending();
        // Clears what the setup told the delegate, so each test's first take covers only that
        // test's own calls.
        delegate->take();
    }

    ui::Point pointOf(const Coordinate& coordinate) const {
        return map->convertCoordinateToPointToView(coordinate, map.get());
    }
};

TEST_F(MapViewAnnotationTest, ViewsAreAskedForOnTheTurnAfterAnnotationsAreAdded) {
    auto watch = std::make_shared<PointAnnotation>(kDefaultPoint, "watch");
    auto school = std::make_shared<PointAnnotation>(Coordinate{39.91, 116.40}, "school");
    map->addAnnotation(watch);
    // watch is passed a second time here but kept once. The delegate is later asked in the order
    // of first addition, and told of both views in a single call.
    map->addAnnotations({school, watch});
    EXPECT_EQ(map->annotations().size(), 2u) << "an annotation is added once";
    // Until the turn runs, no view exists and the delegate has heard nothing.
    EXPECT_EQ(map->viewForAnnotation(watch), nullptr);
    EXPECT_EQ(delegate->take(), Events{});

    harness.runPending();
    EXPECT_EQ(delegate->take(), (Events{"view for watch", "view for school", "added 2 views"}));
    auto view = map->viewForAnnotation(watch);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->annotation(), watch);
    EXPECT_EQ(delegate->addedViews.front(), view);
    EXPECT_EQ(view->bounds().size, gfx::Image::named("location_watch")->size())
        << "a view takes its image's size";
    // PinView has no centre offset, so its centre lies exactly on the coordinate's point.
    EXPECT_EQ(view->center(), pointOf(kDefaultPoint));
    EXPECT_TRUE(view->isDescendantOf(map.get()));
    EXPECT_NE(harness.findImage("location_watch"), nullptr) << "a view shows its image like an image view";
}

TEST_F(MapViewAnnotationTest, WithoutAViewFromTheDelegateTheMapShowsAPin) {
    // With makeView cleared the recorder answers nullptr, so the map makes a
    // StandardAnnotationView.
    delegate->makeView = nullptr;
    auto watch = addPin(kDefaultPoint, "watch");
    auto pin = std::dynamic_pointer_cast<StandardAnnotationView>(map->viewForAnnotation(watch));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->kind(), StandardAnnotationView::Kind::pin);
    // The tip of the pin, at the bottom of its picture, stands on the coordinate.
    EXPECT_NEAR(pin->frame().maxY(), pointOf(kDefaultPoint).y, 1e-9);
    // midX matching the point's x shows the pin has no sideways offset.
    EXPECT_NEAR(pin->frame().midX(), pointOf(kDefaultPoint).x, 1e-9);
}

// A screen away takes its map's delegate and gives it back when it appears: what reached the map
// in between is asked of the delegate then, and shows as the delegate shows it.
TEST_F(MapViewAnnotationTest, WhatCameWhileTheMapHadNoDelegateIsAskedOfTheNextDelegate) {
    delegate->makeRenderer = [](MapView&, const std::shared_ptr<Overlay>& overlay) {
        return std::make_shared<PolylineRenderer>(std::static_pointer_cast<Polyline>(overlay));
    };
    delegate->makeView = [](MapView&, const std::shared_ptr<Annotation>& annotation) {
        return std::make_shared<PhonePinView>(annotation, "phone");
    };
    auto before = addPin(kDefaultPoint, "before");
    const auto beforeView = map->viewForAnnotation(before);
    delegate->take();
    // An empty delegate stands for a screen that has moved away. Pins added meanwhile get the
    // map's own pin, and the overlay gets no renderer.
    map->setDelegate({});
    auto during = addPin({39.909, 116.398}, "during");
    auto later = addPin({39.910, 116.399}, "later");
    auto line = std::make_shared<Polyline>(std::vector<Coordinate>{kDefaultPoint, {39.909, 116.398}});
    map->addOverlay(line);
    harness.runPending();
    const auto standIn = map->viewForAnnotation(during);
    EXPECT_NE(std::dynamic_pointer_cast<StandardAnnotationView>(standIn), nullptr)
        << "without a delegate the map shows its pin";
    EXPECT_EQ(map->rendererForOverlay(line), nullptr);
    EXPECT_EQ(delegate->take(), Events{});
    auto& layer = *standIn->superview();
    // Bringing beforeView to the front puts it after the two pins added meanwhile. The later order
    // check then shows that each replacement takes the slot its pin held rather than going on top.
    layer.bringSubviewToFront(beforeView.get());

    map->setDelegate(delegate);
    // Restoring the delegate asks nothing at once. The renderer comes first on the next turn, then
    // the two views in the order they were added.
    EXPECT_EQ(delegate->take(), Events{}) << "asked on the next turn";
    harness.runPending();
    EXPECT_EQ(delegate->take(), (Events{"renderer", "view for during", "view for later", "added 2 views"}));
    EXPECT_EQ(map->viewForAnnotation(before), beforeView) << "what the delegate gave stays";
    const auto duringView = map->viewForAnnotation(during);
    EXPECT_NE(std::dynamic_pointer_cast<PhonePinView>(duringView), nullptr);
    const ui::Point spot = pointOf({39.909, 116.398});
    EXPECT_EQ(duringView->center(), (ui::Point{spot.x, spot.y - 22})) << "placed with its offset";
    EXPECT_FALSE(standIn->superview()) << "the stand-in is gone";
    EXPECT_EQ(layer.subviews(),
              (std::vector<ui::View::Ptr>{duringView, map->viewForAnnotation(later), beforeView}))
        << "each where its stand-in stood";
    ASSERT_NE(map->rendererForOverlay(line), nullptr);

    // Selected meanwhile: the delegate's view shows the selection, with one callout.
    map->setDelegate({});
    // picked is selected while only the map's own pin exists. After the delegate returns, the
    // selection carries over to the delegate's view, and the layer holds exactly one callout.
    auto picked = addPin({39.911, 116.40}, "picked");
    map->selectAnnotation(picked);
    map->setDelegate(delegate);
    harness.runPending();
    EXPECT_TRUE(map->viewForAnnotation(picked)->isSelected());
    ASSERT_NE(map->calloutView(), nullptr);
    EXPECT_EQ(
        std::count_if(layer.subviews().begin(), layer.subviews().end(),
                      [](const ui::View::Ptr& view) { return std::dynamic_pointer_cast<CalloutView>(view); }),
        1);
    delegate->take();

    // A delegate that gives no view keeps the pin, which it is not asked about again.
    delegate->makeView = nullptr;
    map->setDelegate({});
    auto plain = addPin({39.912, 116.40}, "plain");
    const auto pin = map->viewForAnnotation(plain);
    map->setDelegate(delegate);
    harness.runPending();
    // The delegate is asked once, answers nullptr, and the map keeps its own pin for plain.
    EXPECT_EQ(delegate->take(), (Events{"view for plain"}));
    EXPECT_EQ(map->viewForAnnotation(plain), pin);
    // Setting the same delegate again asks nothing, because plain was already asked about.
    map->setDelegate(delegate);
    harness.runPending();
    EXPECT_EQ(delegate->take(), Events{});
}

TEST_F(MapViewAnnotationTest, ARemovedAnnotationsViewIsHandedOutAgainUnderItsIdentifier) {
    auto first = addPin(kDefaultPoint, "first");
    auto view = map->viewForAnnotation(first);
    // Selecting before removal lets the test check that reuse clears the selection.
    map->selectAnnotation(first);
    ASSERT_TRUE(view->isSelected());

    // The home screen's way: remove every annotation, add the new position.
    map->removeAnnotations(map->annotations());
    // Removal takes the view out of the layer and keeps it under "4rrrn", where reusedOrNew
    // dequeues it for the next pin.
    EXPECT_FALSE(view->superview());
    auto second = addPin({39.92, 116.41}, "second");
    EXPECT_EQ(map->viewForAnnotation(second), view);
    EXPECT_EQ(view->annotation(), second);
    EXPECT_FALSE(view->isSelected()) << "prepared for reuse";
    EXPECT_EQ(view->center(), pointOf({39.92, 116.41}));
    // The kept view has been handed out again, so that identifier's queue is now empty.
    EXPECT_EQ(map->dequeueReusableAnnotationViewWithIdentifier("4rrrn"), nullptr);

    // A view without an identifier is not kept.
    delegate->makeView = [](MapView&, const std::shared_ptr<Annotation>& annotation) {
        // This PinView has no identifier, so removing its annotation keeps nothing for reuse.
        return std::make_shared<PinView>(annotation);
    };
    auto third = addPin(kDefaultPoint, "third");
    map->removeAnnotation(third);
    EXPECT_EQ(map->dequeueReusableAnnotationViewWithIdentifier(""), nullptr);
}

TEST_F(MapViewAnnotationTest, AnAnnotationRemovedBeforeItsTurnGetsNoView) {
    auto brief = std::make_shared<PointAnnotation>(kDefaultPoint, "brief");
    map->addAnnotation(brief);
    // Removing the annotation before the turn runs drops its pending request, so the delegate is
    // never asked for it.
    map->removeAnnotation(brief);
    harness.runPending();
    EXPECT_EQ(delegate->take(), Events{});
    EXPECT_TRUE(map->annotations().empty());
}

TEST_F(MapViewAnnotationTest, ViewsFollowTheRegionTheirCentreOffsetAndMovedAnnotations) {
    delegate->makeView = [](MapView&, const std::shared_ptr<Annotation>& annotation) {
        return std::make_shared<PhonePinView>(annotation, "4rrrnwwwwwww");
    };
    auto phone = addPin(kDefaultPoint, "phone");
    auto view = map->viewForAnnotation(phone);
    EXPECT_EQ(view->bounds().size, (gfx::Size{44, 44}));
    const auto expectAt = [&](const Coordinate& coordinate) {
        const ui::Point point = pointOf(coordinate);
        EXPECT_NEAR(view->center().x, point.x, 1e-9);
        EXPECT_NEAR(view->center().y, point.y - 22, 1e-9);
    };
    expectAt(kDefaultPoint);

    // The view moves with the map and stays over kDefaultPoint. It does not stay at the map's
    // middle height minus the offset, 200 - 22 = 178.
    map->setCenterCoordinate({39.91, 116.40});
    expectAt(kDefaultPoint);
    EXPECT_NE(view->center().y, kMapHeight / 2 - 22);

    // A new offset moves the view at once without a layout pass: x shifts by 5 from the
    // coordinate's point.
    view->setCenterOffset({5, -10});
    EXPECT_NEAR(view->center().x, pointOf(kDefaultPoint).x + 5, 1e-9);

    view->setCenterOffset({0, -22});
    phone->setCoordinate({39.911, 116.401});
    // A moved coordinate takes effect only in a layout, hence setNeedsLayout and a run before
    // checking.
    map->setNeedsLayout();
    harness.runPending();
    expectAt({39.911, 116.401});
}

TEST_F(MapViewAnnotationTest, ATapSelectsAndShowsTheCalloutATapBesideDeselects) {
    delegate->makeView = [](MapView&, const std::shared_ptr<Annotation>& annotation) {
        return std::make_shared<PhonePinView>(annotation, "4rrrnwwwwwww");
    };
    auto school = std::make_shared<PointAnnotation>(kDefaultPoint, "school", "Road 1");
    map->addAnnotation(school);
    harness.runPending();
    delegate->take();
    auto view = map->viewForAnnotation(school);

    harness.tap(*view);
    EXPECT_TRUE(view->isSelected());
    EXPECT_EQ(map->selectedAnnotations(), std::vector<std::shared_ptr<Annotation>>{school});
    EXPECT_EQ(delegate->take(), Events{"selected school"});
    ASSERT_NE(map->calloutView(), nullptr);
    EXPECT_NE(harness.findText("school"), nullptr);
    EXPECT_NE(harness.findText("Road 1"), nullptr);
    // The callout's bottom is at or above the view's top, and the two are centred on the same x.
    EXPECT_LE(map->calloutView()->frame().maxY(), view->frame().minY())
        << "the callout stands above the view";
    EXPECT_NEAR(map->calloutView()->frame().midX(), view->frame().midX(), 1e-9);

    // The tap is at map point (20, 380), near the bottom-left corner and well clear of the pin and
    // its callout near the middle.
    harness.tapAt(map->convertPointToView({20, 380}, nullptr));
    EXPECT_FALSE(view->isSelected());
    EXPECT_TRUE(map->selectedAnnotations().empty());
    EXPECT_EQ(map->calloutView(), nullptr);
    EXPECT_EQ(harness.findText("Road 1"), nullptr);
    EXPECT_EQ(delegate->take(), Events{"deselected school"});
}

TEST_F(MapViewAnnotationTest, OneAnnotationIsSelectedAtATime) {
    auto first = addPin(kDefaultPoint, "first");
    auto second = addPin({39.91, 116.40}, "second");
    delegate->take();
    map->selectAnnotation(first);
    map->selectAnnotation(second);
    harness.runPending();
    // Selecting second first deselects first, so the three events come in this order.
    EXPECT_EQ(delegate->take(), (Events{"selected first", "deselected first", "selected second"}));
    EXPECT_FALSE(map->viewForAnnotation(first)->isSelected());
    // Unlike PhonePinView, the default PinView never turns on callouts.
    EXPECT_EQ(map->calloutView(), nullptr) << "these pins show no callout";

    // Removing the selected annotation ends its selection; a disabled view cannot be selected.
    map->removeAnnotation(second);
    EXPECT_TRUE(map->selectedAnnotations().empty());
    // The disabled view makes selectAnnotation a no-op, so nothing becomes selected.
    map->viewForAnnotation(first)->setEnabled(false);
    map->selectAnnotation(first);
    EXPECT_TRUE(map->selectedAnnotations().empty());
}

TEST_F(MapViewAnnotationTest, ASelectionMadeBeforeTheViewExistsAppliesToIt) {
    auto watch = std::make_shared<PointAnnotation>(kDefaultPoint, "watch");
    map->addAnnotation(watch);
    map->selectAnnotation(watch);
    harness.runPending();
    EXPECT_TRUE(map->viewForAnnotation(watch)->isSelected());
    // The selection waits for the view, and selected comes only after the view has been added.
    EXPECT_EQ(delegate->take(), (Events{"view for watch", "added 1 views", "selected watch"}));
}

TEST_F(MapViewAnnotationTest, TheRendererIsHandedTheViewsNearTheMapAloneInTheirOrder) {
    delegate->makeView = [](MapView&, const std::shared_ptr<Annotation>& annotation) {
        return std::make_shared<PhonePinView>(annotation, "4rrrnwwwwwww");
    };
    // Lists the views the layer would draw within its own bounds, in drawing order, naming pins by
    // title and any other view "callout".
    const auto handed = [&] {
        const ui::View& layer = *map->subviews().front();
        std::vector<std::string> titles;
        for (const auto& view : layer.subviewsToDrawIn(layer.bounds())) {
            const auto* pin = dynamic_cast<const AnnotationView*>(view.get());
            titles.push_back(pin ? pin->annotation()->title() : "callout");
        }
        return titles;
    };
    const auto pointed = [&](double x, double y) {
        return map->convertPointToCoordinateFromView({x, y}, map.get());
    };
    // middle is at the map's centre, edge 40 points left of the map and far 400 points left of it.
    auto middle = addPin(pointed(160, 200), "middle");
    auto edge = addPin(pointed(-40, 200), "edge");
    auto far = addPin(pointed(-400, 200), "far");
    EXPECT_EQ(handed(), (Events{"middle", "edge"})) << "its half width outside, in the margin";
    // The rect starts at x = -10, past the left edge, which is enough to get every view.
    EXPECT_EQ(map->subviews().front()->subviewsToDrawIn({-10, 0, kMapWidth + 20, kMapHeight}).size(), 3u)
        << "a drawing past the map's bounds gets every view";

    // Centring on x = -240 shifts the content 400 points right: far moves to x 0, edge to 360
    // (just past the right edge, as it was before on the left) and middle to 560.
    map->setCenterCoordinate(pointed(-240, 200));
    EXPECT_EQ(handed(), (Events{"edge", "far"}));
    // An x offset of -300 brings middle from 560 to 260, inside the map, and it keeps its place in
    // the order.
    map->viewForAnnotation(middle)->setCenterOffset({-300, -22});
    EXPECT_EQ(handed(), (Events{"middle", "edge", "far"})) << "moved by its offset";

    map->selectAnnotation(edge);
    // The selected view is drawn after the other pins, with its callout last.
    EXPECT_EQ(handed(), (Events{"middle", "far", "edge", "callout"})) << "the selected one on top";
    map->removeAnnotation(far);
    // Removing far leaves edge still selected and still drawn last, with its callout.
    EXPECT_EQ(handed(), (Events{"middle", "edge", "callout"}));
}

TEST_F(MapViewAnnotationTest, AViewOffTheMapWhoseSubviewReachesInIsDrawn) {
    // A 4-point red square used as the pin's image.
    gfx::BitmapContext red({4, 4}, 2);
    red.setFillColor({1, 0, 0, 1});
    red.fillRect({0, 0, 4, 4});
    delegate->makeView = [&](MapView&, const std::shared_ptr<Annotation>& annotation) {
        auto view = std::make_shared<AnnotationView>(annotation);
        view->setImage(red.makeImage());
        // A bubble reaching 150 points to the right of the pin.
        auto bubble = std::make_shared<ui::View>(ui::Rect{0, 0, 150, 20});
        bubble->setBackgroundColor(gfx::Color{0, 0, 1, 1});
        view->addSubview(bubble);
        return view;
    };
    // The 4-point view is centred at x = -100, off the map, and its bubble spans x -102 to 48 and
    // y 98 to 118.
    addPin(map->convertPointToCoordinateFromView({-100, 100}, map.get()), "bubble");
    const auto picture = ui::render::Screenshot::image(*map);
    // Point (20, 105) lies inside the bubble and is read with its coordinates doubled into pixels.
    // Blue there shows the subview was drawn even though its pin is off the map.
    const gfx::Color shown = picture->pixelColor(20 * 2, 105 * 2);
    EXPECT_NEAR(shown.blue, 1, 0.02);
    EXPECT_NEAR(shown.red, 0, 0.02);
}

} // namespace
} // namespace map
