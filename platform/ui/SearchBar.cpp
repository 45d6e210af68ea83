/*
 * Builds a grey bar holding one rounded text field whose return key reads Search, and relays the
 * field's events to the bar's weakly held delegate. A private FieldEvents object, kept alive by
 * the bar, is set as the field's delegate and turns a press of the return key into
 * searchBarSearchButtonClicked. An editing-changed action on the field reports each new text
 * through searchBarTextDidChange. Text and placeholder read and write the field directly, and
 * layoutSubviews keeps the field inset and centred vertically.
 */
#include "platform/ui/SearchBar.h"

#include "platform/ui/TextField.h"

namespace ui {

namespace {
constexpr double kFieldInset = 8;
constexpr double kFieldHeight = 28;
} // namespace

// The field's delegate, passing its return key and its edits to the bar's delegate.
class SearchBar::FieldEvents : public TextFieldDelegate {
public:
    // Holds a reference, not ownership; the bar keeps this object alive in fieldEvents_.
    explicit FieldEvents(SearchBar& bar) : bar_(bar) {}

    bool textFieldShouldReturn(TextField&) override {
        // delegate() locks the weak pointer, so a delegate already released is skipped and the key
        // press still returns true.
        if (const auto delegate = bar_.delegate())
            delegate->searchBarSearchButtonClicked(bar_);
        return true;
    }

private:
    SearchBar& bar_;
};

SearchBar::SearchBar() : SearchBar(Rect{0, 0, 320, kHeight}) {}

SearchBar::SearchBar(const Rect& frame) : View(frame) {
    setBackgroundColor(Color::fromRGB255(201, 201, 206));
    field_ = std::make_shared<TextField>(Rect{});
    field_->setBackgroundColor(Color::white());
    field_->layer().setCornerRadius(5);
    field_->setReturnKeyType(ReturnKeyType::Search);
    // Must come after field_ exists; stored in a member so the bar owns it as long as the bar
    // lives.
    fieldEvents_ = std::make_shared<FieldEvents>(*this);
    field_->setDelegate(fieldEvents_);
    // Captures this; the field is the bar's own subview, so the action fires only while the bar
    // exists to own it.
    field_->addAction(ControlEventEditingChanged, [this](Control&) {
        if (const auto delegate = this->delegate())
            delegate->searchBarTextDidChange(*this, field_->text());
    });
    addSubview(field_);
    // Places the field at once from the starting bounds, e.g. a 320 by 44 bar puts it at (8, 8,
    // 304, 28).
    layoutSubviews();
}

SearchBar::~SearchBar() = default;

std::string SearchBar::text() const {
    return field_->text();
}

void SearchBar::setText(const std::string& text) {
    field_->setText(text);
}

std::string SearchBar::placeholder() const {
    return field_->placeholder();
}

void SearchBar::setPlaceholder(const std::string& placeholder) {
    field_->setPlaceholder(placeholder);
}

void SearchBar::layoutSubviews() {
    const Rect area = bounds();
    field_->setFrame(
        {kFieldInset, (area.height() - kFieldHeight) / 2, area.width() - 2 * kFieldInset, kFieldHeight});
}

} // namespace ui
