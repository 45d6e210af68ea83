#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

class SearchBar;
class TextField;

// Hears a search bar. Every operation is optional.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    // The keyboard's search key was pressed.
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarTextDidChange(SearchBar&, const std::string&) {}
};

// A grey bar, 44 points high, around a rounded field with a placeholder; the keyboard's return key
// reads "Search" and tells the delegate (held weakly).
class SearchBar : public View {
public:
    static constexpr double kHeight = 44;

    SearchBar();
    explicit SearchBar(const Rect& frame);
    ~SearchBar() override;

    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }

    std::string text() const;
    void setText(const std::string& text);
    std::string placeholder() const;
    void setPlaceholder(const std::string& placeholder);
    // The field inside, where typing goes.
    const std::shared_ptr<TextField>& textField() const { return field_; }

    void layoutSubviews() override;

private:
    class FieldEvents;

    std::shared_ptr<TextField> field_;
    std::shared_ptr<FieldEvents> fieldEvents_;
    std::weak_ptr<SearchBarDelegate> delegate_;
};

} // namespace ui
