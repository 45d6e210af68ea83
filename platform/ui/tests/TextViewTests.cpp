/*
 * Tests the text view's edit cycle through a delegate that may refuse each proposed edit. The
 * delegate records every offered text, every range and the text after each accepted change.
 * Typing, pasting, deleting and selection changes are driven through the harness or the view
 * itself, with ranges checked in UTF-16 units around multi-unit characters.
 */
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/Harness.h"

#include <gtest/gtest.h>

namespace {

// Refuses edits that would pass the limit and records what it was offered.
class LimitingDelegate : public ui::TextViewDelegate {
public:
    explicit LimitingDelegate(std::size_t bytes) : limit(bytes) {}
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView& view, ui::TextRange range,
                                                        const std::string& text) override {
        offered.push_back(text);
        ranges.push_back(range);
        // Allows the edit while the size after it (the current size, less the replaced length,
        // plus the new text) stays within the limit. With a limit of 5, "ab中" (5 bytes in UTF-8)
        // plus "c" gives 6 and is refused.
        return view.text().size() - range.length + text.size() <= limit;
    }
    void textViewDidChange(ui::TextView& view) override { changes.push_back(view.text()); }
    std::size_t limit;
    std::vector<std::string> offered;
    std::vector<ui::TextRange> ranges;
    std::vector<std::string> changes;
};

class TextViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::make_shared<ui::ViewController>();
        harness.show(screen);
        textView = std::make_shared<ui::TextView>(ui::Rect{10, 80, 300, 200});
        screen->view()->addSubview(textView);
        textView->setDelegate(delegate);
        // Lets the work queued by showing the screen and adding the view finish before a test
        // starts.
        harness.runPending();
    }
    ui::testing::Harness harness;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ui::TextView> textView;
    std::shared_ptr<LimitingDelegate> delegate = std::make_shared<LimitingDelegate>(5);
};

TEST_F(TextViewTest, TypingOffersEachCharacterAndTheDelegateMayRefuse) {
    harness.type(*textView, "ab中");
    EXPECT_TRUE(textView->isFirstResponder());
    EXPECT_EQ(textView->text(), "ab中"); // 5 bytes
    EXPECT_EQ(delegate->offered, (std::vector<std::string>{"a", "b", "中"}));
    // "中" is offered at location 2, after the two single-unit letters.
    EXPECT_EQ(delegate->ranges[2].location, 2u);
    harness.type(*textView, "c");
    EXPECT_EQ(textView->text(), "ab中");
    EXPECT_EQ(delegate->changes.size(), 3u);
    EXPECT_NE(harness.findText("ab中"), nullptr);
}

TEST_F(TextViewTest, PastesAndSelectionReplacementsAreOneEdit) {
    delegate->limit = 100;
    harness.paste(*textView, "hello world");
    EXPECT_EQ(delegate->offered, (std::vector<std::string>{"hello world"}));
    textView->setSelectedRange({6, 5});
    // With "world" selected at 6 for a length of 5, the paste is offered as one replacement of
    // that range, and the caret ends after "there", at 11.
    harness.paste(*textView, "there");
    EXPECT_EQ(textView->text(), "hello there");
    EXPECT_EQ(delegate->ranges.back().location, 6u);
    EXPECT_EQ(delegate->ranges.back().length, 5u);
    EXPECT_EQ(textView->selectedRange().location, 11u);
    textView->deleteBackward();
    EXPECT_EQ(textView->text(), "hello ther");
}

TEST_F(TextViewTest, SelectionsAndDeletionsNeverSplitASurrogatePair) {
    delegate->limit = 100;
    textView->setText("a😀b"); // UTF-16: a, two units, b
    EXPECT_TRUE(delegate->changes.empty());
    // Location 2 falls inside the emoji's two units (1 and 2), so the selection widens to cover
    // the whole pair: location 1, length 2.
    textView->setSelectedRange({2, 1});
    EXPECT_EQ(textView->selectedRange().location, 1u);
    EXPECT_EQ(textView->selectedRange().length, 2u);
    textView->setSelectedRange({3, 0});
    harness.tap(*textView);
    textView->deleteBackward();
    EXPECT_EQ(textView->text(), "ab");
    EXPECT_EQ(delegate->ranges.back().length, 2u);
    // A range past the end of "ab" is clamped to an empty selection at its end, 2.
    textView->setSelectedRange({40, 9});
    EXPECT_EQ(textView->selectedRange().location, 2u);
    EXPECT_EQ(textView->selectedRange().length, 0u);
}

} // namespace
