#pragma once

#include "widgets/TitleValueTableViewCell.h"

// A row of the child's profile: its title, and the value on the right.
class BabyLineTableViewCell : public TitleValueTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "babyLine";

    BabyLineTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TitleValueTableViewCell(style, reuseIdentifier, {.titleWidth = 110}) {}
};
