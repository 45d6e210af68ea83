/*
 * Drives the feedback screens through the test harness and a simulated service. Each test opens
 * the form from the root container, types, pastes or taps, then waits for the named service action
 * and for its effect on the view, the toasts or the navigation stack. Replies are steered per
 * action with setResultText and setFaults, and answers are seeded into the simulator store before
 * the list is opened. The tests cover the 400-unit text limit, sending and its outcomes, the
 * newest-first list with deletes and transport errors, row heights for long questions, and the
 * route from the problem page.
 */
#include "account/LoginViewController.h"
#include "messages/FeedbackViewController.h"
#include "messages/MyFeedbackTableViewCell.h"
#include "messages/MyFeedbackViewController.h"
#include "messages/ProblemFeedbackViewController.h"
#include "messages/tests/MessagesTest.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/render/TextLayout.h"
#include "simulator/FaultMode.h"
#include "simulator/actions/FeedbackAnswers.h"

namespace {

// Shared helpers that open the feedback form and its list the way a user would reach them.
class FeedbackTest : public MessagesTest {
protected:
    std::shared_ptr<FeedbackViewController> openForm() {
        // Opens the screen bound to "showProblem" and expects it to be the feedback form; null
        // when it is another screen.
        auto form = std::dynamic_pointer_cast<FeedbackViewController>(openFromRootContainer("showProblem"));
        EXPECT_NE(form, nullptr);
        return form;
    }
    // Returns only after the list has sent a new GetFeedback request, judged by the request count
    // rising above the count taken before the tap.
    std::shared_ptr<MyFeedbackViewController> openList(FeedbackViewController& form) {
        const std::size_t asked = countOf("GetFeedback");
        harness.tap(FeedbackViewController::kMyFeedbackTitle);
        harness.settle();
        auto list = std::dynamic_pointer_cast<MyFeedbackViewController>(navigation->topViewController());
        EXPECT_NE(list, nullptr);
        EXPECT_TRUE(waitFor([&] { return countOf("GetFeedback") > asked; }));
        (void)form;
        return list;
    }
};

TEST_F(FeedbackTest, TheTextStopsAtFourHundredUnitsAndNeverSplitsACharacter) {
    const auto form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), core::localized("problem_feedback"));
    struct Case {
        const char* name;
        std::string before;
        ui::TextRange selection;
        std::string pasted; // typed character by character when `typed`
        bool typed;
        std::string after;
    };
    // The cases show the limit counting UTF-16 units: a paste is cut to the room left, and a
    // character needing two units is dropped whole when only one unit remains.
    const std::string a380(380, 'a'), a399(399, 'a'), a400(400, 'a');
    const std::vector<Case> cases{
        {"the 401st character", a400, {400, 0}, "b", true, a400},
        {"50 pasted into 380", a380, {380, 0}, std::string(50, 'b'), false, a380 + std::string(20, 'b')},
        {"a range replaced", a400, {10, 10}, std::string(15, 'c'), false,
         std::string(10, 'a') + std::string(10, 'c') + std::string(380, 'a')},
        {"an emoji at the edge", a399, {399, 0}, "😀", false, a399},
        {"a letter and an emoji at the edge", std::string(398, 'a'), {398, 0}, "b😀", false, std::string(398, 'a') + "b"},
        {"within the limit", "", {0, 0}, "😀 ok", false, "😀 ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        form->textView()->setText(c.before);
        // Runs the change handler on the new starting text so the form's state matches it before
        // the edit is made.
        form->textViewDidChange(*form->textView());
        form->textView()->setSelectedRange(c.selection);
        if (c.typed)
            harness.type(*form->textView(), c.pasted);
        else
            harness.paste(*form->textView(), c.pasted);
        EXPECT_EQ(form->textView()->text(), c.after);
        EXPECT_LE(core::utf16Length(form->textView()->text()), FeedbackViewController::kMaxLength);
        // The placeholder label is empty while there is text and returns once the text view is
        // empty again.
        EXPECT_EQ(form->label()->text(), "");
    }
    form->textView()->setText("x");
    form->textView()->deleteBackward();
    EXPECT_EQ(form->label()->text(), FeedbackViewController::kPlaceholder);
}

