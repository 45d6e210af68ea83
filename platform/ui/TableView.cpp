/*
 * Lays out sections of rows over a scroll view and keeps cells only for rows that intersect the
 * visible bounds. computeLayout asks the data source and delegate for counts, titles, views and
 * heights, stores each section's header, row and footer positions in sections_, and sets the
 * content size. layoutCells then uses those positions to pool cells that left view in reusable_
 * and to request cells for rows that entered. loaded_ says whether sections_ reflects the current
 * settings: setters clear it, and ensureLoaded or layoutSubviews calls reloadData to rebuild.
 * Selection is one optional index path in selected_, mirrored on its cell when that cell is in
 * view.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kTitleInset = 15;
} // namespace

// Default header and footer heights are 22 for Plain and 18 for Grouped.
TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame), style_(style), headerHeight_(style == TableViewStyle::Plain ? 22 : 18),
      footerHeight_(style == TableViewStyle::Plain ? 22 : 18) {
    setBackgroundColor(style == TableViewStyle::Plain ? Color::white() : Color::fromRGB255(239, 239, 244));
}

void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Marks the layout stale; the next layoutSubviews, or any query calling ensureLoaded, runs
    // reloadData. The other setters below do the same.
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height) {
    headerHeight_ = height;
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height) {
    footerHeight_ = height;
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    // The old view leaves the table before the new one is added; computeLayout keeps the view's
    // own frame height and forces its width to the table's.
    if (tableHeaderView_) {
        tableHeaderView_->removeFromSuperview();
    }
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) {
        addSubview(tableHeaderView_);
    }
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) {
        tableFooterView_->removeFromSuperview();
    }
    tableFooterView_ = std::move(view);
    if (tableFooterView_) {
        addSubview(tableFooterView_);
    }
    loaded_ = false;
    setNeedsLayout();
}

void TableView::registerCellFactory(const std::string& identifier, CellFactory factory) {
    // A second registration under the same identifier replaces the first.
    factories_[identifier] = std::move(factory);
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto pool = reusable_.find(identifier);
    if (pool == reusable_.end() || pool->second.empty()) {
        return nullptr;
    }
    // Takes the most recently pooled cell and resets it with prepareForReuse before handing it
    // out.
    auto cell = pool->second.back();
    pool->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier,
                                                              const IndexPath&) {
    // The index path is not used; a pooled cell always wins over a new one.
    if (auto cell = dequeueReusableCellWithIdentifier(identifier)) {
        return cell;
    }
    auto factory = factories_.find(identifier);
    // The factory receives the identifier; an unregistered identifier yields nullptr.
    return factory == factories_.end() ? nullptr : factory->second(identifier);
}

void TableView::enqueue(const std::shared_ptr<TableViewCell>& cell) {
    // Detaches and deselects the cell; a cell with an empty reuse identifier is not pooled, so it
    // is dropped once visible_ lets it go.
    cell->removeFromSuperview();
    cell->setSelected(false);
    if (!cell->reuseIdentifier().empty()) {
        reusable_[cell->reuseIdentifier()].push_back(cell);
    }
}

void TableView::ensureLoaded() {
    if (!loaded_) {
        reloadData();
    }
}

void TableView::reloadData() {
    // Visible cells go to the pool first so the data source can dequeue them again during
    // layoutCells below.
    for (auto& [indexPath, cell] : visible_) {
        enqueue(cell);
    }
    visible_.clear();
    selected_.reset();
    // Set before layoutCells, which does nothing while loaded_ is false.
    loaded_ = true;
    computeLayout();
    const Point most = maximumContentOffset();
    // If the new content is shorter, the offset is pulled back so the view does not rest past the
    // end.
    if (contentOffset().y > most.y) {
        setContentOffset({contentOffset().x, most.y});
    }
    layoutCells();
}

std::shared_ptr<View> TableView::makeTitleView(const std::optional<std::string>& title) {
    if (!title) {
        return nullptr;
    }
    // Sized with headerHeight_ even when used as a footer; computeLayout sets the real frame
    // afterwards.
    auto view = std::make_shared<View>(Rect{0, 0, bounds().width(), headerHeight_});
    view->setBackgroundColor(style_ == TableViewStyle::Plain ? Color::fromRGB255(247, 247, 247)
                                                             : Color::clear());
    auto label =
        std::make_shared<Label>(Rect{kTitleInset, 0, bounds().width() - 2 * kTitleInset, headerHeight_});
    label->setText(*title);
    label->setFont(Font::systemFont(style_ == TableViewStyle::Plain ? 17 : 14));
    label->setTextColor(style_ == TableViewStyle::Plain ? Color::black() : Color::fromRGB255(109, 109, 114));
    label->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view->addSubview(label);
    return view;
}

void TableView::computeLayout() {
    // Removes the previous pass's header and footer views, otherwise they would stay as stale
    // subviews.
    for (const SectionLayout& section : sections_) {
        for (const auto& view : {section.header, section.footer}) {
            if (view) {
                view->removeFromSuperview();
            }
        }
    }
    sections_.clear();
    const double width = bounds().width();
    double y = 0;
    if (tableHeaderView_) {
        const double height = tableHeaderView_->frame().height();
        tableHeaderView_->setFrame({0, 0, width, height});
        y += height;
    }
    auto source = dataSource();
    auto watcher = tableDelegate();
    // No data source gives zero sections; a negative count is treated as zero.
    const int sectionCount = source ? std::max(0, source->numberOfSections(*this)) : 0;
    for (int s = 0; s < sectionCount; ++s) {
        SectionLayout section;
        const auto headerTitle = source->titleForHeaderInSection(*this, s);
        section.header = watcher ? watcher->viewForHeaderInSection(*this, s) : nullptr;
        const bool hasHeader = section.header || headerTitle;
        // A delegate answer of none becomes -1, and any negative value falls back to the default:
        // headerHeight_ if there is a header view or title or the style is Grouped, otherwise 0.
        // Example: a Plain section without title gets 0, a Grouped one gets 18.
        section.headerHeight = watcher ? watcher->heightForHeaderInSection(*this, s).value_or(-1) : -1;
        if (section.headerHeight < 0) {
            section.headerHeight = hasHeader || style_ == TableViewStyle::Grouped ? headerHeight_ : 0;
        }
        // The delegate's view takes precedence; the title label is built only without one.
        if (!section.header) {
            section.header = makeTitleView(headerTitle);
        }
        section.headerTop = y;
        y += section.headerHeight;
        const int rows = std::max(0, source->numberOfRowsInSection(*this, s));
        for (int r = 0; r < rows; ++r) {
            // Each row's height is the delegate's answer or rowHeight_. Example: Plain, titled
            // header of 22 and rows of 44 gives row tops 22, 66, 110.
            const double height =
                watcher ? watcher->heightForRowAtIndexPath(*this, {s, r}).value_or(rowHeight_) : rowHeight_;
            section.rowTops.push_back(y);
            section.rowHeights.push_back(height);
            y += height;
        }
        const auto footerTitle = source->titleForFooterInSection(*this, s);
        section.footer = watcher ? watcher->viewForFooterInSection(*this, s) : nullptr;
        const bool hasFooter = section.footer || footerTitle;
        section.footerHeight = watcher ? watcher->heightForFooterInSection(*this, s).value_or(-1) : -1;
        if (section.footerHeight < 0) {
            section.footerHeight = hasFooter || style_ == TableViewStyle::Grouped ? footerHeight_ : 0;
        }
        if (!section.footer) {
            section.footer = makeTitleView(footerTitle);
        }
        section.footerTop = y;
        y += section.footerHeight;
        // Places the header and footer across the full width, hides any of zero height, and adds
        // it as a subview.
        for (const auto& [view, top, height] :
             {std::tuple{section.header, section.headerTop, section.headerHeight},
              std::tuple{section.footer, section.footerTop, section.footerHeight}}) {
            if (view) {
                view->setFrame({0, top, width, height});
                view->setHidden(height <= 0);
                addSubview(view);
            }
        }
        sections_.push_back(std::move(section));
    }
    // The table footer goes after the last section with its own height.
    if (tableFooterView_) {
        const double height = tableFooterView_->frame().height();
        tableFooterView_->setFrame({0, y, width, height});
        y += height;
    }
    // The content height is the sum of the table header, every section and the table footer.
    setContentSize({width, y});
}

void TableView::layoutCells() {
    // laying_ blocks reentry when a data-source or delegate callback triggers layout again; before
    // loading there is nothing to lay out.
    if (laying_ || !loaded_) {
        return;
    }
    laying_ = true;
    // Holds the table alive while callbacks run; requires that the table is owned by a shared_ptr.
    const auto keep = shared_from_this();
    const double top = bounds().y();
    const double bottom = top + bounds().height();
    std::vector<IndexPath> needed;
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const SectionLayout& section = sections_[s];
        for (int r = 0; r < static_cast<int>(section.rowTops.size()); ++r) {
            const double rowTop = section.rowTops[r];
            // Strict comparisons drop rows that only touch an edge. Example: visible 0..300 with
            // rows of 44 after a 22 header: the row at 286 is needed, the one at 330 is not.
            if (rowTop < bottom && rowTop + section.rowHeights[r] > top) {
                needed.push_back({s, r});
            }
        }
    }
    // Cells that left view are pooled before new ones are requested, so the data source can reuse
    // them in this same pass.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (std::find(needed.begin(), needed.end(), it->first) == needed.end()) {
            enqueue(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    auto source = dataSource();
    for (const IndexPath& indexPath : needed) {
        const SectionLayout& section = sections_[indexPath.section];
        const Rect frame{0, section.rowTops[indexPath.row], bounds().width(),
                         section.rowHeights[indexPath.row]};
        auto found = visible_.find(indexPath);
        // A row already showing keeps its cell and only moves, which is how updateRowHeights
        // avoids asking for cells again.
        if (found != visible_.end()) {
            found->second->setFrame(frame);
            continue;
        }
        auto cell = source ? source->cellForRowAtIndexPath(*this, indexPath) : nullptr;
        // A row the data source gives no cell for is left empty and asked for again on the next
        // layout.
        if (!cell) {
            continue;
        }
        visible_[indexPath] = cell;
        cell->setFrame(frame);
        // Each newly shown cell receives the current selection and editing state.
        cell->setSelected(selected_ == indexPath);
        cell->setEditing(editing_);
        if (cell->superviewPointer() != this) {
            // Index 0 puts cells beneath the header, footer and table views already added.
            insertSubviewAt(cell, 0);
        }
        if (auto watcher = tableDelegate()) {
            watcher->willDisplayCell(*this, *cell, indexPath);
        }
    }
    laying_ = false;
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>&) {
    // Reloads everything regardless of the index paths, then restores the offset (clamped to the
    // new content) and the selection if that row still exists, since reloadData clears both.
    const Point offset = contentOffset();
    const auto selection = selected_;
    reloadData();
    setContentOffset({offset.x, std::min(offset.y, maximumContentOffset().y)});
    if (selection && isValid(*selection)) {
        selectRowAtIndexPath(selection);
    }
}

void TableView::updateRowHeights() {
    if (!loaded_) {
        return; // the first layout reads them
    }
    // Unlike reloadData, visible_ is kept, so cells still in view are only moved.
    computeLayout();
    const Point most = maximumContentOffset();
    if (contentOffset().y > most.y) {
        setContentOffset({contentOffset().x, most.y});
    }
    layoutCells();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths) {
    // Handled as a full reload that keeps offset and selection.
    reloadRowsAtIndexPaths(indexPaths);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>&) {
    const Point offset = contentOffset();
    // Restores the offset but not the selection, which reloadData has cleared.
    reloadData();
    setContentOffset({offset.x, std::min(offset.y, maximumContentOffset().y)});
}

int TableView::numberOfSections() {
    ensureLoaded();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section) {
    ensureLoaded();
    return section >= 0 && section < static_cast<int>(sections_.size())
               ? static_cast<int>(sections_[section].rowTops.size())
               : 0;
}

bool TableView::isValid(const IndexPath& indexPath) const {
    // Checks against sections_ only; callers load first when needed.
    return indexPath.section >= 0 && indexPath.section < static_cast<int>(sections_.size()) &&
           indexPath.row >= 0 &&
           indexPath.row < static_cast<int>(sections_[indexPath.section].rowTops.size());
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& indexPath) {
    ensureLoaded();
    // An invalid path yields an empty rect.
    if (!isValid(indexPath)) {
        return {};
    }
    const SectionLayout& section = sections_[indexPath.section];
    return {0, section.rowTops[indexPath.row], bounds().width(), section.rowHeights[indexPath.row]};
}

Rect TableView::rectForHeaderInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) {
        return {};
    }
    return {0, sections_[section].headerTop, bounds().width(), sections_[section].headerHeight};
}

std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& indexPath) {
    ensureLoaded();
    // Only rows in view have cells; a valid row off screen returns nullptr.
    auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    ensureLoaded();
    std::vector<std::shared_ptr<TableViewCell>> cells;
    // Cells come in the map's index path order.
    for (const auto& [indexPath, cell] : visible_) {
        cells.push_back(cell);
    }
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    ensureLoaded();
    std::vector<IndexPath> paths;
    for (const auto& [indexPath, cell] : visible_) {
        paths.push_back(indexPath);
    }
    return paths;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) {
    // Matches by identity among the cells in view, without loading.
    for (const auto& [indexPath, shown] : visible_) {
        if (shown.get() == &cell) {
            return indexPath;
        }
    }
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
    ensureLoaded();
    for (int s = 0; s < static_cast<int>(sections_.size()); ++s) {
        const SectionLayout& section = sections_[s];
        for (int r = 0; r < static_cast<int>(section.rowTops.size()); ++r) {
            // Half-open ranges in content coordinates; a point on a header, footer or past the end
            // yields none.
            if (point.y >= section.rowTops[r] && point.y < section.rowTops[r] + section.rowHeights[r]) {
                return IndexPath{s, r};
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    ensureLoaded();
    return section >= 0 && section < static_cast<int>(sections_.size()) ? sections_[section].header : nullptr;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
    ensureLoaded();
    return section >= 0 && section < static_cast<int>(sections_.size()) ? sections_[section].footer : nullptr;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    const Rect row = rectForRowAtIndexPath(indexPath);
    const double top = bounds().y();
    // A row already fully in view does not scroll.
    if (row.minY() >= top && row.maxY() <= top + bounds().height()) {
        return;
    }
    // A row above is aligned to the top, one below to the bottom. Example: view 0..300, row
    // 330..374 gives offset 74.
    const double wanted = row.minY() < top ? row.minY() : row.maxY() - bounds().height();
    setContentOffset(
        {contentOffset().x, std::clamp(wanted, minimumContentOffset().y, maximumContentOffset().y)},
        animated);
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool) {
    ensureLoaded();
    // The old cell is cleared first; an invalid or empty path leaves nothing selected. The
    // delegate is not told.
    if (selected_) {
        if (auto cell = cellForRowAtIndexPath(*selected_)) {
            cell->setSelected(false);
        }
    }
    selected_ = indexPath && isValid(*indexPath) ? indexPath : std::nullopt;
    if (selected_) {
        if (auto cell = cellForRowAtIndexPath(*selected_)) {
            cell->setSelected(true);
        }
    }
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool) {
    // Clears only when the given row is the selected one.
    if (selected_ == indexPath) {
        selectRowAtIndexPath(std::nullopt);
    }
}

void TableView::selectRowByUser(const IndexPath& indexPath) {
    ensureLoaded();
    // Which flag applies depends on editing_.
    if (!isValid(indexPath) || !(editing_ ? allowsSelectionDuringEditing_ : allowsSelection_)) {
        return;
    }
    const auto keep = shared_from_this();
    auto watcher = tableDelegate();
    // The delegate may redirect the selection to another row or refuse it with none.
    const std::optional<IndexPath> target =
        watcher ? watcher->willSelectRowAtIndexPath(*this, indexPath) : indexPath;
    if (!target || !isValid(*target)) {
        return;
    }
    const auto previous = selected_;
    selectRowAtIndexPath(target);
    // didDeselect is sent only when a different row was selected before; tapping the selected row
    // again sends only didSelect.
    if (watcher && previous && previous != target) {
        watcher->didDeselectRowAtIndexPath(*this, *previous);
    }
    if (watcher) {
        watcher->didSelectRowAtIndexPath(*this, *target);
    }
}

void TableView::setEditing(bool editing, bool animated) {
    editing_ = editing;
    // Only cells in view change now; later cells pick up editing_ in layoutCells.
    for (const auto& [indexPath, cell] : visible_) {
        cell->setEditing(editing, animated);
    }
}

bool TableView::swipeToDelete(const IndexPath& indexPath) {
    ensureLoaded();
    auto source = dataSource();
    if (!source || !isValid(indexPath) || !source->canEditRowAtIndexPath(*this, indexPath)) {
        return false;
    }
    auto watcher = tableDelegate();
    // Without a delegate every editable row is deletable.
    const auto style = watcher ? watcher->editingStyleForRowAtIndexPath(*this, indexPath)
                               : TableViewCellEditingStyle::Delete;
    if (style != TableViewCellEditingStyle::Delete) {
        return false;
    }
    const auto keep = shared_from_this();
    // The table changes no rows itself here; the rows shown change only on a later reload or row
    // update.
    source->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, indexPath);
    return true;
}

void TableView::setBounds(const Rect& bounds) {
    const Size oldSize = this->bounds().size;
    ScrollView::setBounds(bounds);
    if (!loaded_) {
        return;
    }
    // A width change rebuilds positions and header views for the new width; a move or height
    // change only refreshes which cells are shown.
    if (oldSize.width != bounds.width()) {
        computeLayout();
    }
    layoutCells();
}

void TableView::layoutSubviews() {
    if (!loaded_) {
        // The first layout reads all the data.
        reloadData();
    } else {
        layoutCells();
    }
}

void TableView::touchesEnded(const Touches& touches) {
    if (touches.empty()) {
        return;
    }
    // The point is in the table's content coordinates, the same space as the cells' frames.
    const Point point = touches.front()->locationInView(this);
    for (const auto& [indexPath, cell] : visible_) {
        if (cell->frame().contains(point)) {
            selectRowByUser(indexPath);
            return;
        }
    }
}

// A row is selected only when the touch ends, so this does nothing.
void TableView::touchesBegan(const Touches&) {}

} // namespace ui
