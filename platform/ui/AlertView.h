#pragma once

#include "platform/ui/View.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView;
class Button;
class Label;
class TextField;

// Optional operations; each does nothing by default.
class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, int) {}
    virtual void alertViewWillPresent(AlertView&) {}
    virtual void alertViewDidPresent(AlertView&) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, int) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, int) {}
};

enum class AlertViewStyle { Default, SecureTextInput, PlainTextInput, LoginAndPasswordInput };

// A modal alert over the whole window: a title, a message, optional text fields and buttons. The
// cancel button, when given, has index 0 and the others follow in order. A tap on a button tells
// the delegate (clicked, will-dismiss), removes the alert, and tells it again (did-dismiss). The
// delegate is held weakly; the window holds the alert while it is shown. While the keyboard is up
// the box stands in the room above it.
class AlertView : public View {
public:
    static constexpr double kBoxWidth = 270;

    AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
              std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles);
    ~AlertView() override;

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::string& message() const { return message_; }
    void setMessage(std::string message);
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // For callers without a delegate object (the kit's two-button alert): runs after the delegate's click.
    void setOnButtonClicked(std::function<void(AlertView&, int)> handler) { onClicked_ = std::move(handler); }

    AlertViewStyle alertViewStyle() const { return style_; }
    void setAlertViewStyle(AlertViewStyle style);
    // The input fields of the style (0, or 0 and 1 for login and password); none otherwise.
    std::shared_ptr<TextField> textFieldAtIndex(int index) const;

    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(buttonTitles_.size()); }
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int firstOtherButtonIndex() const;
    std::shared_ptr<Button> buttonAtIndex(int index) const;

    bool isVisible() const { return visible_; }
    // Shows the alert on top of the key window (its first text field takes the keyboard).
    void show();
    // What a tap on the button does.
    void clickButtonAtIndex(int index);
    // Removes it as if that button had been tapped, without the click.
    void dismissWithClickedButtonIndex(int index, bool animated = false);

    // The alerts shown now, the newest last.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static void dismissAll();

    void layoutSubviews() override;

private:
    void rebuild();
    // While shown, the box follows the keyboard as it comes and goes.
    void observeKeyboard();
    void stopObservingKeyboard();

    std::string title_;
    std::string message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    std::function<void(AlertView&, int)> onClicked_;
    AlertViewStyle style_ = AlertViewStyle::Default;
    std::vector<std::string> buttonTitles_;
    int cancelIndex_ = -1;
    bool visible_ = false;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<TextField>> fields_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<std::uint64_t> keyboardObservers_;
};

} // namespace ui
