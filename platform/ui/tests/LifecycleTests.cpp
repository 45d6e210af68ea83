/*
 * Tests the order of view-controller appearance callbacks and stack changes during navigation
 * pushes and pops, modal presentation and dismissal, and navigation bar use. Every Screen in a
 * test appends "<name> <event>" to one shared log. take() returns that log and empties it, so each
 * expectation sees only the events since the previous one. Animated transitions advance on the
 * harness clock (advance, settle), which lets a test read the log both before and after an
 * animation finishes.
 */
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

class Screen : public ui::ViewController {
public:
    Screen(std::string name, std::shared_ptr<Log> log) : name_(std::move(name)), log_(std::move(log)) {}
    void viewDidLoad() override { log_->push_back(name_ + " load"); }
    void viewWillAppear(bool) override { log_->push_back(name_ + " will appear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + " did appear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + " will disappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + " did disappear"); }

private:
    std::string name_;
    // Shared with the fixture and with every other screen of the test, so one log records the
    // interleaving of all of them.
    std::shared_ptr<Log> log_;
};

// Adds nothing but a distinct type for popToFirst to search for.
class MarkedScreen : public Screen {
public:
    using Screen::Screen;
};

class LifecycleTest : public ::testing::Test {
protected:
    std::shared_ptr<Screen> screen(const std::string& name) { return std::make_shared<Screen>(name, log_); }
    // Swaps in an empty log and returns the old contents, so entries are never counted twice.
    Log take() { return std::exchange(*log_, {}); }

    ui::testing::Harness harness_;
    std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

TEST_F(LifecycleTest, PushAndPopOrder) {
    auto a = screen("A");
    auto navigation = harness_.showInNavigation(a);
    EXPECT_EQ(take(), (Log{"A load", "A will appear", "A did appear"}));

    auto b = screen("B");
    navigation->pushViewController(b, true);
    // An animated push sends the will-events and the new controller's load at once, and holds the
    // did-events until the animation ends.
    EXPECT_EQ(take(), (Log{"B load", "A will disappear", "B will appear"}));
    EXPECT_EQ(navigation->topViewController(), b) << "the stack changes at once";
    EXPECT_EQ(b->navigationController(), navigation);
    // Nothing after 0.34 seconds but both did-events by 0.36 seconds: the test pins the push
    // animation's end between those two times.
    harness_.advance(0.34);
    EXPECT_TRUE(take().empty());
    harness_.advance(0.02);
    EXPECT_EQ(take(), (Log{"A did disappear", "B did appear"}));
    EXPECT_EQ(a->view()->superview(), nullptr) << "the covered screen's view leaves";

    auto c = screen("C");
    // Without animation, all five events arrive during the push call, the covered screen's
    // did-disappear before the new one's did-appear.
    navigation->pushViewController(c, false);
    EXPECT_EQ(take(),
              (Log{"C load", "B will disappear", "C will appear", "B did disappear", "C did appear"}));

    auto popped = navigation->popToViewController(a.get(), true);
    // The removed controllers come back ordered bottom to top.
    EXPECT_EQ(popped, (std::vector<ui::ViewController::Ptr>{b, c}));
    harness_.settle();
    EXPECT_EQ(take(), (Log{"C will disappear", "A will appear", "C did disappear", "A did appear"}))
        << "the screen in between gets no events";
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewController::Ptr>{a}));
    // When only the root remains, popping returns nullptr and leaves the stack as it is.
    EXPECT_EQ(navigation->popViewController(true), nullptr) << "the root stays";
}

TEST_F(LifecycleTest, PopToFirstOfATypeStopsAtTheBottomMostOne) {
    auto a = screen("A");
    auto navigation = harness_.showInNavigation(a);
    auto b = std::make_shared<MarkedScreen>("B", log_);
    auto c = screen("C");
    auto d = std::make_shared<MarkedScreen>("D", log_);
    for (const auto& pushed : std::vector<ui::ViewController::Ptr>{b, c, d})
        navigation->pushViewController(pushed, false);
    // No controller on the stack has this type, so the call returns false and the stack is
    // unchanged.
    EXPECT_FALSE(navigation->popToFirst<ui::NavigationController>(false)) << "none of that type";
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewController::Ptr>{a, b, c, d}));
    // D is also a MarkedScreen and nearer the top, yet the pop goes down to B, the bottom-most
    // match, and removes C and D.
    EXPECT_TRUE(navigation->popToFirst<MarkedScreen>(false));
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewController::Ptr>{a, b}));
    // True is returned when the bottom-most match is already on top, even though nothing is
    // popped.
    EXPECT_TRUE(navigation->popToFirst<MarkedScreen>(false)) << "already the top one";
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewController::Ptr>{a, b}));
}

