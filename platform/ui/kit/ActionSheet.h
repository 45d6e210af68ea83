#pragma once

#include "platform/ui/View.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
class Label;
} // namespace ui

namespace ui::kit {

class ActionSheet;

// Optional operations. The choices are numbered from 0 (the destructive one first when there is
// one); the cancel button only closes the sheet.
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void didClickOnButtonIndex(ActionSheet&, int) {}
    virtual void actionSheetDidCancel(ActionSheet&) {}
};

// A sheet of choices that rises from the bottom of the screen the person sees, over a dimmed
// backdrop. It is the choice of the view it was shown from: once that view leaves the window (its
// screen closed, or covered by another screen), the sheet closes as cancelled, so that no choice
// meant for that screen is taken over another one.
class ActionSheet : public View {
public:
    static constexpr double kButtonHeight = 50;

    ActionSheet(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles);
    ~ActionSheet() override;

    const std::string& title() const { return title_; }
    int numberOfChoices() const { return static_cast<int>(choices_.size()); }
    std::string choiceTitleAtIndex(int index) const;
    const std::optional<std::string>& cancelButtonTitle() const { return cancelTitle_; }
    bool hasDestructiveButton() const { return hasDestructive_; }
    bool isVisible() const { return superview() != nullptr; }

    // Covers the window the view is in and shows the sheet at its bottom, whatever the view's own
    // scale and place (a view outside any window is covered itself), until a choice, the cancel
    // button or the view's leaving the window.
    void showInView(const std::shared_ptr<View>& view);
    // What a tap on a choice or on cancel does.
    void clickChoiceAtIndex(int index);
    void cancel();

    // The sheets shown now, the newest last.
    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();

    void layoutSubviews() override;

private:
    class OpenerMark;

    void close();

    std::string title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    std::optional<std::string> cancelTitle_;
    bool hasDestructive_ = false;
    std::vector<std::string> choices_;
    std::shared_ptr<View> panel_;
    std::shared_ptr<Label> titleLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::shared_ptr<Button> cancelButton_;
    // Laid into the view the sheet was shown from, to hear it leave the window.
    std::shared_ptr<OpenerMark> openerMark_;
};

} // namespace ui::kit
