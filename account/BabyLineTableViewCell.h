#pragma once

#include "widgets/TitleValueTableViewCell.h"

// A row of the child's profile: its title, and the value on the right (the school's and the home's
// addresses among them, which can be long).
class BabyLineTableViewCell : public TitleValueTableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "babyLine";

    BabyLineTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : TitleValueTableViewCell(style, reuseIdentifier, {.titleWidth = 110, .longValues = true}) {}
};
