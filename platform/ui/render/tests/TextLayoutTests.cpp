/*
 * Checks that text measured by TextLayout and Font agrees with itself and with what labels
 * actually draw. inkBounds scans a screenshot for pixels that differ from the background and
 * returns their bounding box in points. That box lets a drawn label be compared with its own
 * bounds, with a measured line height, or with another scale. Other tests compare layouts built
 * with different fonts, widths and line limits. One test runs cutTexts over the fixture's screen
 * and checks that it reports exactly the visible labels whose text does not fit.
 */
#include "RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/render/Screenshot.h"
#include "platform/ui/render/TextFit.h"
#include "platform/ui/render/TextLayout.h"

namespace ui::render::testing {
namespace {

// The smallest rectangle (in points) holding every pixel of the picture unlike the colour.
Rect inkBounds(const gfx::Image& image, Color background) {
    // The minimums start past the far edge and the maximums at -1, so the first inked pixel sets
    // all four. If maxX is still -1 after the scan, no pixel differed from the background.
    int minX = image.pixelWidth(), minY = image.pixelHeight(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            // Pixels within the 0.25 tolerance of the background count as background. Only clearly
            // different pixels widen the box.
            if (!near(image.pixelColor(x, y), background, 0.25)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    // A picture with no ink gives an empty Rect, which callers test with isEmpty before reading
    // its edges.
    if (maxX < 0) {
        return {};
    }
    const double s = image.scale();
    // The +1 includes the last inked pixel, and dividing by scale turns pixels into points. For
    // example, ink in columns 10 to 29 at scale 2 gives x 5 and width (30 - 10) / 2 = 10.
    return {minX / s, minY / s, (maxX + 1 - minX) / s, (maxY + 1 - minY) / s};
}

class TextLayoutTest : public RenderFixture {};

// Each sample (Latin, Simplified Chinese, Traditional Chinese, digits and angle quotes) is laid
// out in both the regular and the bold system font at 17 points.
TEST_F(TextLayoutTest, TheFontPackagesCoverLatinAndBothChineseScripts) {
    for (const char* text :
         {"Sign in with your phone number", "登录您的账号", "登錄您的帳號，妳們好", "1234567890 ‹ ›"}) {
        for (const Font& font : {Font::systemFont(17), Font::boldSystemFont(17)}) {
            const TextLayout layout(text, font, {});
            // A nonzero unknownGlyphCount would mean some character of the sample has no glyph in
            // the fonts in use.
            EXPECT_EQ(layout.unknownGlyphCount(), 0) << text;
            EXPECT_GT(layout.size().width, 0) << text;
        }
    }
}

// The layouts were sized for the phone's sans, whose advances (in thousandths of an em) Liberation
// Sans shares: a wider sans such as DejaVu's would cut their texts.
TEST_F(TextLayoutTest, LatinTextHasTheAdvanceWidthsTheLayoutsWereSizedFor) {
    struct Case {
        const char* text;
        bool bold;
        double ems;
    };
    // Each ems value is the line's advance width in ems, so at 20 points the expected width is
    // ceil(ems * 20). For example, "Cancel" gives 3.112 * 20 = 62.24, rounded up to 63, and the
    // check allows 1 point either way.
    const Case cases[] = {{"Cancel", false, 3.112}, {"Done", true, 2.5}, {"Watch settings", true, 7.075}};
    TextLayout::Options oneLine;
    // With singleLine set the text never wraps, so the measured width is the whole advance of the
    // string.
    oneLine.singleLine = true;
    for (const Case& c : cases) {
        const Font font = c.bold ? Font::boldSystemFont(20) : Font::systemFont(20);
        const TextLayout layout(c.text, font, oneLine);
        EXPECT_NEAR(layout.size().width, std::ceil(c.ems * 20), 1.0) << c.text;
    }
}

// Builds labels that fit, that fit only by wrapping into three lines, and that are cut by width,
// by a two-line limit or by a 20-point height. It also adds a hidden cut label and a button with
// an over-long title. The test expects cutTexts to return the cut visible ones in the order they
// were added.
TEST_F(TextLayoutTest, CutTextsAreTheVisibleLabelsThatDoNotShowTheirWholeText) {
    const auto label = [&](const Rect& frame, const std::string& text, int lines) {
        auto shown = add(std::make_shared<Label>(frame));
        shown->setText(text);
        shown->setFont(Font::systemFont(15));
        shown->setNumberOfLines(lines);
        return shown;
    };
    const std::string longText = "A text of many words that surely needs three lines in a box of this width";
    label({10, 30, 200, 20}, "Fits easily", 1);
    auto tooLong = label({10, 60, 60, 20}, "Far too long for sixty points", 1);
    label({10, 90, 200, 60}, longText, 3);
    auto tooFewLines = label({10, 160, 200, 60}, longText, 2);
    auto tooLow = label({10, 230, 200, 20}, longText, 0);
    auto hidden = label({10, 260, 20, 20}, "Hidden and cut", 1);
    // The hidden label is also too narrow for its text, yet it must not be reported, because
    // cutTexts is expected to skip views that are not visible.
    hidden->setHidden(true);
    auto button = add(std::make_shared<Button>(Rect{10, 290, 50, 30}));
    // For a button, the expected entry is its titleLabel rather than the button itself.
    button->setTitle("A title wider than its button");

    std::vector<const View*> cut;
    for (const CutText& text : cutTexts(screen())) {
        cut.push_back(text.view);
        // needed is the size the whole text would take, so a cut text must report a nonzero area.
        EXPECT_GT(text.needed.width * text.needed.height, 0) << text.text;
    }
    const std::vector<const View*> expected{tooLong.get(), tooFewLines.get(), tooLow.get(),
                                            button->titleLabel().get()};
    EXPECT_EQ(cut, expected);
}

TEST_F(TextLayoutTest, ALabelSizedToFitHoldsExactlyTheTextItDraws) {
    for (const char* text : {"Measured exactly", "位置 定位 历史轨迹", "歷史軌跡 Wide WWW"}) {
        auto label = std::make_shared<Label>();
        label->setText(text);
        label->setBackgroundColor(Color::white());
        label->sizeToFit();
        const Rect ink = inkBounds(*Screenshot::image(*label), Color::white());
        ASSERT_FALSE(ink.isEmpty()) << text;
        EXPECT_GE(ink.minX(), 0) << text;
        EXPECT_LE(ink.maxX(), label->bounds().width()) << text;
        // Ink that ends within 4 points of the right edge shows that sizeToFit left no wide empty
        // margin. The check above shows it did not cut the text either.
        EXPECT_GT(ink.maxX(), label->bounds().width() - 4) << text;
        EXPECT_LE(ink.maxY(), label->bounds().height()) << text;
    }
}

TEST_F(TextLayoutTest, WrappingAndLineLimitsAgreeBetweenMeasuringAndDrawing) {
    const std::string text =
        "A longer message that must wrap over several lines of the box 这是一段需要换行的文字";
    const Font font = Font::systemFont(15);
    // The width argument sets the wrap width and the last argument the line limit, where 0 means
    // no limit. With no extra arguments the text is measured as one line.
    const Size unlimited = font.sizeOfText(text, 150, 0);
    const Size two = font.sizeOfText(text, 150, 2);
    const Size one = font.sizeOfText(text);
    EXPECT_LE(unlimited.width, 150);
    // The unlimited height exceeding one and a half two-line heights proves the text needs at
    // least three lines at this width. This gives the two-line limit something to cut.
    EXPECT_GT(unlimited.height, 3 * two.height / 2);
    EXPECT_NEAR(two.height, 2 * one.height, 2);

    auto label = std::make_shared<Label>(Rect{0, 0, 150, 10});
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(2);
    label->setBackgroundColor(Color::white());
    label->sizeToFit();
    // sizeToFit may change the width, so the frame is put back to 150 points while keeping the
    // fitted height. This way drawing wraps at the same width that was measured.
    label->setFrame({0, 0, 150, label->frame().height()});
    const Rect ink = inkBounds(*Screenshot::image(*label), Color::white());
    EXPECT_LE(ink.maxX(), 150);
    EXPECT_LE(ink.maxY(), label->bounds().height());
    EXPECT_GT(ink.height(), one.height); // two lines, not one
}

TEST_F(TextLayoutTest, LayoutsKeptForReuseAreTheOnesOfTheirOwnTextFontAndOptions) {
    // Asked for in turn, as frames ask for their texts again: each answer is its own.
    const std::string text = "one two three four five six seven eight nine ten";
    TextLayout::Options narrow;
    narrow.width = 60;
    TextLayout::Options wide;
    wide.width = 600;
    TextLayout::Options twoLines = narrow;
    twoLines.maxLines = 2;
    TextLayout::Options singleLine = narrow;
    singleLine.singleLine = true;
    const Font small = Font::systemFont(12);
    // Running the same requests twice makes the second round able to get layouts kept from the
    // first. Each must still match its own text, font and options.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int narrowLines = TextLayout(text, small, narrow).lineCount();
        EXPECT_GT(narrowLines, 2);
        EXPECT_EQ(TextLayout(text, small, wide).lineCount(), 1);
        EXPECT_EQ(TextLayout(text, small, twoLines).lineCount(), 2);
        EXPECT_EQ(TextLayout(text, small, singleLine).lineCount(), 1);
        EXPECT_GT(TextLayout(text, Font::systemFont(24), narrow).lineCount(), narrowLines);
        // A narrow small layout and a wide bold one of the same text must differ in width, so a
        // kept layout is never reused across fonts or options.
        EXPECT_LT(TextLayout(text, small, narrow).size().width,
                  TextLayout(text, Font::boldSystemFont(12), wide).size().width);
        EXPECT_GT(TextLayout(text + " eleven", small, wide).size().width,
                  TextLayout(text, small, wide).size().width);
    }
}

TEST_F(TextLayoutTest, ALongSingleLineIsCutAtTheLabelsEdge) {
    auto label = std::make_shared<Label>(Rect{0, 0, 120, 24});
    label->setText("This text is far too long for a label of this width");
    label->setBackgroundColor(Color::white());
    const Rect ink = inkBounds(*Screenshot::image(*label), Color::white());
    EXPECT_LE(ink.maxX(), 120);
    // The ink stays inside the 120-point label and reaches past 100 points, so the long line is
    // drawn up to the edge and cut there rather than dropped.
    EXPECT_GT(ink.maxX(), 100);
}

TEST_F(TextLayoutTest, TextMeasuresAndDrawsTheSameAtEveryScale) {
    auto label = std::make_shared<Label>();
    label->setText("Scale independent 比例");
    label->setBackgroundColor(Color::white());
    label->sizeToFit();
    ScreenshotOptions single;
    single.scale = 1;
    ScreenshotOptions triple;
    triple.scale = 3;
    const Rect small = inkBounds(*Screenshot::image(*label, single), Color::white());
    // inkBounds divides by each picture's scale, so both boxes are in points. Their left and right
    // edges must agree within 1 point.
    const Rect large = inkBounds(*Screenshot::image(*label, triple), Color::white());
    EXPECT_NEAR(small.maxX(), large.maxX(), 1.0);
    EXPECT_NEAR(small.minX(), large.minX(), 1.0);
}

} // namespace
} // namespace ui::render::testing
