#pragma once

#include <memory>

namespace ui {

class Window;

// The running application: its key window and the badge number of its icon.
class Application {
public:
    static Application& shared();

    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }
    void setKeyWindow(const std::shared_ptr<Window>& window) { keyWindow_ = window; }
    long applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(long number) { badge_ = number; }
    void reset();

private:
    std::weak_ptr<Window> keyWindow_;
    long badge_ = 0;
};

} // namespace ui
