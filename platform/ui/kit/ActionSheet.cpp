/*
 * Builds a modal sheet of buttons over a dimmed backdrop and keeps a list of the sheets shown.
 * showInView lays the sheet over the window (or over the bare view), records it in the list and
 * plants a hidden OpenerMark in the opener; the mark cancels the sheet when it leaves the window.
 * A tap on a choice or on cancel goes through close, which removes the mark, the sheet and its
 * list entry before the delegate hears of it. The mark holds a plain pointer to its sheet, so each
 * path that drops the mark first calls forget.
 */
#include "platform/ui/kit/ActionSheet.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainThread.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <utility>

namespace ui::kit {

namespace {
constexpr double kTitleHeight = 40;
constexpr double kGap = 6;

// The entries are weak, so the list never keeps a sheet alive; entries of sheets already gone are
// pruned in close and skipped in visibleSheets.
std::vector<std::weak_ptr<ActionSheet>>& sheets() {
    static std::vector<std::weak_ptr<ActionSheet>> shown;
    return shown;
}
} // namespace

// An empty view inside the view a sheet was shown from: its leaving the window, with that view or
// with one of its superviews, cancels the sheet.
class ActionSheet::OpenerMark : public View {
public:
    explicit OpenerMark(ActionSheet& sheet) : sheet_(&sheet), inWindow_(false) {
        setHidden(true);
        setUserInteractionEnabled(false);
    }
    void forget() { sheet_ = nullptr; }

protected:
    void didMoveToWindow() override {
        const bool inWindow = window() != nullptr;
        // True only on a move from a window to none; the first move into a window just records it.
        const bool left = std::exchange(inWindow_, inWindow) && !inWindow;
        if (left && sheet_)
            sheet_->cancel();
    }

private:
    ActionSheet* sheet_; // the sheet forgets the mark before it goes
    bool inWindow_;
};

ActionSheet::ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle,
                         std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), delegate_(std::move(delegate)), cancelTitle_(std::move(cancelButtonTitle)),
      panel_(std::make_shared<View>()), titleLabel_(std::make_shared<Label>()) {
    setBackgroundColor(Color::black(0.4));
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    panel_->setBackgroundColor(Color::fromRGB255(239, 239, 244));
    titleLabel_->setText(title_);
    titleLabel_->setFont(Font::systemFont(13));
    titleLabel_->setTextColor(kSecondaryText);
    titleLabel_->setTextAlignment(TextAlignment::Center);
    panel_->addSubview(titleLabel_);
    if (destructiveButtonTitle) {
        hasDestructive_ = true;
        choices_.push_back(std::move(*destructiveButtonTitle));
    }
    for (auto& other : otherButtonTitles) {
        choices_.push_back(std::move(other));
    }
    for (int i = 0; i < numberOfChoices(); ++i) {
        auto button = std::make_shared<Button>(ButtonType::System);
        button->setTitle(choices_[i]);
        button->setBackgroundColor(Color::white());
        // The destructive title was pushed first, so it alone is index 0 and is drawn in the
        // destructive tint.
        if (i == 0 && hasDestructive_) {
            button->setTitleColor(kDestructiveTint);
        }
        button->addAction(ControlEventTouchUpInside, [this, i](Control&) { clickChoiceAtIndex(i); });
        buttons_.push_back(button);
        panel_->addSubview(button);
    }
    if (cancelTitle_) {
        cancelButton_ = std::make_shared<Button>(ButtonType::System);
        cancelButton_->setTitle(*cancelTitle_);
        cancelButton_->setBackgroundColor(Color::white());
        cancelButton_->addAction(ControlEventTouchUpInside, [this](Control&) { cancel(); });
        panel_->addSubview(cancelButton_);
    }
    addSubview(panel_);
}

ActionSheet::~ActionSheet() {
    if (openerMark_)
        openerMark_->forget();
}

std::string ActionSheet::choiceTitleAtIndex(int index) const {
    return index >= 0 && index < numberOfChoices() ? choices_[index] : std::string();
}

void ActionSheet::showInView(const std::shared_ptr<View>& view) {
    assertMainThread();
    if (!view) {
        return;
    }
    // Laid into the view itself, the sheet would take on the view's transform and offset: a shrunk,
    // shifted screen would carry its buttons off the screen.
    const std::shared_ptr<View> host = view->window() ? view->window()->shared_from_this() : view;
    setFrame(host->bounds());
    host->addSubview(shared_from_this());
    sheets().push_back(std::static_pointer_cast<ActionSheet>(shared_from_this()));
    // Laid out now, at the host's size, so the panel is in place before the first draw.
    layoutSubviews();
    if (openerMark_)
        openerMark_->forget();
    // A sheet shown again drops its former mark, so only the newest opener can cancel it.
    openerMark_ = std::make_shared<OpenerMark>(*this);
    view->addSubview(openerMark_);
}

void ActionSheet::layoutSubviews() {
    const double width = bounds().width();
    // Stacks the panel from the top. With a title, two choices and cancel it is 40 + 2 × 51 + 6 +
    // 50 = 198 points tall, and the panel sits 198 points above the bottom.
    double y = title_.empty() ? 0 : kTitleHeight;
    titleLabel_->setFrame({0, 0, width, y});
    for (const auto& button : buttons_) {
        button->setFrame({0, y, width, kButtonHeight});
        // The one-point step leaves a line of the panel's colour between buttons.
        y += kButtonHeight + 1;
    }
    if (cancelButton_) {
        y += kGap;
        cancelButton_->setFrame({0, y, width, kButtonHeight});
        y += kButtonHeight;
    }
    panel_->setFrame({0, bounds().height() - y, width, y});
}

void ActionSheet::close() {
    // Removing the sheet from its superview may drop its last owner; this reference keeps it alive
    // until close returns.
    const auto keep = shared_from_this();
    if (const auto mark = std::exchange(openerMark_, nullptr)) {
        mark->forget();
        mark->removeFromSuperview();
    }
    removeFromSuperview();
    std::erase_if(sheets(), [&](const std::weak_ptr<ActionSheet>& weak) {
        auto sheet = weak.lock();
        return !sheet || sheet.get() == this;
    });
}

void ActionSheet::clickChoiceAtIndex(int index) {
    // A closed sheet has no superview, so a second tap after close is ignored.
    if (!isVisible() || index < 0 || index >= numberOfChoices()) {
        return;
    }
    const auto keep = std::static_pointer_cast<ActionSheet>(shared_from_this());
    // The sheet is closed before the delegate runs, so the delegate already finds it gone from
    // visibleSheets.
    close();
    if (auto watcher = delegate_.lock()) {
        watcher->didClickOnButtonIndex(*this, index);
    }
}

void ActionSheet::cancel() {
    if (!isVisible()) {
        return;
    }
    const auto keep = std::static_pointer_cast<ActionSheet>(shared_from_this());
    close();
    if (auto watcher = delegate_.lock()) {
        watcher->actionSheetDidCancel(*this);
    }
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() {
    std::vector<std::shared_ptr<ActionSheet>> shown;
    for (const auto& weak : sheets()) {
        if (auto sheet = weak.lock(); sheet && sheet->isVisible()) {
            shown.push_back(sheet);
        }
    }
    return shown;
}

} // namespace ui::kit
