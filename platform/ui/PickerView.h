#pragma once

#include "platform/ui/View.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

// Optional operations: a row shows the delegate's view, else its title.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(PickerView&, int, int) { return std::nullopt; }
    virtual std::shared_ptr<View> viewForRow(PickerView&, int, int,
                                             const std::shared_ptr<View>& /*reusing*/) {
        return nullptr;
    }
    virtual std::optional<double> widthForComponent(PickerView&, int) { return std::nullopt; }
    virtual std::optional<double> rowHeightForComponent(PickerView&, int) { return std::nullopt; }
    virtual void didSelectRow(PickerView&, int, int) {}
};

// Wheels of rows side by side, 216 points high. Each column has a selected row (the first at the
// start), or none while it has no rows. The data is read at the first use and on reload. A wheel
// turns round: the last rows lie above the first, so that the selected row shows its neighbours on
// both sides whichever it is.
class PickerView : public View {
public:
    static constexpr double kHeight = 216;
    static constexpr double kRowHeight = 32;

    PickerView();
    explicit PickerView(const Rect& frame);

    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);
    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows) { showsSelectionIndicator_ = shows; }

    int numberOfComponents();
    int numberOfRowsInComponent(int component);
    void reloadAllComponents();
    void reloadComponent(int component);

    // -1 when the column has no rows.
    int selectedRowInComponent(int component);
    // The row the wheel shows at the offset from the selected one (negative: above), or none. Each
    // row shows once: a column too short to fill the wheel shows the rest of its rows around the
    // selected one, the odd one above.
    std::optional<int> rowAtOffset(int offset, int component);
    // By code: the delegate is not told.
    void selectRow(int row, int component, bool animated = false);
    // What a turn of the wheel does: selects the row and tells the delegate.
    void selectRowByUser(int row, int component);

    // The column's width: the delegate's, else an equal share of the width.
    double widthForComponent(int component);
    double rowHeightForComponent(int component);
    std::optional<std::string> titleForRow(int row, int component);
    // The delegate's view for the row (kept until the next reload), or none.
    std::shared_ptr<View> viewForRow(int row, int component);

private:
    void ensureLoaded();

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    bool showsSelectionIndicator_ = false;
    bool loaded_ = false;
    std::vector<int> rows_;
    std::vector<int> selected_;
    std::map<std::pair<int, int>, std::shared_ptr<View>> rowViews_;
};

} // namespace ui
