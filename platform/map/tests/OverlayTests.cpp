/*
 * Tests overlay shapes, the renderers the delegate supplies for them, and the map painter, which
 * draws a grid background and then the overlays. The shape tests need no map. The map tests start
 * from a 0.01-degree region around kSchool, with pending work run and events drained. They sample
 * pixels from MapPainter::contentImage or from a screenshot of the whole view. Expected colours
 * are built from the painter's own background and grid colours with source-over blending, not from
 * fixed values.
 */
#include "platform/gfx/BitmapContext.h"
#include "platform/gfx/Image.h"
#include "platform/map/Circle.h"
#include "platform/map/CircleRenderer.h"
#include "platform/map/MapPainter.h"
#include "platform/map/Polyline.h"
#include "platform/map/PolylineRenderer.h"
#include "platform/map/Projection.h"
#include "platform/map/tests/MapFixture.h"
#include "platform/ui/render/Screenshot.h"

#include <cmath>
#include <gtest/gtest.h>

namespace map {
namespace {

using testing::MapFixture;
using Events = std::vector<std::string>;

const Coordinate kSchool{39.908692, 116.397477};

TEST(OverlayShapeTest, APolylineAndACircleCoverTheirProjectedArea) {
    const Polyline track({{39.90, 116.39}, {39.91, 116.41}, {39.905, 116.40}});
    EXPECT_EQ(track.pointCount(), 3u);
    // The polyline stores its coordinates as projected map points. Its bounds take their origin
    // from the westmost longitude and the northmost latitude, so the northern edge has the
    // smallest y.
    EXPECT_EQ(track.points()[1], mapPointForCoordinate({39.91, 116.41}));
    const MapRect bounds = track.boundingMapRect();
    EXPECT_EQ(bounds.origin,
              (MapPoint{mapPointForCoordinate({39.91, 116.39}).x, mapPointForCoordinate({39.91, 0}).y}));
    // The polyline's coordinate has a longitude midway between 116.39 and 116.41.
    EXPECT_NEAR(track.coordinate().longitude, 116.40, 1e-9);
    EXPECT_TRUE(Polyline({}).boundingMapRect().isEmpty());

    // A 500 m circle is 1000 m across in map points and centred on its coordinate. A negative or
    // NaN radius is stored as 0.
    const Circle fence(kSchool, 500);
    EXPECT_EQ(fence.coordinate(), kSchool);
    EXPECT_NEAR(fence.boundingMapRect().size.width, 1000 * mapPointsPerMetreAtLatitude(kSchool.latitude),
                1e-6);
    EXPECT_EQ(fence.boundingMapRect().center(), mapPointForCoordinate(kSchool));
    EXPECT_EQ(Circle(kSchool, -5).radius(), 0);
    EXPECT_EQ(Circle(kSchool, NAN).radius(), 0);
}

class OverlayOnMapTest : public MapFixture {
protected:
    OverlayOnMapTest() {
        map->setRegion({kSchool, {0.01, 0.01}});
        harness.runPending();
        delegate->take();
    }

