#pragma once

#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class CollectionView;

// One item of a collection view. Cells are reused by identifier: one scrolled out or reloaded goes
// back to its queue.
class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(std::string reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const std::shared_ptr<View>& contentView() const { return contentView_; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    virtual void prepareForReuse() {}

    void layoutSubviews() override;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    bool selected_ = false;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView&) { return 1; }
    virtual int numberOfItemsInSection(CollectionView&, int section) = 0;
    // The row of the index path is the item.
    virtual std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView&, const IndexPath&) = 0;
};

class CollectionViewDelegate : public ScrollViewDelegate {
public:
    virtual void didSelectItemAtIndexPath(CollectionView&, const IndexPath&) {}
};

// The flow layout: items of one size in rows from the top left, wrapped at the view's width.
struct CollectionViewFlowLayout {
    Size itemSize{50, 50};
    EdgeInsets sectionInset{};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
};

// A grid of cells from a data source, laid out by a flow layout, scrolling vertically; a tap on an
// item selects it (one at a time) and tells the delegate. Only items in view have cells. Main thread.
class CollectionView : public ScrollView {
public:
    explicit CollectionView(const Rect& frame, CollectionViewFlowLayout layout = {});

    void setDataSource(std::weak_ptr<CollectionViewDataSource> dataSource) { dataSource_ = std::move(dataSource); }
    void setCollectionDelegate(std::weak_ptr<CollectionViewDelegate> delegate) { delegate_ = std::move(delegate); }
    const CollectionViewFlowLayout& layout() const { return layout_; }
    void setLayout(CollectionViewFlowLayout layout);
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }

    int numberOfItemsInSection(int section);
    void reloadData();
    std::shared_ptr<CollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier);

    // Where the item stands in the content.
    Rect frameForItemAtIndexPath(const IndexPath& indexPath) const;
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(const IndexPath& indexPath) const;
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells() const;
    std::optional<IndexPath> indexPathForSelectedItem() const { return selected_; }
    // Selects as a tap does, telling the delegate.
    void selectItemByUser(const IndexPath& indexPath);

    void setBounds(const Rect& bounds) override;
    void layoutSubviews() override;
    void touchesBegan(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;

private:
    int itemsPerRow() const;
    void layoutCells();
    // Takes the cell off the view and keeps it for reuse under its identifier.
    void enqueue(const std::shared_ptr<CollectionViewCell>& cell);
    int sections_ = 0;
    std::vector<int> items_;
    bool loaded_ = false;
    bool allowsSelection_ = true;
    std::optional<IndexPath> selected_;
    CollectionViewFlowLayout layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visible_;
    std::map<std::string, std::deque<std::shared_ptr<CollectionViewCell>>> reusable_;
};

} // namespace ui
