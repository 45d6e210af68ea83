/*
 * Builds small screens of views on the render fixture's window and checks which rules checkPicture
 * reports for them, matching both the rules and their order. Each table case's builder adds views
 * to the white root. The parameterised test compares the rules found with the case's list and
 * prints every finding's description when they differ. The fixed tests read pixels from kept
 * pictures to show what the check sees, and pass exemptions that lift one rule for a subject text,
 * for what one view shows, or for a bar tint. findings runs pending work first, so layout, shows
 * and dismissals are drawn before the check.
 */
#include "RenderFixture.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "platform/ui/kit/Toast.h"
#include "platform/ui/render/PictureCheck.h"

#include <cairo.h>
#include <cctype>
#include <functional>

// The checks of a picture, each shown on a small screen that breaks its rule and on one that keeps it.

namespace ui::render::testing {
namespace {

// Label in the 15-point system font; a case that tests size sets another font afterwards, as the
// large grey case does.
std::shared_ptr<Label> text(const Rect& frame, const std::string& words, Color color = Color::black()) {
    auto label = std::make_shared<Label>(frame);
    label->setText(words);
    label->setFont(Font::systemFont(15));
    label->setTextColor(color);
    return label;
}

std::shared_ptr<ImageView> picture(const Rect& frame, ImagePtr image) {
    auto view = std::make_shared<ImageView>(std::move(image));
    view->setFrame(frame);
    return view;
}

// Plain coloured view; a colour with alpha below one makes it a translucent panel, as two cases
// use.
std::shared_ptr<View> panel(const Rect& frame, Color color) {
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(color);
    return view;
}

// A round icon of one colour on transparency, 24 points across at scale 2.
ImagePtr dot(Color color) {
    // 48 pixels at scale 2 is 24 points; a disc of radius 20 pixels at the centre leaves a 4-pixel
    // transparent ring, so the dot is 20 points across within its frame.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 48, 48);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    // 6.3 radians is a little over a full turn, which closes the circle.
    cairo_arc(cr, 24, 24, 20, 0, 6.3);
    cairo_fill(cr);
    cairo_destroy(cr);
    return gfx::Image::adoptSurface(surface, 2, "dot");
}

// A symbol of one colour on a white plate of its own, 40 points a side at scale 2, as a map's buttons are.
ImagePtr plated(Color symbol) {
    // 80 pixels at scale 2 is 40 points; the plate fills pixels 2 to 78, leaving a 1-point
    // transparent margin, and the symbol is a centred disc of radius 16 pixels, 8 points.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 80);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 2, 2, 76, 76);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, symbol.red, symbol.green, symbol.blue, symbol.alpha);
    cairo_arc(cr, 40, 40, 16, 0, 6.3);
    cairo_fill(cr);
    cairo_destroy(cr);
    return gfx::Image::adoptSurface(surface, 2, "plated");
}

// An opaque box with rounded corners, 200 x 100 points at scale 2, as an overlay's background picture.
ImagePtr box() {
    // 400 by 200 pixels at scale 2 gives 200 by 100 points.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 400, 200);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    // Four quarter arcs of radius 20 pixels, one per corner, taken clockwise from the top left;
    // cairo joins each arc's end to the next arc's start with a straight line, so the fill is a
    // rounded rectangle with 10-point corners.
    cairo_arc(cr, 20, 20, 20, 3.15, 4.72);
    cairo_arc(cr, 380, 20, 20, 4.71, 6.29);
    cairo_arc(cr, 380, 180, 20, 0, 1.58);
    cairo_arc(cr, 20, 180, 20, 1.57, 3.15);
    cairo_fill(cr);
    cairo_destroy(cr);
    return gfx::Image::adoptSurface(surface, 2, "box");
}

class PictureCheckTest : public RenderFixture {
protected:
    // Runs pending work before checking, so views just added, moved or shown are laid out and
    // drawn; every helper below goes through it, so each call checks the screen as it is at that
    // moment.
    std::vector<Finding> findings(const std::vector<Exemption>& exemptions = {}) {
        harness_.runPending();
        return checkPicture(*harness_.window(), exemptions);
    }
    // The findings, one a line, for a failure's message.
    std::string listed(const std::vector<Exemption>& exemptions = {}) {
        std::string lines;
        for (const Finding& finding : findings(exemptions)) {
            lines += describe(finding) + "\n";
        }
        return lines;
    }
    // Keeps only the rules, in the order checkPicture gives them, so cases compare by rule and
    // order and leave the wording to listed.
    std::vector<Rule> rulesFound(const std::vector<Exemption>& exemptions = {}) {
        std::vector<Rule> rules;
        for (const Finding& finding : findings(exemptions)) {
            rules.push_back(finding.rule);
        }
        return rules;
    }
};

// One screen of the table: a name that also becomes the test's name, a builder, and the rules
// expected in order; an empty list means the screen must pass.
struct Case {
    const char* name;
    // Builds the screen on the fixture's white root.
    std::function<void(View& screen)> build;
    std::vector<Rule> found;
};

class PictureCheckCases : public PictureCheckTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PictureCheckCases, FindWhatTheScreenBreaks) {
    GetParam().build(screen());
    // The message, which runs the check again to list the findings, is only streamed when the
    // comparison fails.
    EXPECT_EQ(rulesFound(), GetParam().found) << listed();
}

// Adds the scroll view to the screen before returning it, so rows go into a view already in the
// window; content taller than the frame makes a list that scrolls.
std::shared_ptr<ScrollView> scroller(View& screen, const Rect& frame, Size content) {
    auto view = std::make_shared<ScrollView>(frame);
    view->setContentSize(content);
    screen.addSubview(view);
    return view;
}

const Case kCases[] = {
    {"a plain screen",
     [](View& screen) {
         // Black text on white and a titled dark green button: the control case, which must pass
         // with no finding.
         screen.addSubview(text({20, 100, 280, 20}, "Class times 08:00-11:30"));
         auto button = std::make_shared<Button>(Rect{20, 140, 280, 44});
         button->setTitle("Save");
         button->setBackgroundColor(Color::fromRGB255(40, 110, 40));
         screen.addSubview(button);
     },
     {}},
    {"a text running off the screen",
     [](View& screen) {
         // Starts at x 250 and is 200 wide, so it ends at 450 on a 320-point screen and is
         // reported as outside.
         screen.addSubview(text({250, 100, 200, 20}, "Arrived at school"));
     },
     {Rule::Outside}},
    {"a text beyond a scroll view that does not clip",
     [](View& screen) {
         auto list = scroller(screen, {0, 100, 320, 100}, {320, 100});
         // The content is exactly the frame's 100 points, and the row at 90 to 110 runs 10 points
         // past the bottom; with clipping off it is drawn there, so it is outside.
         list->setClipsToBounds(false);
         list->addSubview(text({20, 90, 280, 20}, "Home by 18:30"));
     },
     {Rule::Outside}},
    {"a text cut by a clipping card",
     [](View& screen) {
         auto card = panel({20, 100, 280, 40}, Color::white());
         // The card is 40 tall and the text sits at 30 to 50 inside it, so the clip cuts off its
         // lower 10 points.
         card->setClipsToBounds(true);
         card->addSubview(text({10, 30, 260, 20}, "Stayed 20 minutes"));
         screen.addSubview(card);
     },
     {Rule::Outside}},
    {"the rows of a scrolled list cut at its edge",
     [](View& screen) {
         auto list = scroller(screen, {0, 100, 320, 100}, {320, 400});
         for (int row = 0; row < 8; ++row) {
             list->addSubview(text({20, 5 + 45.0 * row, 280, 20}, "Row " + std::to_string(row)));
         }
         // Offset 20 moves row 0 (5 to 25) to -15 to 5, cut at the top, and rows lower down are
         // cut at the bottom edge of 100; rows cut by a scrolling list are expected to pass.
         list->setContentOffset({0, 20});
     },
     {}},
    {"a text partly under an opaque view",
     [](View& screen) {
         screen.addSubview(text({20, 100, 280, 20}, "Class times 08:00-11:30"));
         // The panel starts at 108, hiding the lower 12 of the text's 20 points while the top 8
         // still show: a partly covered text is reported.
         screen.addSubview(panel({0, 108, 320, 60}, Color::fromRGB255(250, 240, 200)));
     },
     {Rule::Covered}},
    {"a text wholly under an opaque view",
     [](View& screen) {
         screen.addSubview(text({20, 100, 280, 20}, "Class times 08:00-11:30"));
         // The panel spans 90 to 150 and hides the whole text at 100 to 120; this case expects
         // nothing to be reported.
         screen.addSubview(panel({0, 90, 320, 60}, Color::fromRGB255(250, 240, 200)));
     },
     {}},
    {"a text seen through a translucent panel",
     [](View& screen) {
         screen.addSubview(text({20, 100, 280, 20}, "Watch settings"));
         // White at 0.97 alpha lets only a trace of the text through, and it is expected to be
         // reported as covered.
         screen.addSubview(panel({0, 90, 320, 60}, Color::white(0.97)));
     },
     {Rule::Covered}},
    {"a map's pin seen through a translucent panel",
     [](View& screen) {
         screen.addSubview(picture({20, 100, 24, 24}, dot(Color::fromRGB255(60, 60, 60))));
         // The same panel over a dark dot instead of a text is expected to pass.
         screen.addSubview(panel({0, 90, 320, 60}, Color::white(0.97)));
     },
     {}},
    {"a pale point under a panel but for a sliver of it",
     [](View& screen) {
         screen.addSubview(picture({20, 100, 24, 24}, dot(Color::fromRGB255(225, 225, 225))));
         // The dot's disc spans x 22 to 42 and the panel starts at 26, so only a 4-point sliver
         // shows beside it; the pale colour on white there is expected to pass.
         screen.addSubview(panel({26, 80, 294, 60}, Color::fromRGB255(60, 60, 60)));
     },
     {}},
    {"a text over another",
     [](View& screen) {
         screen.addSubview(text({20, 100, 280, 20}, "Arrived at school"));
         // The second text starts 6 points lower and 40 to the right, so the two frames overlap.
         screen.addSubview(text({60, 106, 240, 20}, "08:10"));
     },
     {Rule::Overlap}},
    {"a text over a button",
     [](View& screen) {
         auto button = std::make_shared<Button>(Rect{20, 100, 280, 44});
         button->setTitle("Switch guardian off");
         button->setBackgroundColor(Color::fromRGB255(40, 110, 40));
         screen.addSubview(button);
         // The text at 90 to 110 overlaps the button's 100 to 144, and black on the dark green
         // fails contrast; both rules are expected, in this order.
         screen.addSubview(text({20, 90, 280, 20}, "On the way home", Color::black()));
     },
     {Rule::Contrast, Rule::Overlap}},
    {"a light grey text",
     [](View& screen) {
         // Grey 150 at 15 points on white fails contrast.
         screen.addSubview(text({20, 100, 280, 20}, "Resend in 60 s", Color::fromRGB255(150, 150, 150)));
     },
     {Rule::Contrast}},
    {"the same grey, large",
     [](View& screen) {
         auto large = text({20, 100, 280, 30}, "Resend in 60 s", Color::fromRGB255(130, 130, 130));
         // A darker grey, 130, at 20 points is expected to pass.
         large->setFont(Font::systemFont(20));
         screen.addSubview(large);
     },
     {}},
    {"a white icon on white",
     [](View& screen) {
         // A near-white dot on the white root fails contrast.
         screen.addSubview(picture({20, 100, 24, 24}, dot(Color::fromRGB255(250, 250, 250))));
     },
     {Rule::Contrast}},
    {"a dark icon on white, and a white one on a dark button",
     [](View& screen) {
         screen.addSubview(picture({20, 100, 24, 24}, dot(Color::fromRGB255(60, 60, 60))));
         auto button = std::make_shared<Button>(Rect{20, 140, 44, 44});
         // The white dot lies on the button's own green background and is expected to pass.
         button->setImage(dot(Color::white()));
         button->setBackgroundColor(Color::fromRGB255(40, 110, 40));
         screen.addSubview(button);
     },
     {}},
    {"a dark symbol on its own white plate over a pale ground",
     [](View& screen) {
         screen.addSubview(panel({0, 80, 320, 100}, Color::fromRGB255(242, 239, 233)));
         // Green on the image's own white plate, over a pale ground, is expected to pass; the next
         // case, a paler green on the same plate, fails.
         screen.addSubview(picture({20, 100, 40, 40}, plated(Color::fromRGB255(84, 156, 44))));
     },
     {}},
    {"a pale symbol on its own white plate",
     [](View& screen) {
         screen.addSubview(picture({20, 100, 40, 40}, plated(Color::fromRGB255(180, 224, 153))));
     },
     {Rule::Contrast}},
    {"the rows of a list that runs past the screen's bottom",
     [](View& screen) {
         // The 200-point list starts at 400, so its bottom at 600 lies past the 568-point screen;
         // the rows there are expected not to be reported as outside.
         auto list = scroller(screen, {0, 400, 320, 200}, {320, 600});
         for (int row = 0; row < 12; ++row) {
             list->addSubview(text({20, 5 + 45.0 * row, 280, 20}, "Row " + std::to_string(row)));
         }
     },
     {}},
    {"a text beneath an overlay's opaque box, and the overlay's own text",
     [](View& screen) {
         screen.addSubview(text({80, 140, 200, 20}, "Grandma"));
         // The first text lies under the opaque box added after it, and the white text added last
         // lies on the box; neither is expected to be reported.
         screen.addSubview(picture({60, 100, 200, 100}, box()));
         screen.addSubview(text({65, 140, 190, 20}, "Waiting for the administrator", Color::white()));
     },
     {}},
};

// Turns each case's name into its test name by replacing every character that is not a letter or
// digit with an underscore, so "a text over another" becomes a_text_over_another, which gtest
// accepts as a name.
INSTANTIATE_TEST_SUITE_P(Screens, PictureCheckCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& shown) {
                             std::string name;
                             for (const char c : std::string(shown.param.name)) {
                                 // Cast to unsigned char because isalnum is undefined for negative
                                 // char values.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST_F(PictureCheckTest, BorderedFieldsKeepTheirTextCaretAndPlaceholderOffTheBorder) {
    // A field's border styling, its text, and whether it is a secure entry with an eye button as
    // its right view.
    struct Field {
        std::function<void(TextField&)> border;
        std::string text;
        bool withRightView;
    };
    const std::vector<Field> fields = {
        {[](TextField& f) { f.setBorderStyle(TextBorderStyle::RoundedRect); }, "", false},
        {[](TextField& f) { f.setBorderStyle(TextBorderStyle::Line); }, "13800000001", false},
        {[](TextField& f) {
             // A border drawn by the layer rather than by a border style.
             f.layer().setBorderWidth(1);
             f.layer().setBorderColor(Color::lightGray());
         },
         "", false},
        {[](TextField& f) {
             f.layer().setBorderWidth(1);
             f.layer().setBorderColor(Color::lightGray());
         },
         "a password long enough to reach the eye", true},
    };
    std::vector<std::shared_ptr<TextField>> shown;
    // Fields are 40 tall and stacked every 56 points from y 80: 80, 136, 192 and 248.
    double y = 80;
    for (const Field& field : fields) {
        auto made = add(std::make_shared<TextField>(Rect{30, y, 260, 40}));
        field.border(*made);
        made->setPlaceholder("Phone number");
        made->setText(field.text);
        made->setSecureTextEntry(field.withRightView);
        if (field.withRightView) {
            auto eye = std::make_shared<Button>(Rect{0, 0, 28, 28});
            eye->setImage(dot(Color::fromRGB255(90, 90, 90)));
            made->setRightView(eye);
        }
        shown.push_back(made);
        y += 56;
    }
    // Typing into the last field appends to its text and makes it first responder, so its caret is
    // also in the picture the strips are read from.
    harness_.type(*shown.back(), "!");
    const auto picture = keep("checks-field-insets");
    for (const auto& field : shown) {
        // The inset strip starts 1.5 points in, past the border line, and stops 2 points short of
        // kBorderInset; 2 points off the top and bottom keep it to 36 of the 40.
        const Rect frame = field->frame();
        // Nothing but the border within the inset: no ink of the text, the caret or the placeholder.
        EXPECT_EQ(pixelsUnlike(*picture,
                               {frame.minX() + 1.5, frame.minY() + 2, TextField::kBorderInset - 2, 36},
                               Color::white()),
                  0)
            << field->placeholder();
        // A 40-point strip from 7 points in must hold more than 20 pixels of ink, so the
        // placeholder or text is drawn near the left.
        EXPECT_GT(pixelsUnlike(*picture, {frame.minX() + 7, frame.minY() + 2, 40, 36}, Color::white()), 20);
    }
    // The right view's frame is in the field's coordinates; shifting it by the field's origin lets
    // it be compared with the text rect converted out of the field.
    const Rect eye =
        shown.back()->rightView()->frame().offsetBy(shown.back()->frame().x(), shown.back()->frame().y());
    // The text must end at or before the eye's left edge.
    EXPECT_LE(shown.back()->convertRectToView(shown.back()->textRect(), nullptr).maxX(), eye.minX());
    EXPECT_TRUE(findings().empty()) << listed();
}

TEST_F(PictureCheckTest, AnAlertsBoxHidesTheBusyScreenBeneathIt) {
    // Twelve white rows on a dark purple ground make a busy screen whose ink would show through
    // any gap in the box.
    for (int row = 0; row < 12; ++row) {
        add(text({20, 40 + 40.0 * row, 280, 20}, "Watch settings, Health, About the watch", Color::white()));
    }
    screen().setBackgroundColor(Color::fromRGB255(93, 0, 96));
    auto alert = std::make_shared<AlertView>("Quorvane", "New parent asks to be associated with Lily",
                                             std::weak_ptr<AlertViewDelegate>(), "Cancel",
                                             std::vector<std::string>{"OK"});
    alert->show();
    const auto picture = keep("checks-alert-over-a-busy-screen");
    // The alert's first subview is its box; the strip read below is 10 points wide and lies 4 in
    // from the box's left, top and bottom edges.
    const Rect box = alert->subviews().front()->frame();
    // The box's margin is one flat colour: nothing of the rows beneath shows in it.
    EXPECT_EQ(pixelsUnlike(*picture, {box.minX() + 4, box.minY() + 4, 10, box.height() - 8},
                           Color::fromRGB255(247, 247, 247)),
              0);
    EXPECT_TRUE(findings().empty()) << listed();
    // A box of white at 0.97 alpha lets the rows through, and the check must then report
    // something.
    alert->subviews().front()->setBackgroundColor(Color::white(0.97));
    EXPECT_FALSE(findings().empty()) << "a see-through box shows the rows";
    alert->dismissWithClickedButtonIndex(0);
}

// A toast lies over whatever the screen shows, on purpose: what it covers is no fault, nothing shows
// through its box, and a newer toast takes the place of the one showing instead of being drawn over it.
TEST_F(PictureCheckTest, AToastCoversTheScreenOnPurposeOpaqueAndOneAtATime) {
    add(text({16, 480, 288, 40}, "Changes reach the watch when online.", Color::white()));
    // The second show replaces the first instead of stacking, so only one Toast is left among the
    // key window's subviews.
    kit::Toast::show("Saved", 3.0, 50);
    kit::Toast::show("Preferences saved", 3.0, 50);
    const auto window = Application::shared().keyWindow();
    ASSERT_TRUE(window);
    std::size_t toasts = 0;
    // Counts window subviews that are toasts; each bool adds as 0 or 1.
    for (const auto& view : window->subviews())
        toasts += dynamic_cast<const kit::Toast*>(view.get()) != nullptr;
    EXPECT_EQ(toasts, 1u) << "the newer toast alone";
    // The purple ground is set after the toasts, so anything seen through the box would show in
    // the picture.
    screen().setBackgroundColor(Color::fromRGB255(93, 0, 96));
    const auto picture = keep("checks-toast-over-a-text");
    // The last window subview, the toast, gives the box; a 4-point strip 1 in from its left and 3
    // from top and bottom must match the box's 0.25 grey.
    const Rect box = window->subviews().back()->frame();
    EXPECT_EQ(
        pixelsUnlike(*picture, {box.minX() + 1, box.minY() + 3, 4, box.height() - 6}, {0.25, 0.25, 0.25, 1}),
        0)
        << "nothing of the screen shows through the box";
    EXPECT_TRUE(findings().empty()) << listed();
}

TEST_F(PictureCheckTest, AFieldTypedIntoMustNotLieUnderTheKeyboard) {
    // At y 420 to 460 the field lies where the keyboard shows once it is tapped.
    auto field = add(std::make_shared<TextField>(Rect{30, 420, 260, 40}));
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    field->setPlaceholder("Phone number");
    harness_.tap(*field);
    ASSERT_TRUE(Keyboard::isVisible());
    EXPECT_EQ(rulesFound(), std::vector<Rule>{Rule::Covered});
    // At y 200 the field is clear of the keyboard and nothing is reported.
    field->setFrame({30, 200, 260, 40});
    EXPECT_TRUE(findings().empty()) << listed();
    field->resignFirstResponder();
}

TEST_F(PictureCheckTest, AnExemptionAllowsOneRuleForOneSubjectOrForWhatOneViewShows) {
    add(text({20, 100, 280, 20}, "Resend in 60 s", Color::fromRGB255(150, 150, 150)));
    add(text({250, 140, 200, 20}, "Arrived at school"));
    auto bar = add(panel({0, 200, 320, 44}, Color::fromRGB255(117, 199, 67)));
    bar->addSubview(text({20, 12, 280, 20}, "School guardian", Color::white()));
    // With no subject text and a view, the exemption lifts contrast for what that view shows: the
    // bar's white title.
    const Exemption designed{Rule::Contrast, "", "the bar's colours are the design's", bar.get()};
    // Exempting the grey text by its words and the bar by its view leaves only the off-screen
    // text.
    EXPECT_EQ(rulesFound({{Rule::Contrast, "Resend in 60 s", "greyed while it counts down"}, designed}),
              std::vector<Rule>{Rule::Outside});
    // An Outside exemption for the grey text neither matches its Contrast finding nor reaches the
    // other text's Outside, so two findings remain.
    EXPECT_EQ(rulesFound({{Rule::Outside, "Resend in 60 s", "not the rule it breaks"}, designed}).size(), 2u);
    // Without the bar's exemption, its title is reported beside the off-screen text.
    EXPECT_EQ(rulesFound({{Rule::Contrast, "Resend in 60 s", "greyed while it counts down"}}).size(), 2u)
        << "the bar's title without its exemption";
}

// The design's one exemption: what a navigation bar tinted in its fixed colour shows, and nothing else.
TEST_F(PictureCheckTest, AnExemptionForABarTintAllowsWhatThatBarShowsOnly) {
    const Color green = Color::fromRGB255(117, 199, 67);
    auto bar = add(std::make_shared<NavigationBar>());
    bar->setFrame({0, 20, 320, NavigationBar::kHeight});
    bar->setTranslucent(false);
    bar->setBarTintColor(green);
    bar->addSubview(text({100, 12, 120, 20}, "Health", Color::white()));
    add(text({20, 200, 280, 20}, "Green on white", green));
    // No view but a tint colour: contrast is lifted for what a bar of that tint shows.
    const Exemption design{Rule::Contrast, "", "the bar's colours are the design's", nullptr, green};
    // The green text on white is not on the bar, so it is still reported.
    EXPECT_EQ(rulesFound({design}), std::vector<Rule>{Rule::Contrast})
        << "green text off the bar" << listed({design});
    // The last value is a floor; the reason string puts white on this green at 2.1, below 2.5, so
    // the title is reported again.
    const Exemption floored{Rule::Contrast, "", "white on the green measures 2.1:1", nullptr, green, 2.5};
    EXPECT_EQ(rulesFound({floored}).size(), 2u) << "the bar's white title stands out less than it allows";
    // A bar of another tint no longer matches the exemption.
    bar->setBarTintColor(Color::fromRGB255(120, 200, 200));
    EXPECT_EQ(rulesFound({design}).size(), 2u) << "a bar of another tint";
}

TEST_F(PictureCheckTest, TextsBehindAnAlertsDimmingAreLeftOut) {
    // A grey text and a second text over it would break contrast and overlap if the alert did not
    // hide them.
    add(text({20, 100, 280, 20}, "Beneath the alert", Color::fromRGB255(120, 120, 120)));
    add(text({20, 104, 280, 20}, "over another beneath it"));
    auto alert = std::make_shared<AlertView>("Unbind the watch?", "", std::weak_ptr<AlertViewDelegate>(),
                                             "Cancel", std::vector<std::string>{"OK"});
    alert->show();
    // While the alert's dimming is shown, the texts beneath it are left out of the check.
    EXPECT_TRUE(findings().empty()) << listed();
    alert->dismissWithClickedButtonIndex(0);
    // Once the alert is dismissed, the texts are checked again and reported.
    EXPECT_FALSE(findings().empty());
}

} // namespace
} // namespace ui::render::testing
