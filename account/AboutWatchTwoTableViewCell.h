#pragma once

#include "widgets/TitleValueTableViewCell.h"

// A row of the watch information: a title on the left and its value on the right.
class AboutWatchTwoTableViewCell : public TitleValueTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "aboutWatchTwo";

    explicit AboutWatchTwoTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier)
        : TitleValueTableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier,
                                  {.titleFontSize = 14, .valueFontSize = 13, .titleWidth = 110}) {}
};
