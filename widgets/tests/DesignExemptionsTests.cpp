/*
 * Runs each case through one fixture. A DesignedScreen is pushed onto a navigation stack, and the
 * case's build function adds views or bar buttons to it. The whole window is then laid out and
 * checked by checkPicture against designExemptions(). The rules of the findings, in order, must
 * equal the case's found list, and the description of every finding is printed when they differ.
 * The cases are rows of a table: a new screen is covered by adding a Case with the rules it should
 * raise, or with an empty list when it should pass.
 */
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/render/PictureCheck.h"
#include "platform/ui/render/TextLayout.h"
#include "platform/ui/testing/Harness.h"
#include "widgets/ScreenNavigationBar.h"
#include "widgets/testing/DesignExemptions.h"

#include <cairo.h>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>

// Screens a person finds unreadable or broken, checked as every screen is, with the design's
// exemptions: each is refused, and what the design shows on purpose passes.

namespace {

using ui::render::Rule;

gfx::Color rgb(int red, int green, int blue) {
    return gfx::Color::fromRGB255(red, green, blue);
}

// A round icon of one colour on transparency, 24 points across at scale 2.
gfx::ImagePtr dot(gfx::Color color) {
    // The surface is 48 pixels square so that, at the scale of 2 given to adoptSurface, the icon
    // measures 24 points. The disc has a radius of 20 pixels about the centre, which leaves the
    // corners transparent.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 48);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, color.red, color.green, color.blue);
    cairo_arc(cr, 24, 24, 20, 0, 6.3);
    cairo_fill(cr);
    cairo_destroy(cr);
    return gfx::Image::adoptSurface(surface, 2, "dot");
}

std::shared_ptr<ui::Label> text(const ui::Rect& frame, const std::string& words, gfx::Color color) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(words);
    label->setFont(ui::Font::systemFont(15));
    label->setTextColor(color);
    return label;
}

std::shared_ptr<ui::Button> iconButton(const ui::Rect& frame, gfx::Color color) {
    auto button = std::make_shared<ui::Button>(frame);
    button->setImage(dot(color));
    return button;
}

// A pushed screen with the design's bar: its title, its back button and, where a case gives one, its
// right button.
class DesignedScreen : public ui::ViewController {
public:
    void viewDidLoad() override {
        view()->setBackgroundColor(gfx::Color::white());
        // Every case, the allowed ones included, is checked with the bar that
        // ScreenNavigationBar::apply gives the screen: its green, its title and its back arrow.
        ScreenNavigationBar::apply(*this);
    }
};

struct Case {
    // name labels the case and becomes its gtest name. build receives the pushed screen after it
    // has loaded. found lists the expected rules in the order checkPicture reports them.
    const char* name;
    std::function<void(ui::ViewController& screen)> build;
    std::vector<Rule> found;
};

class DesignExemptionsTest : public ::testing::TestWithParam<Case> {
protected:
    DesignExemptionsTest() {
        // This is installed before anything is shown, so that labels are already measured by
        // TextLayout when the window first lays out.
        ui::render::TextLayout::installAsFontMeasurer();
        // The plain root controller under screen_ gives the pushed screen a back button. The push
        // is made without animation.
        harness_.showInNavigation(std::make_shared<ui::ViewController>())->pushViewController(screen_, false);
        screen_->setTitle("Watch settings");
        harness_.settle();
    }

    std::vector<ui::render::Finding> findings() {
        harness_.settle();
        // The window is settled first, so that views a case added after the constructor's own
        // settle are laid out before the check.
        return ui::render::checkPicture(*harness_.window(), designExemptions());
    }

    ui::testing::Harness harness_;
    std::shared_ptr<DesignedScreen> screen_ = std::make_shared<DesignedScreen>();
};

TEST_P(DesignExemptionsTest, RefuseWhatCannotBeReadAndAllowWhatTheDesignFixes) {
    // Build runs after the fixture has shown the screen, so each case changes a loaded, visible
    // screen.
    GetParam().build(*screen_);
    std::vector<Rule> rules;
    std::string listed;
    for (const ui::render::Finding& finding : findings()) {
        rules.push_back(finding.rule);
        listed += ui::render::describe(finding) + "\n";
    }
    // Comparing whole vectors checks the count and the order of the findings as well as their
    // rules. The described findings are printed only when the comparison fails.
    EXPECT_EQ(rules, GetParam().found) << listed;
}

void rightButton(ui::ViewController& screen, const std::string& title, gfx::Color color) {
    // An empty action is passed, since only the title's colour matters to these cases. The colour
    // is set on the object that setRightButton returns.
    ScreenNavigationBar::setRightButton(screen, title, {})->setTitleColor(color);
}

