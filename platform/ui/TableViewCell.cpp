/*
 * Builds and lays out one table row: a white cell holding a content view, into which the text
 * label, detail label and image view are created and added only when their getters are first
 * called. Creating a piece, changing the accessory or background, or entering and leaving editing
 * calls setNeedsLayout, so layoutSubviews places everything from current state. It puts the
 * background view over the whole bounds and takes accessory space from the right edge. It then
 * places the image, and the labels either stacked for Subtitle or sharing one full-height frame.
 * Selection only stores its flag.
 */
#include "platform/ui/TableViewCell.h"

namespace ui {

namespace {
// Used as the left inset, the gap after the image, the right inset of the labels and the gap
// before an accessory view.
constexpr double kMargin = 15;
// detailTextLabel returns this empty pointer by reference for the Default style, so it has to
// outlive the call.
const std::shared_ptr<Label> kNoLabel;
} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect{0, 0, 320, 44}), style_(style), reuseIdentifier_(std::move(reuseIdentifier)),
      contentView_(std::make_shared<View>(Rect{0, 0, 320, 44})) {
    setBackgroundColor(Color::white());
    contentView_->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(contentView_);
}

const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        // Subtitle pairs a 16-point title with a 12-point detail; every other style uses 17 for
        // both.
        textLabel_->setFont(Font::systemFont(style_ == TableViewCellStyle::Subtitle ? 16 : 17));
        contentView_->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

const std::shared_ptr<Label>& TableViewCell::detailTextLabel() {
    // The Default style never gets a detail label, so callers must check the result for null.
    if (style_ == TableViewCellStyle::Default) {
        return kNoLabel;
    }
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        detailTextLabel_->setFont(Font::systemFont(style_ == TableViewCellStyle::Subtitle ? 12 : 17));
        detailTextLabel_->setTextColor(kSecondaryText);
        // Outside Subtitle both labels get the same full-width frame, so right alignment is what
        // puts a Value1 detail at the far end of the title's line.
        if (style_ == TableViewCellStyle::Value1) {
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        }
        contentView_->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        contentView_->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type) {
    accessoryType_ = type;
    setNeedsLayout();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view) {
    // The old view leaves the cell first, so replacing it or passing null leaves no stale subview.
    if (accessoryView_) {
        accessoryView_->removeFromSuperview();
    }
    accessoryView_ = std::move(view);
    if (accessoryView_) {
        addSubview(accessoryView_);
    }
    setNeedsLayout();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) {
        backgroundView_->removeFromSuperview();
    }
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // Index 0 keeps the background behind the content view and any accessory view.
        insertSubviewAt(backgroundView_, 0);
    }
    setNeedsLayout();
}

void TableViewCell::setSelected(bool selected, bool) {
    selected_ = selected;
}

void TableViewCell::setEditing(bool editing, bool) {
    editing_ = editing;
    setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
    const Rect area = bounds();
    if (backgroundView_) {
        backgroundView_->setFrame(area);
    }
    // Width taken from the right edge; the content view shrinks by it.
    double accessory = 0;
    if (accessoryView_) {
        const Size size = accessoryView_->frame().size;
        // For example, a 24-wide accessory view in a 320 by 44 cell gives accessory 39, places the
        // view at x 281, and makes the content view 281 wide.
        accessory = size.width + kMargin;
        accessoryView_->setFrame(
            {area.width() - accessory, (area.height() - size.height) / 2, size.width, size.height});
    } else if (accessoryType_ != TableViewCellAccessoryType::None) {
        accessory = kAccessoryWidth;
    }
    contentView_->setFrame({0, 0, area.width() - accessory, area.height()});
    const Rect content = contentView_->bounds();
    double x = kMargin;
    // An image view with no image gets no frame and does not push the labels right.
    if (imageView_ && imageView_->image()) {
        const Size size = imageView_->image()->size();
        imageView_->setFrame({kMargin, (content.height() - size.height) / 2, size.width, size.height});
        x += size.width + kMargin;
    }
    // For example, content 320 wide with a 29-wide image gives x 59 and width 246; a narrow cell
    // clamps the width to 0.
    const double width = std::max(0.0, content.width() - x - kMargin);
    // Title 20 high ends at the vertical middle and detail 16 high starts there; on 44-point
    // content the title sits at y 2 and the detail at y 22.
    if (style_ == TableViewCellStyle::Subtitle && detailTextLabel_) {
        if (textLabel_) {
            textLabel_->setFrame({x, content.height() / 2 - 20, width, 20});
        }
        detailTextLabel_->setFrame({x, content.height() / 2, width, 16});
    } else {
        if (textLabel_) {
            textLabel_->setFrame({x, 0, width, content.height()});
        }
        if (detailTextLabel_) {
            detailTextLabel_->setFrame({x, 0, width, content.height()});
        }
    }
}

} // namespace ui
