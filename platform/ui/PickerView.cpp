/*
 * Holds, per column, the row count and the selected row, read from the data source lazily. The
 * count and selection calls run ensureLoaded, which reloads once after a new data source. A reload
 * clamps each kept selection into the new row range and drops that column's cached row views. The
 * delegate is asked for sizes, titles and views on each call, and its views are cached in
 * rowViews_, keyed by (row, column). A user selection notifies the delegate; a selection by code
 * does not.
 */
#include "platform/ui/PickerView.h"

#include "platform/ui/Screen.h"

#include <algorithm>

namespace ui {

// Takes the screen's width and the fixed height.
PickerView::PickerView() : PickerView(Rect{0, 0, Screen::shared().bounds().width(), kHeight}) {}

PickerView::PickerView(const Rect& frame) : View(frame) {}

void PickerView::setDataSource(std::weak_ptr<PickerViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Marks the data stale rather than reloading, so the source is read at the next use.
    loaded_ = false;
}

void PickerView::setDelegate(std::weak_ptr<PickerViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    // The cached views came from the old delegate, so the new one builds its own.
    rowViews_.clear();
}

void PickerView::ensureLoaded() {
    if (!loaded_) {
        reloadAllComponents();
    }
}

void PickerView::reloadAllComponents() {
    loaded_ = true;
    auto source = dataSource_.lock();
    // A missing source gives no columns, and a negative count becomes 0.
    const int components = source ? std::max(0, source->numberOfComponentsInPickerView(*this)) : 0;
    rows_.assign(static_cast<std::size_t>(components), 0);
    // resize keeps the selections of columns that still exist, and new columns start at 0.
    // reloadComponent then clamps each one.
    selected_.resize(static_cast<std::size_t>(components), 0);
    rowViews_.clear();
    for (int c = 0; c < components; ++c) {
        reloadComponent(c);
    }
}

void PickerView::reloadComponent(int component) {
    if (component < 0 || component >= static_cast<int>(rows_.size())) {
        return;
    }
    auto source = dataSource_.lock();
    const int rows = source ? std::max(0, source->numberOfRowsInComponent(*this, component)) : 0;
    rows_[component] = rows;
    int& selected = selected_[component];
    // A selection of 7 with 5 rows becomes 4, and 0 rows gives -1. If the column later has 3 rows,
    // -1 clamps back to 0.
    selected = rows == 0 ? -1 : std::clamp(selected, 0, rows - 1);
    // Only this column's cached views are dropped.
    std::erase_if(rowViews_, [&](const auto& entry) { return entry.first.second == component; });
}

int PickerView::numberOfComponents() {
    ensureLoaded();
    return static_cast<int>(rows_.size());
}

int PickerView::numberOfRowsInComponent(int component) {
    ensureLoaded();
    return component >= 0 && component < static_cast<int>(rows_.size()) ? rows_[component] : 0;
}

int PickerView::selectedRowInComponent(int component) {
    ensureLoaded();
    return component >= 0 && component < static_cast<int>(selected_.size()) ? selected_[component] : -1;
}

std::optional<int> PickerView::rowAtOffset(int offset, int component) {
    const int rows = numberOfRowsInComponent(component);
    const int selected = selectedRowInComponent(component);
    // The allowed offsets run from -(rows/2) to (rows-1)/2, so each row shows once. With 4 rows
    // and row 0 selected, offsets -2..1 give rows 2, 3, 0, 1.
    if (rows <= 0 || selected < 0 || offset < -(rows / 2) || offset > (rows - 1) / 2) {
        return std::nullopt;
    }
    // The second modulo is needed because C++ % keeps the sign of the dividend: (0 - 2) % 4 is -2,
    // and adding 4 wraps it to 2.
    return ((selected + offset) % rows + rows) % rows;
}

void PickerView::selectRow(int row, int component, bool) {
    ensureLoaded();
    // A row out of range is clamped here rather than ignored, and the animated flag is not used.
    if (component < 0 || component >= static_cast<int>(rows_.size()) || rows_[component] == 0) {
        return;
    }
    selected_[component] = std::clamp(row, 0, rows_[component] - 1);
}

void PickerView::selectRowByUser(int row, int component) {
    ensureLoaded();
    // A row out of range is ignored entirely, and the delegate hears nothing.
    if (component < 0 || component >= static_cast<int>(rows_.size()) || row < 0 || row >= rows_[component]) {
        return;
    }
    selected_[component] = row;
    // Keeps the picker alive while the delegate runs, in case its callback drops the last owner.
    const auto keep = shared_from_this();
    if (auto watcher = delegate_.lock()) {
        watcher->didSelectRow(*this, row, component);
    }
}

double PickerView::widthForComponent(int component) {
    if (auto watcher = delegate_.lock()) {
        if (auto width = watcher->widthForComponent(*this, component)) {
            return *width;
        }
    }
    const int count = std::max(1, numberOfComponents());
    // Subtracts a 20-point margin and a 2-point gap between columns. A width of 320 with 3 columns
    // gives (320 - 20 - 4) / 3, about 98.7 each. No columns counts as 1, so there is no division
    // by zero.
    return (bounds().width() - 20 - (2.0 * count - 2)) / count;
}

double PickerView::rowHeightForComponent(int component) {
    auto watcher = delegate_.lock();
    return watcher ? watcher->rowHeightForComponent(*this, component).value_or(kRowHeight) : kRowHeight;
}

std::optional<std::string> PickerView::titleForRow(int row, int component) {
    auto watcher = delegate_.lock();
    return watcher ? watcher->titleForRow(*this, row, component) : std::nullopt;
}

std::shared_ptr<View> PickerView::viewForRow(int row, int component) {
    if (row < 0 || row >= numberOfRowsInComponent(component)) {
        return nullptr;
    }
    // operator[] creates an empty entry on first use. The delegate receives the held view to
    // reuse, and its answer, even null, replaces it. Without a delegate the held view is returned
    // as is.
    auto& held = rowViews_[{row, component}];
    if (auto watcher = delegate_.lock()) {
        held = watcher->viewForRow(*this, row, component, held);
    }
    return held;
}

} // namespace ui