TEST_F(FeedbackTest, SendingEmptiesTheFormOnSuccessAndShowsTheServicesMessage) {
    const auto form = openForm();
    ASSERT_NE(form, nullptr);
    savePicture("feedback_form");
    // An empty form is sent as it stands; the service refuses it and the toast says why.
    const std::size_t toasts = harness.toasts().size();
    // An empty form is still posted with an empty content parameter; the refusal comes from the
    // service's reply.
    ASSERT_TRUE(waitForAction("Feedback", [&] { harness.tap(*form->sendButton()); }));
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > toasts; }));
    EXPECT_EQ(lastParameters("Feedback"), (std::vector<std::pair<std::string, std::string>>{{"loginId", "1001"},
                                                                                            {"content", ""}}));
    EXPECT_EQ(harness.lastToast(), core::localized("feedback_empty"));

    harness.type(*form->textView(), "The map is slow");
    ASSERT_TRUE(waitForAction("Feedback", [&] { harness.tap(*form->sendButton()); }));
    // Success is seen by the text view being cleared, which also brings the placeholder back.
    ASSERT_TRUE(waitFor([&] { return form->textView()->text().empty(); }));
    EXPECT_EQ(form->label()->text(), FeedbackViewController::kPlaceholder);
    EXPECT_EQ(harness.lastToast(), core::localized("feedback_success"));

    // Code 0 returns to sign-in with the reply's Message only.
    service.setResultText("Feedback", std::string(R"({"Code":0,"Message":"session_gone"})"));
    harness.type(*form->textView(), "again");
    const std::size_t before = harness.toasts().size();
    ASSERT_TRUE(waitForAction("Feedback", [&] { harness.tap(*form->sendButton()); }));
    // A Code 0 reply leaves one controller on the stack, the sign-in screen, and shows only the
    // reply's Message as a toast while the typed text stays.
    ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 1; }));
    EXPECT_NE(dynamic_cast<LoginViewController*>(navigation->topViewController().get()), nullptr);
    const auto shown = harness.toasts();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + static_cast<std::ptrdiff_t>(before), shown.end()),
              std::vector<std::string>{"session_gone"});
    EXPECT_EQ(form->textView()->text(), "again");
}

TEST_F(FeedbackTest, TheListShowsTheNewestFirstAndDeletesOnTheServicesWord) {
    const auto form = openForm();
    ASSERT_NE(form, nullptr);
    auto empty = openList(*form);
    ASSERT_NE(empty, nullptr);
    // With no entries the list shows this toast and has no rows.
    ASSERT_TRUE(waitFor([&] { return !harness.toasts().empty() && harness.lastToast() == "暂无数据"; }));
    EXPECT_EQ(empty->tableView()->numberOfRowsInSection(0), 0);
    // Back to the form without animation so the next sends go through the same form.
    navigation->popViewController(false);
    harness.settle();

    for (const char* text : {"first", "second", "third"}) {
        form->textView()->setText(text);
        ASSERT_TRUE(waitForAction("Feedback", [&] { harness.tap(*form->sendButton()); }));
        ASSERT_TRUE(waitFor([&] { return form->textView()->text().empty(); }));
    }
    // Seeds answers for the login 1001 into the store so the list entries carry answer text.
    service.withStore([](simulator::SimulatorStore& store) { simulator::answerFeedback(store, "1001"); });
    const auto list = openList(*form);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return list->conArray().size() == 3; }));
    harness.settle();
    auto cells = harness.findAll<MyFeedbackTableViewCell>();
    ASSERT_GE(cells.size(), 2u);
    // Entries are shown newest first, so the last sent text is the top row.
    EXPECT_EQ(cells[0]->problemLabel()->text(), "third");
    EXPECT_EQ(cells[1]->problemLabel()->text(), "second");
    EXPECT_FALSE(cells[0]->answerLabel()->text().empty());
    savePicture("feedback_list");

    // A refused delete keeps the row; an accepted one removes the entry the request named.
    service.setResultText("DeleteFeedback", std::string(R"({"Code":2,"Message":"delete_fail"})"));
    std::size_t toasts = harness.toasts().size();
    // A Code 2 reply shows the localized delete_fail toast and keeps all three entries.
    ASSERT_TRUE(waitForAction("DeleteFeedback", [&] { harness.swipeToDelete(*list->tableView(), {0, 0}); }));
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > toasts; }));
    EXPECT_EQ(harness.lastToast(), core::localized("delete_fail"));
    EXPECT_EQ(list->conArray().size(), 3u);
    // Clearing the override returns DeleteFeedback to the simulator's own reply, which accepts the
    // delete.
    service.setResultText("DeleteFeedback", std::nullopt);
    ASSERT_TRUE(waitForAction("DeleteFeedback", [&] { harness.swipeToDelete(*list->tableView(), {0, 0}); }));
    ASSERT_TRUE(waitFor([&] { return list->conArray().size() == 2; }));
    EXPECT_EQ(harness.lastToast(), "删除成功");
    EXPECT_EQ(list->conArray().back()["QuestionContent"], "second");

    // A request that fails in transport says so.
    simulator::FaultMode faults;
    faults.closeWithoutReply = true;
    // The service closes the GetFeedback connection without replying, so a reload must show the
    // network toast and leave the two loaded entries unchanged.
    service.setFaults("GetFeedback", faults);
    toasts = harness.toasts().size();
    ASSERT_TRUE(waitForAction("GetFeedback", [&] { list->loadData(); }));
    ASSERT_TRUE(waitFor([&] { return harness.toasts().size() > toasts; }));
    EXPECT_EQ(harness.lastToast(), core::localized("网络连接失败"));
    EXPECT_EQ(list->conArray().size(), 2u);
}