    // The colour of one point of the painted map (at scale 1).
    gfx::Color colourAt(ui::Point point) {
        // Paints a fresh image for each sample at scale 1, so one pixel equals one point.
        const auto image = MapPainter::contentImage(*map, 1);
        return image->pixelColor(static_cast<int>(point.x), static_cast<int>(point.y));
    }
};

// Compares each channel within a tolerance, 0.02 by default.
void expectColour(const gfx::Color& actual, const gfx::Color& expected, double tolerance = 0.02) {
    EXPECT_NEAR(actual.red, expected.red, tolerance);
    EXPECT_NEAR(actual.green, expected.green, tolerance);
    EXPECT_NEAR(actual.blue, expected.blue, tolerance);
    EXPECT_NEAR(actual.alpha, expected.alpha, tolerance);
}

// Source-over blend onto an opaque bottom, so the result is opaque. For example, red at 0.5 over
// white gives 1, 0.5, 0.5.
gfx::Color over(const gfx::Color& top, const gfx::Color& bottom) {
    const double a = top.alpha;
    return {top.red * a + bottom.red * (1 - a), top.green * a + bottom.green * (1 - a),
            top.blue * a + bottom.blue * (1 - a), 1};
}

TEST_F(OverlayOnMapTest, RenderersAreAskedOnTheTurnAfterAnOverlayIsAdded) {
    // The delegate supplies a renderer for circles only, so the track gets none.
    delegate->makeRenderer = [](MapView&,
                                const std::shared_ptr<Overlay>& overlay) -> std::shared_ptr<OverlayRenderer> {
        if (auto circle = std::dynamic_pointer_cast<Circle>(overlay)) {
            return std::make_shared<CircleRenderer>(circle);
        }
        return nullptr;
    };
    auto fence = std::make_shared<Circle>(kSchool, 500);
    auto track = std::make_shared<Polyline>(std::vector<Coordinate>{{39.90, 116.39}, {39.91, 116.41}});
    // The repeated fence is added once, leaving two overlays. Renderers are asked for only on the
    // next turn, once per overlay.
    map->addOverlays({fence, track, fence});
    EXPECT_EQ(map->overlays().size(), 2u);
    EXPECT_EQ(delegate->take(), Events{});
    harness.runPending();
    EXPECT_EQ(delegate->take(), (Events{"renderer", "renderer"}));
    EXPECT_NE(std::dynamic_pointer_cast<CircleRenderer>(map->rendererForOverlay(fence)), nullptr);
    EXPECT_EQ(map->rendererForOverlay(track), nullptr) << "an overlay without a renderer is not drawn";

    // Removing the overlays also drops their renderers.
    map->removeOverlays(map->overlays());
    EXPECT_TRUE(map->overlays().empty());
    EXPECT_EQ(map->rendererForOverlay(fence), nullptr);
}

// The screens that answer with the older operation.
class OlderScreen : public MapViewDelegate {
public:
    std::shared_ptr<OverlayRenderer> mapViewViewForOverlay(MapView&,
                                                           const std::shared_ptr<Overlay>& overlay) override {
        // Casts any overlay to a polyline, so this delegate is used only with polylines.
        auto line = std::make_shared<PolylineRenderer>(std::static_pointer_cast<Polyline>(overlay));
        line->setStrokeColor(gfx::Color{1, 0, 0, 0.5});
        line->setLineWidth(5);
        return line;
    }
};

TEST_F(OverlayOnMapTest, TheOlderOverlayOperationIsAskedWhenTheNewerGivesNothing) {
    auto screenDelegate = std::make_shared<OlderScreen>();
    // This delegate replaces the recording one, so the newer operation yields nothing and the map
    // falls back to the older operation.
    map->setDelegate(screenDelegate);
    auto track = std::make_shared<Polyline>(std::vector<Coordinate>{{39.90, 116.39}, {39.91, 116.41}});
    map->addOverlay(track);
    harness.runPending();
    auto renderer = map->rendererForOverlay(track);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->lineWidth(), 5);
}

TEST_F(OverlayOnMapTest, ThePainterDrawsTheGridByMapTypeThenTheOverlays) {
    const MapViewport viewport = map->viewport();
    const double step = MapPainter::gridStepDegrees(viewport);
    // Between two meridians and two parallels lies plain background; on a meridian, the grid.
    const double firstMeridian =
        std::ceil(map->convertPointToCoordinateFromView({0, 0}, map.get()).longitude / step) * step;
    const double firstParallel =
        std::ceil(map->convertPointToCoordinateFromView({0, kMapHeight}, map.get()).latitude / step) * step;
    const ui::Point corner = viewport.pointForCoordinate({firstParallel, firstMeridian});
    const ui::Point between =
        viewport.pointForCoordinate({firstParallel + step / 2, firstMeridian + step / 2});
    // The grid cell must be more than 20 points wide, so the between sample sits clearly away from
    // the lines.
    ASSERT_GT(between.x, corner.x + 20);
    for (MapType type : {MapType::standard, MapType::satellite, MapType::hybrid}) {
        map->setMapType(type);
        expectColour(colourAt(between), MapPainter::backgroundColor(type));
        // The grid sample is floored to a whole pixel on the meridian, with a tolerance of 0.15
        // for the line's antialiased edges.
        expectColour(colourAt({std::floor(corner.x), between.y}), MapPainter::gridColor(type), 0.15);
    }
    map->setMapType(MapType::standard);

    // A red line at half opacity, 5 points wide, and a filled circle.
    auto track = std::make_shared<Polyline>(
        std::vector<Coordinate>{{kSchool.latitude, 116.39}, {kSchool.latitude, 116.41}});
    // Off the grid lines, which stand at round degrees.
    auto fence = std::make_shared<Circle>(Coordinate{39.9063, kSchool.longitude + 0.0023}, 60);
    delegate->makeRenderer = [](MapView&,
                                const std::shared_ptr<Overlay>& overlay) -> std::shared_ptr<OverlayRenderer> {
        if (auto circle = std::dynamic_pointer_cast<Circle>(overlay)) {
            auto renderer = std::make_shared<CircleRenderer>(circle);
            renderer->setFillColor(gfx::Color::fromRGB255(137, 170, 213, 0.2));
            renderer->setStrokeColor(gfx::Color::fromRGB255(117, 161, 220, 0.8));
            renderer->setLineWidth(2);
            return renderer;
        }
        // Any other overlay gets an opaque red stroke with renderer alpha 0.5, expected to blend
        // like red at half opacity.
        auto line = std::make_shared<PolylineRenderer>(std::static_pointer_cast<Polyline>(overlay));
        line->setStrokeColor(gfx::Color{1, 0, 0, 1});
        line->setAlpha(0.5);
        line->setLineWidth(5);
        return line;
    };
    map->addOverlays({track, fence});
    harness.runPending();

    const gfx::Color background = MapPainter::backgroundColor(MapType::standard);
    const ui::Point onLine = viewport.pointForCoordinate({kSchool.latitude, kSchool.longitude - 0.0013});
    // A point on the line shows red at half opacity blended over the background.
    expectColour(colourAt(onLine), over({1, 0, 0, 0.5}, background));
    // A point 4 points above the centre lies beyond half of the 5-point width, which is 2.5, so it
    // must match the plain point 10 points above.
    expectColour(colourAt({onLine.x, onLine.y - 4}), colourAt({onLine.x, onLine.y - 10})); // 5 points wide

    const ui::Point middle = viewport.pointForCoordinate(fence->coordinate());
    expectColour(colourAt(middle), over(gfx::Color::fromRGB255(137, 170, 213, 0.2), background));
    // The radius in points. At the rim, the 0.8 stroke lies over the fill over the background,
    // with a looser tolerance of 0.1.
    const double radius = 60 * viewport.pointsPerMetreAtLatitude(fence->coordinate().latitude);
    expectColour(colourAt({middle.x + radius, middle.y}),
                 over(gfx::Color::fromRGB255(117, 161, 220, 0.8),
                      over(gfx::Color::fromRGB255(137, 170, 213, 0.2), background)),
                 0.1);
}

// A circle's renderer that counts how often the map draws it.
class CountingCircleRenderer : public CircleRenderer {
public:
    using CircleRenderer::CircleRenderer;
    // Counts addPath calls. It is mutable because addPath is const.
    mutable int paths = 0;

protected:
    void addPath(gfx::GraphicsContext& context, const MapViewport& viewport) const override {
        ++paths;
        CircleRenderer::addPath(context, viewport);
    }
};

TEST_F(OverlayOnMapTest, TheMapDrawsItsContentBeneathTheAnnotationViewsOnlyWhenItIsDrawn) {
    const Coordinate middleOfFence{39.9063, kSchool.longitude + 0.0023};
    auto fence = std::make_shared<Circle>(middleOfFence, 60);
    std::shared_ptr<CountingCircleRenderer> renderer;
    delegate->makeRenderer = [&](MapView&, const std::shared_ptr<Overlay>& overlay) {
        renderer = std::make_shared<CountingCircleRenderer>(std::static_pointer_cast<Circle>(overlay));
        renderer->setFillColor(gfx::Color{1, 0.5, 0, 1});
        return renderer;
    };
    // A blue square drawn at scale 2 becomes the annotation image, so the screenshot must show
    // blue at the fence's centre.
    gfx::BitmapContext square({6, 6}, 2);
    square.setFillColor({0, 0, 1, 1});
    square.fillRect({0, 0, 6, 6});
    const ui::ImagePtr blue = square.makeImage();
    delegate->makeView = [&](MapView&, const std::shared_ptr<Annotation>& annotation) {
        auto view = std::make_shared<AnnotationView>(annotation);
        view->setImage(blue);
        return view;
    };
    map->addOverlay(fence);
    map->addAnnotation(std::make_shared<PointAnnotation>(middleOfFence, "fence"));
    harness.runPending();
    map->setMapType(MapType::satellite);
    map->setCenterCoordinate(middleOfFence);
    harness.runPending();
    ASSERT_NE(renderer, nullptr);
    // Adding, changing the map type and recentring, with pending work run, must not draw the
    // overlay. Only the screenshot draws it.
    EXPECT_EQ(renderer->paths, 0) << "changes and layouts draw nothing";

    const auto picture = ui::render::Screenshot::image(*map);
    EXPECT_GT(renderer->paths, 0);
    ASSERT_DOUBLE_EQ(picture->scale(), 2);
    // The screenshot is at scale 2, so a point doubles into pixel coordinates.
    const auto pixel = [&](ui::Point point) {
        return picture->pixelColor(static_cast<int>(point.x * 2), static_cast<int>(point.y * 2));
    };
    const ui::Point middle = map->viewport().pointForCoordinate(middleOfFence);
    expectColour(pixel(middle), {0, 0, 1, 1});
    // Ten points east of the centre, beside the annotation image but inside the circle, shows the
    // orange fill.
    expectColour(pixel({middle.x + 10, middle.y}), {1, 0.5, 0, 1});
    // The corner shows the satellite background, which was set before the picture was taken.
    expectColour(pixel({2, 2}), MapPainter::backgroundColor(MapType::satellite), 0.15);
    // The map's own content is what the painter draws on its own.
    const auto painted = MapPainter::contentImage(*map, 2);
    // Twenty pixels east of the centre, the painter's own image and the screenshot agree, so the
    // screenshot draws the painter's content beneath the annotation views.
    EXPECT_EQ(painted->pixelColor(static_cast<int>(middle.x * 2) + 20, static_cast<int>(middle.y * 2)),
              picture->pixelColor(static_cast<int>(middle.x * 2) + 20, static_cast<int>(middle.y * 2)));

    // Drawing leaves the renderer's state as it found it: a second picture is the same.
    EXPECT_EQ(ui::render::Screenshot::pngData(*map), picture->pngData());
}

TEST(MapPainterTest, GridLinesStandAtRoundStepsAtLeastSomePointsApart) {
    // For widths from 0.001 to 288 degrees in a 320 by 400 viewport, grid lines must be at least
    // kMinimumGridSpacing and at most five times that apart. The step must be 1, 2 or 5 times a
    // power of ten, or 15, 30, 45 or 90.
    for (double degreesWide : {0.001, 0.006, 0.05, 1.0, 7.0, 100.0, 288.0}) {
        // Width in map points is the fraction of 360 degrees times kWorldSize. The height is 1.25
        // times the width, which matches 400 over 320.
        const double width = degreesWide / 360 * kWorldSize;
        const MapViewport viewport({{0, 0}, {width, width * 1.25}}, {320, 400});
        const double step = MapPainter::gridStepDegrees(viewport);
        // Spacing in points. For example, a step of 0.001 across 0.006 degrees would give 320 / 6,
        // about 53.3 points.
        const double spacing = step / degreesWide * 320;
        EXPECT_GE(spacing, MapPainter::kMinimumGridSpacing) << degreesWide;
        EXPECT_LE(spacing, 5 * MapPainter::kMinimumGridSpacing) << degreesWide;
        // The step divided by the power of ten at or below it. For example, 0.002 gives 2 and 50
        // gives 5.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step)));
        EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
                    std::abs(mantissa - 5) < 1e-9 || step == 15 || step == 30 || step == 45 || step == 90)
            << step;
    }
}

} // namespace
} // namespace map