const Case kCases[] = {
    // Refused.
    {"a pale text on white",
     [](ui::ViewController& screen) {
         screen.view()->addSubview(text({20, 100, 280, 20}, "Class times 08:00-11:30", rgb(170, 170, 170)));
     },
     {Rule::Contrast}},
    {"an orange title on the bar",
     [](ui::ViewController& screen) { rightButton(screen, "Done", rgb(255, 165, 0)); }, {Rule::Contrast}},
    {"a pale green title on the bar",
     [](ui::ViewController& screen) { rightButton(screen, "Save", rgb(190, 235, 170)); }, {Rule::Contrast}},
    {"a pale icon partly under a button",
     [](ui::ViewController& screen) {
         auto icon = std::make_shared<ui::ImageView>(dot(rgb(225, 225, 225)));
         icon->setFrame({20, 200, 24, 24});
         screen.view()->addSubview(icon);
         // The button starts at x 36, 16 points into the icon that spans x 20 to 44. Part of the
         // pale disc therefore sits under the button and the rest on white.
         auto button = std::make_shared<ui::Button>(ui::Rect{36, 190, 100, 44});
         button->setTitle("Locate");
         button->setBackgroundColor(ScreenNavigationBar::actionColor());
         button->setTitleColor(gfx::Color::white());
         screen.view()->addSubview(button);
     },
     {Rule::Contrast}},
    {"a disabled button's title barely off white",
     [](ui::ViewController& screen) {
         auto button = std::make_shared<ui::Button>(ui::Rect{20, 200, 280, 44});
         button->setTitle("Save");
         // Only the disabled state's title colour is set before the button is disabled, so the
         // near-white colour is the one drawn.
         button->setTitleColor(rgb(240, 240, 240), ui::ControlStateDisabled);
         button->setEnabled(false);
         screen.view()->addSubview(button);
     },
     {Rule::Contrast}},
    {"a text two thirds on a dark band",
     [](ui::ViewController& screen) {
         // The band covers y 208 to 268 while the label covers y 200 to 220. The black text
         // therefore lies partly on white and partly on the dark grey.
         auto band = std::make_shared<ui::View>(ui::Rect{0, 208, 320, 60});
         band->setBackgroundColor(rgb(60, 60, 60));
         screen.view()->addSubview(band);
         screen.view()->addSubview(text({20, 200, 280, 20}, "Arrived at school", gfx::Color::black()));
     },
     {Rule::Contrast}},
    {"two icon buttons laid over each other",
     [](ui::ViewController& screen) {
         // The frames span x 20–64 and 40–84, and y 200–244 and 210–254. The two buttons share a
         // 24 by 34 point area, so Overlap, not Contrast, is expected.
         screen.view()->addSubview(iconButton({20, 200, 44, 44}, rgb(60, 60, 60)));
         screen.view()->addSubview(iconButton({40, 210, 44, 44}, rgb(60, 60, 60)));
     },
     {Rule::Overlap}},
    // Allowed.
    {"the design's bar with its white title, back arrow and yellow button",
     [](ui::ViewController& screen) { rightButton(screen, "Save", rgb(255, 255, 0)); }, {}},
    {"the feedback screen's dark orange title on the bar",
     [](ui::ViewController& screen) {
         auto mine = std::make_shared<ui::Button>(ui::Rect{0, 0, 80, 30});
         mine->setTitle("我的反馈");
         mine->setTitleColor(rgb(150, 60, 0));
         mine->titleLabel()->setFont(ui::Font::systemFont(16));
         // A custom button with a 16-point font is set directly as the right bar item, without
         // setRightButton. The case expects the checks to pass it on the bar.
         screen.navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(mine));
     },
     {}},
    {"a disabled button greyed as the platform greys it, and an icon button beside another",
     [](ui::ViewController& screen) {
         // A System button with no disabled colour set keeps the platform's own greying, which
         // passes. The icon buttons at x 20–64 and 70–114 leave a 6-point gap between them, so
         // they do not overlap.
         auto button = std::make_shared<ui::Button>(ui::Rect{20, 200, 280, 44}, ui::ButtonType::System);
         button->setTitle("Save");
         button->setEnabled(false);
         screen.view()->addSubview(button);
         screen.view()->addSubview(iconButton({20, 300, 44, 44}, rgb(60, 60, 60)));
         screen.view()->addSubview(iconButton({70, 300, 44, 44}, rgb(60, 60, 60)));
     },
     {}},
};

INSTANTIATE_TEST_SUITE_P(Screens, DesignExemptionsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& shown) {
                             // Test names may hold only letters, digits and underscores, so every
                             // other character becomes '_': "a pale text on white" becomes
                             // a_pale_text_on_white. The cast to unsigned char is needed because
                             // std::isalnum is undefined for negative char values.
                             std::string name;
                             for (const char c : std::string(shown.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
