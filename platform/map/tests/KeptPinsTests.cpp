// A map's pins drawn from pixels kept from an earlier frame (ui::render::KeptPicture) must show what
// drawing them shows, pixel for pixel: at every zoom, and after any change to the pins or beneath
// them. The views that let the renderer keep their subviews' pixels, found with
// `grep -rn "keepsPictureOf" --include=*.h`: the map's annotation layer alone.
#include "platform/gfx/Image.h"
#include "platform/map/tests/MapFixture.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/KeptPicture.h"
#include "platform/ui/render/Screenshot.h"

#include <cairo.h>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace map {
namespace {

constexpr int kPins = 600;
const Coordinate kCentre{22.5431, 114.0579};

// A disc of 24 pixels at scale 2, opaque within and faded at its rim, as the history's pins are.
gfx::ImagePtr disc(double red) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 24, 24);
    cairo_t* cr = cairo_create(surface);
    cairo_arc(cr, 12, 12, 11.5, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, red, 0.3, 0.8, 0.9);
    cairo_fill(cr);
    cairo_destroy(cr);
    return gfx::Image::adoptSurface(surface, 2);
}

bool samePixels(const gfx::Image& a, const gfx::Image& b) {
    if (a.pixelSize() != b.pixelSize())
        return false;
    const auto rowsA = a.pixelRows();
    const auto rowsB = b.pixelRows();
    for (int y = 0; y < a.pixelHeight(); ++y) {
        if (std::memcmp(rowsA.data + static_cast<std::ptrdiff_t>(y) * rowsA.stride,
                        rowsB.data + static_cast<std::ptrdiff_t>(y) * rowsB.stride,
                        static_cast<std::size_t>(a.pixelWidth()) * 4) != 0)
            return false;
    }
    return true;
}

// Pins crowded around the centre in a fixed pseudo-random order, each at a fraction of a pixel.
class KeptPinsTest : public testing::MapFixture {
protected:
    KeptPinsTest() {
        delegate->makeView = [this](MapView&, const std::shared_ptr<Annotation>& annotation) {
            auto view = std::make_shared<AnnotationView>(annotation, "pin");
            view->setImage(picture_);
            return view;
        };
        std::uint32_t state = 12345;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return static_cast<double>(state >> 8) / static_cast<double>(1u << 24) - 0.5;
        };
        for (int i = 0; i < kPins; ++i)
            pins_.push_back(std::make_shared<PointAnnotation>(
                Coordinate{kCentre.latitude + 0.004 * next(), kCentre.longitude + 0.004 * next()}, ""));
        map->addAnnotations(pins_);
        zoomTo(0.01);
    }

    void zoomTo(double span) {
        map->setRegion({kCentre, {span, span}});
        harness.runPending();
    }

    gfx::ImagePtr frame(bool keeps) {
        ui::render::ScreenshotOptions options;
        options.scale = 2;
        options.keepsPictures = keeps;
        return ui::render::Screenshot::image(*harness.window(), options);
    }

    // A frame that shows the pins' state, the next, which keeps their pixels since the state stayed,
    // and the one after, which copies them.
    gfx::ImagePtr copiedFrame() {
        frame(true);
        frame(true);
        const int copies = ui::render::KeptPicture::copies();
        gfx::ImagePtr copied = frame(true);
        EXPECT_EQ(ui::render::KeptPicture::copies(), copies + 1) << "the pins' pixels were not copied";
        return copied;
    }

    // Counted from the last pin, which lies on top of the others.
    std::shared_ptr<AnnotationView> pinView(int fromTheTop) {
        return map->viewForAnnotation(pins_[pins_.size() - 1 - static_cast<std::size_t>(fromTheTop)]);
    }

    gfx::ImagePtr picture_ = disc(0.9);
    std::vector<std::shared_ptr<Annotation>> pins_;
};

TEST_F(KeptPinsTest, CopiedPinsAreTheDrawnPinsPixelForPixelAtEveryZoom) {
    for (const double span : {0.05, 0.02, 0.01, 0.006}) {
        SCOPED_TRACE("span " + std::to_string(span));
        zoomTo(span);
        const gfx::ImagePtr drawn = frame(false);
        EXPECT_TRUE(samePixels(*copiedFrame(), *drawn));
    }
}

// Each change is made after a frame copied the pins' pixels; the next frame must show it as a
// frame drawn anew does.
TEST_F(KeptPinsTest, AChangeToThePinsOrBeneathThemIsDrawnAnew) {
    const gfx::ImagePtr other = disc(0.1);
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a pin hidden", [&] { pinView(3)->setHidden(true); }},
        {"a pin faded", [&] { pinView(5)->setAlpha(0.5); }},
        {"a pin's picture replaced", [&] { pinView(7)->setImage(other); }},
        {"a pin moved by its centre",
         [&] {
             pinView(9)->setCenter({pinView(9)->center().x + 3.3, pinView(9)->center().y + 1.7});
         }},
        {"a pin scaled", [&] { pinView(11)->setTransform(ui::AffineTransform::scale(1.5, 1.5)); }},
        {"a pin given a background", [&] { pinView(13)->setBackgroundColor(ui::Color::black()); }},
        {"a pin given a border",
         [&] {
             pinView(15)->layer().setBorderWidth(2);
             pinView(15)->layer().setBorderColor(ui::Color::white());
         }},
        {"a picture laid on a pin", [&] { pinView(17)->addSubview(std::make_shared<ui::ImageView>(other)); }},
        {"the picture on a pin replaced",
         [&] {
             const auto overlay = std::dynamic_pointer_cast<ui::ImageView>(pinView(17)->subviews().front());
             overlay->setImage(picture_);
         }},
        {"a pin removed",
         [&] {
             map->removeAnnotation(pins_[pins_.size() - 20]);
             harness.runPending();
         }},
        {"the ground beneath changed", [&] { map->setMapType(MapType::satellite); }},
        {"the map moved", [&] { zoomTo(0.0101); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const gfx::ImagePtr before = copiedFrame();
        change.make();
        const gfx::ImagePtr drawn = frame(false);
        EXPECT_FALSE(samePixels(*before, *drawn)) << "the change does not show";
        EXPECT_TRUE(samePixels(*frame(true), *drawn));
    }
}

} // namespace
} // namespace map
