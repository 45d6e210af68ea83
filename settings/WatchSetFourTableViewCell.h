#pragma once

#include "platform/ui/TableViewCell.h"

// A remote command or a plain entry: the cell's own text label.
class WatchSetFourTableViewCell : public ui::TableViewCell {
public:
    using ui::TableViewCell::TableViewCell;
};
