#include "messages/MyFeedbackTableViewCell.h"

#include "platform/ui/Label.h"

MyFeedbackTableViewCell::MyFeedbackTableViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier),
      problemLabel_(std::make_shared<ui::Label>()), problemTimeLabel_(std::make_shared<ui::Label>()),
      answerLabel_(std::make_shared<ui::Label>()), answerTimeLabel_(std::make_shared<ui::Label>()) {
    for (const auto& text : {problemLabel_, answerLabel_}) {
        text->setFont(ui::Font::systemFont(14));
        text->setNumberOfLines(0);
    }
    answerLabel_->setTextColor(gfx::Color::fromRGB255(60, 140, 30));
    for (const auto& time : {problemTimeLabel_, answerTimeLabel_}) {
        time->setFont(ui::Font::systemFont(12));
        time->setTextColor(gfx::Color::gray());
    }
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    for (const auto& label : {problemLabel_, problemTimeLabel_, answerLabel_, answerTimeLabel_})
        contentView()->addSubview(label);
}

void MyFeedbackTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double width = contentView()->bounds().width() - 30;
    problemTimeLabel_->setFrame({15, 8, width, 18});
    problemLabel_->setFrame({15, 28, width, 76});
    answerTimeLabel_->setFrame({15, 112, width, 18});
    answerLabel_->setFrame({15, 132, width, 76});
}
