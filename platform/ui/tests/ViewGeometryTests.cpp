/*
 * Checks view geometry without a harness. It covers how frame, bounds, centre and transform derive
 * from one another, and how points convert and hits are tested through a scrolled, scaled
 * hierarchy. It also checks how the autoresizing mask reshapes a child when its parent grows, and
 * how subviews are ordered, found by tag and moved between parents.
 */
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewGeometry, FrameFollowsCentreBoundsAndTransform) {
    auto view = std::make_shared<ui::View>(ui::Rect{10, 20, 100, 50});
    EXPECT_EQ(view->center(), (ui::Point{60, 45}));
    EXPECT_EQ(view->bounds(), (ui::Rect{0, 0, 100, 50}));
    view->setTransform(ui::AffineTransform::scale(0.5, 0.5));
    // Halving 100x50 about the centre (60, 45) gives 50x25, with its origin at (60 - 25, 45 -
    // 12.5).
    EXPECT_EQ(view->frame(), (ui::Rect{35, 32.5, 50, 25})) << "scaled about the centre";
    view->setFrame({0, 0, 200, 100});
    // Under the 0.5 scale a 200x100 frame needs 400x200 bounds, and the centre moves to the middle
    // of the new frame.
    EXPECT_EQ(view->bounds().size, (ui::Size{400, 200})) << "the bounds take the frame's size over the scale";
    EXPECT_EQ(view->center(), (ui::Point{100, 50}));
}

TEST(ViewGeometry, ConvertsPointsThroughOffsetsScrollingAndScale) {
    auto window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    auto outer = std::make_shared<ui::View>(ui::Rect{20, 40, 200, 200});
    auto inner = std::make_shared<ui::View>(ui::Rect{10, 10, 100, 100});
    window->addSubview(outer);
    outer->addSubview(inner);
    outer->setBounds({{0, 30}, outer->bounds().size}); // scrolled down by 30
    inner->setTransform(ui::AffineTransform::scale(2, 2));
    const ui::Point inWindow = inner->convertPointToView({50, 50}, nullptr);
    EXPECT_EQ(inWindow, (ui::Point{80, 70})) << "the inner centre: (20 + 60, 40 + 60 - 30)";
    // Inner's origin is 50 points from its centre on each axis, 100 after the scale. So it lands
    // at (60 - 100, 60 - 100) = (-40, -40) in outer, and at (-40 + 20, -40 + 40 - 30) in the
    // window.
    EXPECT_EQ(inner->convertPointToView({0, 0}, nullptr), (ui::Point{-20, -30}));
    EXPECT_EQ(inner->convertPointFromView({-20, -30}, nullptr), (ui::Point{0, 0}));
    EXPECT_EQ(inner->convertPointToView({0, 0}, outer.get()), (ui::Point{-40, -40}));
    EXPECT_EQ(window->hitTest({80, 70}), inner.get());
    // A view that takes no touches is passed over for the view under it; hiding outer then removes
    // both it and its child from the hit test.
    inner->setUserInteractionEnabled(false);
    EXPECT_EQ(window->hitTest({80, 70}), outer.get());
    outer->setHidden(true);
    EXPECT_EQ(window->hitTest({80, 70}), window.get());
}

TEST(ViewGeometry, AutoresizingTable) {
    struct Case {
        unsigned mask;
        ui::Rect expected; // child (10, 10, 80, 80) in a parent going from 100x100 to 200x150
    } cases[] = {
        {ui::AutoresizingNone, {10, 10, 80, 80}},
        {ui::FlexibleWidth | ui::FlexibleHeight, {10, 10, 180, 130}},
        {ui::FlexibleLeftMargin | ui::FlexibleTopMargin, {110, 60, 80, 80}},
        {ui::FlexibleRightMargin | ui::FlexibleBottomMargin, {10, 10, 80, 80}},
        {ui::FlexibleWidth | ui::FlexibleTopMargin, {10, 60, 180, 80}},
        {ui::FlexibleLeftMargin | ui::FlexibleRightMargin, {60, 10, 80, 80}},
    };
    // The parent grows by 100 in width and 50 in height, with every margin 10. A flexible size
    // takes the whole growth, a single flexible margin takes all of it, and two flexible margins
    // split it, as in 10 + 100 / 2 = 60.
    for (const Case& c : cases) {
        auto parent = std::make_shared<ui::View>(ui::Rect{0, 0, 100, 100});
        auto child = std::make_shared<ui::View>(ui::Rect{10, 10, 80, 80});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame({0, 0, 200, 150});
        EXPECT_EQ(child->frame(), c.expected) << c.mask;
    }
}

TEST(ViewGeometry, SubviewOrderAndTags) {
    auto parent = std::make_shared<ui::View>();
    auto a = std::make_shared<ui::View>();
    auto b = std::make_shared<ui::View>();
    auto c = std::make_shared<ui::View>();
    c->setTag(7);
    parent->addSubview(a);
    parent->addSubview(b);
    // c goes just below b, so it lands between a and b.
    parent->insertSubviewBelow(c, b.get());
    EXPECT_EQ(parent->subviews(), (std::vector<ui::View::Ptr>{a, c, b}));
    parent->bringSubviewToFront(a.get());
    EXPECT_EQ(parent->subviews(), (std::vector<ui::View::Ptr>{c, b, a}));
    parent->addSubview(c);
    EXPECT_EQ(parent->subviews().back(), c) << "adding again moves it to the top";
    EXPECT_EQ(parent->viewWithTag(7), c);
    // Adding c to b takes it out of parent first.
    b->addSubview(c);
    EXPECT_EQ(parent->subviews().size(), 2u) << "a view has one superview";
    EXPECT_EQ(c->superview(), b);
    c->removeFromSuperview();
    EXPECT_EQ(c->superview(), nullptr);
    EXPECT_TRUE(b->subviews().empty());
}

} // namespace