// A question of the whole 400 characters needs over 150 points: its row grows to hold it and the
// answer below it; an entry of short texts keeps the 218-point row.
TEST_F(FeedbackTest, ARowFitsItsQuestionAndAnswerAndShortOnesStay218PointsHigh) {
    // Label sizes then come from real text layout, which the row-height checks below depend on.
    ui::render::TextLayout::installAsFontMeasurer();
    const auto form = openForm();
    ASSERT_NE(form, nullptr);
    std::string question;
    // Repeats a sentence until it reaches 400 characters, then cuts it to exactly 400.
    while (question.size() < 400)
        question += "The watch lost its position near the school gate twice this week. ";
    question.resize(400);
    for (const std::string& text : {std::string("short"), question}) {
        form->textView()->setText(text);
        ASSERT_TRUE(waitForAction("Feedback", [&] { harness.tap(*form->sendButton()); }));
        ASSERT_TRUE(waitFor([&] { return form->textView()->text().empty(); }));
    }
    // The whole 400-character question is sent without being cut.
    EXPECT_EQ(lastParameters("Feedback").back(), (std::pair<std::string, std::string>{"content", question}));
    service.withStore([](simulator::SimulatorStore& store) { simulator::answerFeedback(store, "1001"); });
    const auto list = openList(*form);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(waitFor([&] { return list->conArray().size() == 2; }));
    harness.settle();

    ui::TableView& table = *list->tableView();
    // Row 1 holds "short", sent first, and keeps the fixed height; row 0 holds the long question.
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 1}).height(), MyFeedbackViewController::kRowHeight);
    const auto row = std::dynamic_pointer_cast<MyFeedbackTableViewCell>(table.cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->problemLabel()->text(), question);
    const ui::Rect asked = row->problemLabel()->frame();
    const double needed = row->problemLabel()->sizeThatFits({asked.width(), 0}).height;
    // 2 × 76 = 152 points.
    EXPECT_GT(needed, 2 * 76.0) << "twice the room a short text gets";
    EXPECT_GE(asked.height(), needed);
    // The answer time must start at or below the question's bottom, and the answer must fit within
    // the row's bounds.
    EXPECT_LE(asked.maxY(), row->answerTimeLabel()->frame().y()) << "the answer starts below the question";
    EXPECT_LE(row->answerLabel()->frame().maxY(), row->bounds().height());
    EXPECT_GT(row->bounds().height(), MyFeedbackViewController::kRowHeight);
    savePicture("feedback_long_question");
}

TEST_F(FeedbackTest, TheProblemPageLeadsToTheForm) {
    // Signs in first, then pushes the problem page straight onto the stack without animation.
    showSignIn();
    signInAsDemo();
    navigation->pushViewController(std::make_shared<ProblemFeedbackViewController>(), false);
    harness.settle();
    const auto page = std::dynamic_pointer_cast<ProblemFeedbackViewController>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    harness.tap(*page->feedbackButton());
    harness.settle();
    const auto form = std::dynamic_pointer_cast<FeedbackViewController>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    // Reached this way, the form takes the problem page's title rather than the localized one.
    EXPECT_EQ(form->title(), ProblemFeedbackViewController::kFormTitle);
}

} // namespace
