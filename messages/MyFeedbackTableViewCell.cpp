/*
 * Measures and lays out one feedback row as two blocks, each a time line with the text under it.
 * heightFor and layoutSubviews use the same constants and the same textRoom measure, so the labels
 * fit in the height the table was given for the row. textRoom measures a text at the label width
 * but never returns less than 76 points. With two short texts the height is 8 + 2 × (18 + 2) + 76
 * + 8 + 76 + 10 = 218.
 */
#include "messages/MyFeedbackTableViewCell.h"

#include "platform/ui/Label.h"

#include <algorithm>

namespace {

constexpr double kSide = 15;
constexpr double kTop = 8;
constexpr double kTimeHeight = 18;
constexpr double kBelowTime = 2;
constexpr double kBetween = 8;
constexpr double kBottom = 10;
constexpr double kLeastTextRoom = 76;
constexpr double kTextFont = 14;

// A text measured shorter than the floor still gets 76 points, so every row has at least that much
// room for each text.
double textRoom(const std::string& text, double width) {
    return std::max(kLeastTextRoom, ui::Font::systemFont(kTextFont).sizeOfText(text, width, 0).height);
}

} // namespace

MyFeedbackTableViewCell::MyFeedbackTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      problemLabel_(std::make_shared<ui::Label>()), problemTimeLabel_(std::make_shared<ui::Label>()),
      answerLabel_(std::make_shared<ui::Label>()), answerTimeLabel_(std::make_shared<ui::Label>()) {
    // A line count of 0 lets the texts wrap over as many lines as they need, which textRoom then
    // measures.
    for (const auto& text : {problemLabel_, answerLabel_}) {
        text->setFont(ui::Font::systemFont(kTextFont));
        text->setNumberOfLines(0);
    }
    // The answer has its own colour, which sets it apart from the question.
    answerLabel_->setTextColor(gfx::Color::fromRGB255(60, 140, 30));
    for (const auto& time : {problemTimeLabel_, answerTimeLabel_}) {
        time->setFont(ui::Font::systemFont(12));
        time->setTextColor(gfx::Color::gray());
    }
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    for (const auto& label : {problemLabel_, problemTimeLabel_, answerLabel_, answerTimeLabel_})
        contentView()->addSubview(label);
}

// The width is the table's width less 15 points on each side, the same inset layoutSubviews uses
// inside the content view.
double MyFeedbackTableViewCell::heightFor(const std::string& question, const std::string& answer,
                                          double tableWidth) {
    const double width = tableWidth - 2 * kSide;
    return kTop + 2 * (kTimeHeight + kBelowTime) + textRoom(question, width) + kBetween +
           textRoom(answer, width) + kBottom;
}

void MyFeedbackTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width() - 2 * kSide;
    // Walks down the cell: the time at y, the text 20 points lower, then the next block 8 points
    // below that text. For short texts the question sits at 28, the answer's time at 112 and the
    // answer at 132.
    double y = kTop;
    for (const auto& [time, text] :
         {std::pair{problemTimeLabel_, problemLabel_}, std::pair{answerTimeLabel_, answerLabel_}}) {
        time->setFrame({kSide, y, width, kTimeHeight});
        y += kTimeHeight + kBelowTime;
        const double room = textRoom(text->text(), width);
        text->setFrame({kSide, y, width, room});
        y += room + kBetween;
    }
}
