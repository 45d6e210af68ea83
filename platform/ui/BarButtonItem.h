#pragma once

#include "platform/ui/Action.h"
#include "platform/ui/Types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class Button;
class View;

enum class BarButtonSystemItem { Done, Cancel, Edit, Save, Add, FlexibleSpace, FixedSpace };
enum class BarButtonItemStyle { Plain, Bordered, Done };

// An item of a navigation bar or toolbar: a titled or pictured button, a custom view, or space.
// The bars show it through view(); a tap on its button runs its actions.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem&)>;

    explicit BarButtonItem(BarButtonSystemItem system);
    BarButtonItem(std::string title, BarButtonItemStyle style);
    BarButtonItem(ImagePtr image, BarButtonItemStyle style);
    explicit BarButtonItem(std::shared_ptr<View> customView);
    ~BarButtonItem();

    std::optional<BarButtonSystemItem> systemItem() const { return system_; }
    bool isSpace() const;
    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const ImagePtr& image() const { return image_; }
    BarButtonItemStyle style() const { return style_; }
    const std::shared_ptr<View>& customView() const { return customView_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // The width of a fixed space, or of the button (0: sized to its content).
    double width() const { return width_; }
    void setWidth(double width) { width_ = width; }
    std::optional<Color> tintColor() const { return tint_; }
    void setTintColor(Color color);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    void addAction(Action action) { actions_.push_back(std::move(action)); }
    template <typename Target, typename Method>
    void addTarget(const std::shared_ptr<Target>& target, Method method) {
        addAction(weakAction<BarButtonItem, BarButtonItem>(target, method));
    }
    void sendActions();

    // What a bar shows for the item: its custom view, or a button made for it; none for a space.
    std::shared_ptr<View> view();

private:
    void refreshButton();
    double fittedWidth() const;

    std::optional<BarButtonSystemItem> system_;
    std::string title_;
    ImagePtr image_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    std::shared_ptr<View> customView_;
    std::shared_ptr<Button> button_;
    bool enabled_ = true;
    double width_ = 0;
    std::optional<Color> tint_;
    int tag_ = 0;
    std::vector<Action> actions_;
};

} // namespace ui
