/*
 * A button keeps its title, title colour, image and background image in maps keyed by
 * control-state bits. Each setter changes one map and calls refresh(), which resolves the current
 * state's values onto titleLabel and lays the label out again. Control calls stateDidChange()
 * whenever the state changes, and that also calls refresh(). Size and layout both take the image
 * width into account beside the title.
 */
#include "platform/ui/Button.h"

namespace ui {

Button::Button(ButtonType type) : Button(Rect{}, type) {}

Button::Button(const Rect& frame, ButtonType type) : Control(frame), type_(type) {
    titleLabel_ = std::make_shared<Label>();
    // System buttons start at 15 points in the system tint and grey when disabled; custom buttons
    // start at 18 points in white.
    titleLabel_->setFont(Font::systemFont(type == ButtonType::System ? 15 : 18));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleColors_[ControlStateNormal] = type == ButtonType::System ? kSystemTint : Color::white();
    if (type == ButtonType::System) {
        titleColors_[ControlStateDisabled] = Color::fromRGB255(146, 146, 146);
    }
    addSubview(titleLabel_);
    refresh();
}

template <typename Value>
std::optional<Value> Button::resolve(const std::map<unsigned, Value>& values, unsigned state) {
    // An exact match on the whole state wins. Otherwise the first of disabled, selected and
    // highlighted that the state holds and that has a value is used, and normal comes last. E.g. a
    // selected, highlighted state with only selected and normal values gets the selected one.
    if (auto exact = values.find(state); exact != values.end()) {
        return exact->second;
    }
    for (unsigned flag : {ControlStateDisabled, ControlStateSelected, ControlStateHighlighted}) {
        if (auto found = values.find(flag); (state & flag) && found != values.end()) {
            return found->second;
        }
    }
    if (auto normal = values.find(ControlStateNormal); normal != values.end()) {
        return normal->second;
    }
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, unsigned state) {
    // A null title removes the entry, so that state falls back to another state's title through
    // resolve(); images behave the same way.
    if (title) {
        titles_[state] = std::move(*title);
    } else {
        titles_.erase(state);
    }
    refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const {
    return resolve(titles_, state);
}

void Button::setTitleColor(Color color, unsigned state) {
    titleColors_[state] = color;
    refresh();
}

Color Button::titleColorForState(unsigned state) const {
    // White when no state, normal included, has a colour; the constructor always sets a normal
    // colour, so this only happens if that entry is gone.
    return resolve(titleColors_, state).value_or(Color::white());
}

void Button::setImage(ImagePtr image, unsigned state) {
    if (image) {
        images_[state] = std::move(image);
    } else {
        images_.erase(state);
    }
    refresh();
}

ImagePtr Button::imageForState(unsigned state) const {
    return resolve(images_, state).value_or(nullptr);
}

void Button::setBackgroundImage(ImagePtr image, unsigned state) {
    if (image) {
        backgroundImages_[state] = std::move(image);
    } else {
        backgroundImages_.erase(state);
    }
    refresh();
}

ImagePtr Button::backgroundImageForState(unsigned state) const {
    return resolve(backgroundImages_, state).value_or(nullptr);
}

void Button::setContentEdgeInsets(EdgeInsets insets) {
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(EdgeInsets insets) {
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setContentHorizontalAlignment(ContentHorizontalAlignment alignment) {
    horizontalAlignment_ = alignment;
    refresh();
}

void Button::stateDidChange() {
    refresh();
}

void Button::refresh() {
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setTextAlignment(
        horizontalAlignment_ == ContentHorizontalAlignment::Left    ? TextAlignment::Left
        : horizontalAlignment_ == ContentHorizontalAlignment::Right ? TextAlignment::Right
                                                                    : TextAlignment::Center);
    // Lays out at once rather than waiting for the next layout pass, so the label's frame follows
    // a new image straight away.
    layoutSubviews();
}

void Button::layoutSubviews() {
    Rect area = bounds().insetBy(contentInsets_).insetBy(titleInsets_);
    // An image without a title leaves the whole area to the empty label; with a title, the title
    // starts just right of the image.
    if (ImagePtr image = currentImage(); image && !titleLabel_->text().empty()) {
        area.origin.x += image->size().width;
        area.size.width -= image->size().width;
    }
    titleLabel_->setFrame(area);
}

Size Button::sizeThatFits(Size) const {
    const Size text = titleLabel_->font().sizeOfText(currentTitle());
    // Falls back to the background image when the button has no image of its own.
    const ImagePtr image = currentImage() ? currentImage() : currentBackgroundImage();
    const Size picture = image ? image->size() : Size{};
    // 12 points of room are added only when there is a title, e.g. title 40 wide and image 20 with
    // no insets gives 72.
    return {text.width + picture.width + contentInsets_.left + contentInsets_.right +
                (text.width > 0 ? 12 : 0),
            std::max(text.height, picture.height) + contentInsets_.top + contentInsets_.bottom};
}

} // namespace ui
