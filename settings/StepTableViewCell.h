#pragma once

#include "widgets/ScreenNavigationBar.h"
#include "widgets/TitleValueTableViewCell.h"

// A row of the step and heart-rate screens: a title and its value.
class StepTableViewCell : public TitleValueTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "cell1";

    explicit StepTableViewCell(const std::string& reuseIdentifier = kReuseIdentifier)
        : TitleValueTableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier,
                                  {.titleFontSize = 16,
                                   .valueFontSize = 16,
                                   .valueColor = ScreenNavigationBar::actionColor(),
                                   .titleWidth = std::nullopt}) {}
};
