#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/ActionSheet.h"
#include "platform/ui/testing/Harness.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

struct Choices : ui::kit::ActionSheetDelegate {
    std::vector<int> clicked;
    int cancelled = 0;
    void didClickOnButtonIndex(ui::kit::ActionSheet&, int index) override { clicked.push_back(index); }
    void actionSheetDidCancel(ui::kit::ActionSheet&) override { ++cancelled; }
};

// Whatever the scale and place of the view it is shown from (a screen shrunk and moved aside, one
// moved down, one as it stands), the sheet covers the window, rises from its bottom edge, and each of
// its buttons lies whole on the screen and answers a tap. Every screen's sheet is placed here, not by
// the screen (a search for "showInView" finds the home screen's call sheet, the child's picture, the
// phone book's two, the friend list's and the school guardian's), so the cases are the views' kinds.
TEST(ActionSheet, RisesFromTheBottomOfTheWindowWhateverTheViewItIsShownFrom) {
    struct Case {
        const char* name;
        ui::AffineTransform transform;
        ui::Point center;
    };
    const Case cases[] = {
        {"as it stands", ui::AffineTransform::identity(), {160, 284}},
        {"shrunk and moved aside", ui::AffineTransform::scale(0.8, 0.8), {380, 284}},
        {"moved down", ui::AffineTransform::identity(), {160, 384}},
    };
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.name);
        ui::testing::Harness harness;
        auto screen = std::make_shared<ui::ViewController>();
        harness.show(screen);
        const auto window = harness.window();
        auto inner = std::make_shared<ui::View>(window->bounds());
        screen->view()->addSubview(inner);
        inner->setTransform(shown.transform);
        inner->setCenter(shown.center);
        for (int choice = 0; choice < 3; ++choice) {
            SCOPED_TRACE(choice);
            auto choices = std::make_shared<Choices>();
            auto sheet = std::make_shared<ui::kit::ActionSheet>("call", choices, "cancel", std::nullopt,
                                                                std::vector<std::string>{"number", "short number"});
            sheet->showInView(inner);
            harness.runPending();
            EXPECT_EQ(sheet->window(), window.get());
            EXPECT_EQ(sheet->convertRectToView(sheet->bounds(), nullptr), window->bounds());
            const ui::View& panel = *sheet->subviews().front();
            const ui::Rect panelOnScreen = panel.convertRectToView(panel.bounds(), nullptr);
            EXPECT_DOUBLE_EQ(panelOnScreen.maxY(), window->bounds().maxY());
            EXPECT_DOUBLE_EQ(panelOnScreen.width(), window->bounds().width());
            for (const char* title : {"number", "short number", "cancel"}) {
                ui::View* button = harness.findTitle(title, sheet.get());
                ASSERT_NE(button, nullptr) << title;
                const ui::Rect onScreen = button->convertRectToView(button->bounds(), nullptr);
                EXPECT_TRUE(window->bounds().contains(onScreen)) << title;
            }
            if (choice < 2) {
                harness.chooseInActionSheet(choice);
                EXPECT_EQ(choices->clicked, std::vector<int>{choice});
            } else {
                harness.cancelActionSheet();
                EXPECT_EQ(choices->cancelled, 1);
            }
            EXPECT_EQ(harness.actionSheet(), nullptr);
            EXPECT_EQ(sheet->superview(), nullptr);
        }
    }
}

// Outside any window there is no screen to rise from: the sheet covers the view itself.
TEST(ActionSheet, AViewOutsideAnyWindowIsCoveredItself) {
    ui::testing::Harness harness;
    auto loose = std::make_shared<ui::View>(ui::Rect{0, 0, 200, 300});
    auto sheet = std::make_shared<ui::kit::ActionSheet>("", std::weak_ptr<ui::kit::ActionSheetDelegate>(),
                                                        "cancel", std::nullopt, std::vector<std::string>{"one"});
    sheet->showInView(loose);
    EXPECT_EQ(sheet->superview().get(), loose.get());
    EXPECT_EQ(sheet->frame(), loose->bounds());
    sheet->cancel();
    EXPECT_EQ(sheet->superview(), nullptr);
}

} // namespace

// The sheet is the choice of the screen it was shown from: once that screen's view leaves the window
// (popped, or covered by a screen pushed over it), the sheet closes as cancelled and no choice of it
// reaches the screen. A screen that stays keeps its sheet whatever happens around it.
TEST(ActionSheet, ClosesAsCancelledWhenTheScreenItWasShownFromLeavesTheWindow) {
    struct Case {
        const char* name;
        std::function<void(ui::NavigationController&, ui::ViewController& opener)> step;
        bool closes;
    };
    const Case cases[] = {
        {"its screen is popped",
         [](ui::NavigationController& navigation, ui::ViewController&) {
             navigation.popViewController(false);
         },
         true},
        {"a screen is pushed over it",
         [](ui::NavigationController& navigation, ui::ViewController&) {
             navigation.pushViewController(std::make_shared<ui::ViewController>(), false);
         },
         true},
        {"a view of its screen goes, the screen stays",
         [](ui::NavigationController&, ui::ViewController& opener) {
             opener.view()->subviews().front()->removeFromSuperview();
         },
         false},
    };
    for (const Case& shown : cases) {
        SCOPED_TRACE(shown.name);
        ui::testing::Harness harness;
        const auto navigation = harness.showInNavigation(std::make_shared<ui::ViewController>());
        auto opener = std::make_shared<ui::ViewController>();
        navigation->pushViewController(opener, false);
        harness.runPending();
        opener->view()->addSubview(std::make_shared<ui::View>(ui::Rect{0, 0, 10, 10}));
        auto choices = std::make_shared<Choices>();
        auto sheet = std::make_shared<ui::kit::ActionSheet>("call", choices, "cancel", std::nullopt,
                                                            std::vector<std::string>{"number"});
        sheet->showInView(opener->view());
        harness.runPending();
        shown.step(*navigation, *opener);
        harness.runPending();
        EXPECT_EQ(sheet->isVisible(), !shown.closes);
        EXPECT_EQ(choices->cancelled, shown.closes ? 1 : 0);
        sheet->clickChoiceAtIndex(0);
        EXPECT_EQ(choices->clicked, shown.closes ? std::vector<int>{} : std::vector<int>{0});
        EXPECT_EQ(choices->cancelled, shown.closes ? 1 : 0) << "cancelled once";
    }
}
