#pragma once

#include "platform/ui/TableViewCell.h"

namespace ui {
class Label;
}

// One feedback entry: the question and when it was sent, the operators' answer and when it was given,
// one below the other, each text as long as it is.
class MyFeedbackTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "APPSetTab";

    explicit MyFeedbackTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier);

    // The row's height for an entry at the table's width: each text gets the room it needs, 76
    // points at least, so that a row of short texts is 218 points high.
    static double heightFor(const std::string& question, const std::string& answer, double tableWidth);

    const std::shared_ptr<ui::Label>& problemLabel() const { return problemLabel_; }
    const std::shared_ptr<ui::Label>& problemTimeLabel() const { return problemTimeLabel_; }
    const std::shared_ptr<ui::Label>& answerLabel() const { return answerLabel_; }
    const std::shared_ptr<ui::Label>& answerTimeLabel() const { return answerTimeLabel_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ui::Label> problemLabel_, problemTimeLabel_, answerLabel_, answerTimeLabel_;
};
