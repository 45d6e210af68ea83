/*
 * The collection view lays items out in a flow grid and scrolls through it, keeping cells only for
 * the items in view. reloadData() asks the data source for the counts, recycles the visible cells
 * and sets the content height. layoutCells() then drops cells that have left the bounds and asks
 * the source for cells that have come in. Cells leave through enqueue() into one queue per reuse
 * identifier, and data sources take them back with dequeueReusableCellWithReuseIdentifier(). The
 * queries and the first layout load the data on demand.
 */
#include "platform/ui/CollectionView.h"

#include "platform/ui/Touch.h"

#include <algorithm>
#include <cmath>

namespace ui {

CollectionViewCell::CollectionViewCell(std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)), contentView_(std::make_shared<View>()) {
    addSubview(contentView_);
}

// The content view always fills the cell.
void CollectionViewCell::layoutSubviews() { contentView_->setFrame(bounds()); }

CollectionView::CollectionView(const Rect& frame, CollectionViewFlowLayout layout)
    : ScrollView(frame), layout_(layout) {}

void CollectionView::setLayout(CollectionViewFlowLayout layout) {
    layout_ = layout;
    setNeedsLayout();
}

int CollectionView::numberOfItemsInSection(int section) {
    if (!loaded_)
        reloadData();
    // Loads on first use; a section out of range has no items.
    return section >= 0 && section < sections_ ? items_[static_cast<std::size_t>(section)] : 0;
}

int CollectionView::itemsPerRow() const {
    // E.g. a width of 320 with insets of 10, items 100 wide and spacing 10: the step is 110, (300
    // + 10) / 110 = 2.8, so 2 per row. There is always at least 1.
    const double width = bounds().width() - layout_.sectionInset.left - layout_.sectionInset.right;
    const double step = layout_.itemSize.width + layout_.minimumInteritemSpacing;
    // A little slack, so that items that fill the row exactly are not pushed to the next one.
    return std::max(1, static_cast<int>(std::floor((width + layout_.minimumInteritemSpacing + 1e-6) / step)));
}

Rect CollectionView::frameForItemAtIndexPath(const IndexPath& indexPath) const {
    const int perRow = itemsPerRow();
    double top = 0;
    for (int section = 0; section < indexPath.section && section < sections_; ++section) {
        // Rounds up: 5 items at 2 per row take 3 rows. An empty section adds only its insets.
        const int rows = (items_[static_cast<std::size_t>(section)] + perRow - 1) / perRow;
        top += layout_.sectionInset.top + layout_.sectionInset.bottom +
               std::max(0, rows) * layout_.itemSize.height + std::max(0, rows - 1) * layout_.minimumLineSpacing;
    }
    const int row = indexPath.row / perRow;
    const int column = indexPath.row % perRow;
    return {layout_.sectionInset.left + column * (layout_.itemSize.width + layout_.minimumInteritemSpacing),
            top + layout_.sectionInset.top + row * (layout_.itemSize.height + layout_.minimumLineSpacing),
            layout_.itemSize.width, layout_.itemSize.height};
}

void CollectionView::enqueue(const std::shared_ptr<CollectionViewCell>& cell) {
    cell->removeFromSuperview();
    // Goes to the back of its identifier's queue; dequeue takes from the front.
    reusable_[cell->reuseIdentifier()].push_back(cell);
}

void CollectionView::reloadData() {
    loaded_ = true;
    // All cells shown before are recycled, so every item asks the data source for its cell again.
    for (auto& [indexPath, cell] : visible_)
        enqueue(cell);
    visible_.clear();
    const auto source = dataSource_.lock();
    sections_ = source ? std::max(0, source->numberOfSectionsInCollectionView(*this)) : 0;
    items_.assign(static_cast<std::size_t>(sections_), 0);
    for (int section = 0; section < sections_; ++section)
        items_[static_cast<std::size_t>(section)] = std::max(0, source->numberOfItemsInSection(*this, section));
    // A selection beyond the new counts is forgotten, so it cannot mark a cell that shows other
    // data.
    if (selected_ && (selected_->section >= sections_ ||
                      selected_->row >= items_[static_cast<std::size_t>(selected_->section)]))
        selected_.reset();
    double height = 0;
    if (sections_ > 0) {
        const int last = sections_ - 1;
        const int count = items_[static_cast<std::size_t>(last)];
        // The bottom of the last item plus the bottom inset; when the last section is empty, the
        // height ends where its first item would begin. The width is the view's own, so it scrolls
        // only vertically.
        height = count > 0 ? frameForItemAtIndexPath({last, count - 1}).maxY() + layout_.sectionInset.bottom
                           : frameForItemAtIndexPath({last, 0}).minY();
    }
    setContentSize({bounds().width(), height});
    layoutCells();
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& identifier) {
    auto& queue = reusable_[identifier];
    // No waiting cell returns null, and the data source makes a new one.
    if (queue.empty())
        return nullptr;
    // The longest waiting first: a reload, which lets every cell go in item order, hands each cell
    // back the item it showed, so that what it shows (a photo and its scaled copy) stays.
    auto cell = queue.front();
    queue.pop_front();
    cell->prepareForReuse();
    return cell;
}

