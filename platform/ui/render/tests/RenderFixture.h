#pragma once

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/render/PictureContrast.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace ui::render::testing {

// A phone window (320 by 568 points at scale 2) on virtual time with pango measuring text, a plain
// white screen to put views on, and pictures of it to read pixels from or to keep for a person.
class RenderFixture : public ::testing::Test {
protected:
    RenderFixture();

    // The screen's root view.
    View& screen() { return *controller_->view(); }
    template <typename Kind> std::shared_ptr<Kind> add(std::shared_ptr<Kind> view) {
        screen().addSubview(view);
        return view;
    }

    // A picture of the whole window now.
    gfx::ImagePtr snapshot();
    // Keeps a picture of the window under the test output folder and prints where it went.
    gfx::ImagePtr keep(const std::string& name);

    ui::testing::Harness harness_;
    std::shared_ptr<ViewController> controller_;
};

// How many pixels of the rectangle (in points) differ clearly from the colour.
int pixelsUnlike(const gfx::Image& image, const Rect& rect, Color color);
bool near(Color a, Color b, double tolerance = 0.03);

} // namespace ui::render::testing