TEST_F(LifecycleTest, ModalPresentationAndDismissal) {
    auto a = screen("A");
    auto navigation = harness_.showInNavigation(a);
    take();
    auto m = screen("M");
    bool presented = false;
    // The completion runs only when the presentation animation has settled, after the will-events
    // have already been logged.
    a->presentViewController(m, true, [&] { presented = true; });
    EXPECT_EQ(take(), (Log{"M load", "M will appear", "A will disappear"}));
    EXPECT_EQ(a->presentedViewController(), m);
    EXPECT_EQ(m->presentingViewController(), navigation) << "the root of the containment tree presents";
    EXPECT_FALSE(presented);
    harness_.settle();
    EXPECT_TRUE(presented);
    EXPECT_EQ(take(), (Log{"M did appear", "A did disappear"}));
    EXPECT_EQ(harness_.visibleViewController(), m);

    bool dismissed = false;
    // The presented screen dismisses itself, and its completion again waits for the animation to
    // settle.
    m->dismissViewController(true, [&] { dismissed = true; });
    EXPECT_EQ(take(), (Log{"M will disappear", "A will appear"}));
    harness_.settle();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(take(), (Log{"M did disappear", "A did appear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(m->view()->superview(), nullptr);
    EXPECT_EQ(navigation->view()->superview(), harness_.window()) << "the covered screen is back";
}

TEST_F(LifecycleTest, OnlyTheTopScreenIsPoppedWhenItAsksToLeave) {
    auto a = screen("A");
    auto navigation = harness_.showInNavigation(a);
    auto b = screen("B");
    auto c = screen("C");
    navigation->pushViewController(b, false);
    navigation->pushViewController(c, false);
    // Asking on behalf of a screen that is not on top returns false and pops nothing.
    EXPECT_FALSE(navigation->popViewControllerIfTop(*b, false)) << "a screen beneath leaves nothing";
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewController::Ptr>{a, b, c}));
    EXPECT_TRUE(navigation->popViewControllerIfTop(*c, false));
    EXPECT_EQ(navigation->viewControllers(), (std::vector<ui::ViewController::Ptr>{a, b}));
    EXPECT_FALSE(navigation->popViewControllerIfTop(*a, false)) << "the root stays";
}

TEST_F(LifecycleTest, NavigationBarShowsTitleBackButtonAndItems) {
    auto a = screen("A");
    a->setTitle("First");
    auto navigation = harness_.showInNavigation(a);
    auto b = screen("B");
    b->setTitle("Second");
    navigation->pushViewController(b, false);
    // Pending work has to run before the bar shows the new top screen's title.
    harness_.runPending();
    EXPECT_EQ(navigation->navigationBar().titleLabel()->text(), "Second");
    // The back button's title is "‹ " followed by the previous screen's title.
    harness_.tap("‹ First");
    harness_.settle();
    EXPECT_EQ(navigation->topViewController(), a);

    bool tapped = false;
    auto item = std::make_shared<ui::BarButtonItem>("Save", ui::BarButtonItemStyle::Plain);
    item->addAction([&](ui::BarButtonItem&) { tapped = true; });
    a->navigationItem().setRightBarButtonItem(item);
    harness_.tap("Save");
    EXPECT_TRUE(tapped);
    // Hiding the bar removes its items from the screen and gives the content the whole window.
    navigation->setNavigationBarHidden(true);
    EXPECT_EQ(harness_.findTitle("Save"), nullptr);
    EXPECT_EQ(a->view()->frame(), harness_.window()->bounds());
}

} // namespace