void CollectionView::layoutCells() {
    const auto source = dataSource_.lock();
    if (!source)
        return;
    const Rect shown = bounds();
    // Recycles the cells out of view first, so they can be handed out again in the loop below.
    for (auto cell = visible_.begin(); cell != visible_.end();) {
        if (!frameForItemAtIndexPath(cell->first).intersects(shown)) {
            enqueue(cell->second);
            cell = visible_.erase(cell);
        } else {
            ++cell;
        }
    }
    for (int section = 0; section < sections_; ++section) {
        for (int item = 0; item < items_[static_cast<std::size_t>(section)]; ++item) {
            const IndexPath indexPath{section, item};
            const Rect frame = frameForItemAtIndexPath(indexPath);
            // Items already showing keep their cells; every item's frame is checked, so this work
            // grows with the item count.
            if (!frame.intersects(shown) || visible_.contains(indexPath))
                continue;
            auto cell = source->cellForItemAtIndexPath(*this, indexPath);
            // An item whose source gives no cell simply stays empty until the next layout.
            if (!cell)
                continue;
            cell->setFrame(frame);
            // A reused cell may still show an old selection, so it is set from the current one.
            cell->setSelected(selected_ == indexPath);
            addSubview(cell);
            visible_[indexPath] = cell;
        }
    }
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point) {
    if (!loaded_)
        reloadData();
    // A linear scan over every item's frame; points in insets or spacing find nothing.
    for (int section = 0; section < sections_; ++section) {
        for (int item = 0; item < items_[static_cast<std::size_t>(section)]; ++item) {
            if (frameForItemAtIndexPath({section, item}).contains(point))
                return IndexPath{section, item};
        }
    }
    return std::nullopt;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const {
    const auto found = visible_.find(indexPath);
    return found == visible_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() const {
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [indexPath, cell] : visible_)
        cells.push_back(cell);
    return cells;
}

void CollectionView::selectItemByUser(const IndexPath& indexPath) {
    if (!allowsSelection_)
        return;
    // Only cells in view are changed; a selected item out of view is marked when layoutCells()
    // gives it a cell. Choosing the already selected item still tells the delegate.
    if (selected_)
        if (const auto previous = cellForItemAtIndexPath(*selected_))
            previous->setSelected(false);
    selected_ = indexPath;
    if (const auto cell = cellForItemAtIndexPath(indexPath))
        cell->setSelected(true);
    if (const auto delegate = delegate_.lock())
        delegate->didSelectItemAtIndexPath(*this, indexPath);
}

void CollectionView::setBounds(const Rect& bounds) {
    // Scrolling moves the bounds, so cells are recycled and added as they move; before the first
    // load there is nothing to lay out.
    ScrollView::setBounds(bounds);
    if (loaded_)
        layoutCells();
}

void CollectionView::layoutSubviews() {
    if (!loaded_)
        reloadData();
    else
        layoutCells();
}

// Selection happens when the touch ends, not when it begins.
void CollectionView::touchesBegan(const Touches&) {}

void CollectionView::touchesEnded(const Touches& touches) {
    if (touches.empty())
        return;
    // Only the first touch is used, at its location in this view's coordinates, which include the
    // scroll offset.
    if (const auto indexPath = indexPathForItemAtPoint(touches.front()->locationInView(this)))
        selectItemByUser(*indexPath);
}

} // namespace ui
