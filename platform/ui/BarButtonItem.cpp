/*
 * Bar items get their titles and styles from the constructors and build their button only when
 * view() is first asked. Every setter stores its value and then calls refreshButton(), which
 * copies title, image, enabled state, tint, font and size onto the button if it exists yet. A tap
 * on the button reaches sendActions() through a weak link back to the item.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/core/Localization.h"
#include "platform/ui/Button.h"

namespace ui {

namespace {
// A bar's buttons are as wide as their title or picture and a little more: the bar spaces them.
constexpr double kTitlePadding = 4;

// Localized titles for the system items; Add shows a plain "+", and the two spaces have no title.
std::string systemTitle(BarButtonSystemItem item) {
    switch (item) {
    case BarButtonSystemItem::Done:
        return core::localized("ui_done");
    case BarButtonSystemItem::Cancel:
        return core::localized("ui_cancel");
    case BarButtonSystemItem::Edit:
        return core::localized("ui_edit");
    case BarButtonSystemItem::Save:
        return core::localized("ui_save");
    case BarButtonSystemItem::Add:
        return "+";
    case BarButtonSystemItem::FlexibleSpace:
    case BarButtonSystemItem::FixedSpace:
        return "";
    }
    return "";
}
} // namespace

BarButtonItem::BarButtonItem(BarButtonSystemItem system) : system_(system), title_(systemTitle(system)) {
    // A Done system item is also drawn in the Done style, so refreshButton() gives it the bold
    // font.
    if (system == BarButtonSystemItem::Done) {
        style_ = BarButtonItemStyle::Done;
    }
}

BarButtonItem::BarButtonItem(std::string title, BarButtonItemStyle style)
    : title_(std::move(title)), style_(style) {}

BarButtonItem::BarButtonItem(ImagePtr image, BarButtonItemStyle style)
    : image_(std::move(image)), style_(style) {}

BarButtonItem::BarButtonItem(std::shared_ptr<View> customView) : customView_(std::move(customView)) {}

BarButtonItem::~BarButtonItem() = default;

bool BarButtonItem::isSpace() const {
    return system_ == BarButtonSystemItem::FlexibleSpace || system_ == BarButtonSystemItem::FixedSpace;
}

void BarButtonItem::setTitle(std::string title) {
    title_ = std::move(title);
    refreshButton();
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    refreshButton();
}

void BarButtonItem::setTintColor(Color color) {
    tint_ = color;
    refreshButton();
}

void BarButtonItem::sendActions() {
    if (!enabled_) {
        return;
    }
    // Needs the item to be owned by a shared_ptr; the extra reference keeps it alive if an action
    // drops its last owner.
    const auto keep = shared_from_this();
    // Iterates a copy, so an action that adds another action does not disturb the loop.
    const std::vector<Action> actions = actions_;
    for (const Action& action : actions) {
        action(*this);
    }
}

std::shared_ptr<View> BarButtonItem::view() {
    if (customView_) {
        return customView_;
    }
    if (isSpace()) {
        return nullptr;
    }
    if (!button_) {
        button_ = std::make_shared<Button>(ButtonType::System);
        // The button's action holds the item only weakly, because the item holds the button and a
        // strong capture would keep both alive.
        std::weak_ptr<BarButtonItem> weak = weak_from_this();
        button_->addAction(ControlEventTouchUpInside, [weak](Control&) {
            if (auto item = weak.lock()) {
                item->sendActions();
            }
        });
        // The first refresh of a new button, since the setters skipped refreshing while there was
        // no button.
        refreshButton();
    }
    return button_;
}

double BarButtonItem::fittedWidth() const {
    // Only refreshButton() calls this, after it has checked that button_ exists; the font measured
    // is the button's title font.
    const double title =
        title_.empty() ? 0 : button_->titleLabel()->font().sizeOfText(title_).width + kTitlePadding;
    return title + (image_ ? image_->size().width : 0);
}

void BarButtonItem::refreshButton() {
    if (!button_) {
        return;
    }
    button_->setTitle(title_);
    button_->setImage(image_);
    button_->setEnabled(enabled_);
    if (tint_) {
        button_->setTitleColor(*tint_);
    }
    button_->titleLabel()->setFont(style_ == BarButtonItemStyle::Done ? Font::boldSystemFont(17)
                                                                      : Font::systemFont(17));
    // An explicit width wins; otherwise the fitted width with a floor of 30, e.g. a title
    // measuring 50 gives 54, and an item with no title or image gets 30. The height is always 30.
    button_->setFrame({button_->frame().origin, {width_ > 0 ? width_ : std::max(fittedWidth(), 30.0), 30}});
}

} // namespace ui
