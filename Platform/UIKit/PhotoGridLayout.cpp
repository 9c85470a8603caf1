/*
 * Computes all item frames in prepareLayout() and answers later queries from that list. The list
 * is in item order, so an index path's item is also its index there.
 */
#include "PhotoGridLayout.h"

#include "UICollectionView.h"

#include <algorithm>
#include <cmath>

// At least one column, since the columns are divided by.
PhotoGridLayout::PhotoGridLayout(int columns, CGFloat spacing) : columns_(std::max(1, columns)), spacing_(spacing) {}

CGFloat PhotoGridLayout::width() const { return collectionView() ? collectionView()->bounds().width() : 0; }

CGFloat PhotoGridLayout::itemSide() const {
  // Rounded down so that a row never overruns: 320 wide with 4 columns and spacing 2 gives
  // floor(314 / 4) = 78, leaving 2 points free at the right.
  return std::max<CGFloat>(1, std::floor((width() - spacing_ * (columns_ - 1)) / columns_));
}

void PhotoGridLayout::prepareLayout() {
  preparedWidth_ = width();
  items_.clear();
  UICollectionView* view = collectionView();
  const qint64 count = view ? view->numberOfItemsInSection(0) : 0;
  const CGFloat side = itemSide();
  for (qint64 item = 0; item < count; ++item) {
    auto attributes = UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(NSIndexPath(0, item));
    // With a side of 78 and spacing 2, item 5 is in column 1 of row 1, at (80, 80).
    attributes->setFrame(
        CGRect((item % columns_) * (side + spacing_), double(item / columns_) * (side + spacing_), side, side));
    items_.push_back(attributes);
  }
}

CGSize PhotoGridLayout::collectionViewContentSize() {
  // Rows fill in order, so the last item reaches lowest.
  const CGFloat bottom = items_.empty() ? 0 : items_.back()->frame().bottom();
  return CGSize(preparedWidth_, bottom);
}

std::vector<UICollectionViewLayout::Attributes> PhotoGridLayout::layoutAttributesForElementsInRect(const CGRect& rect) {
  std::vector<Attributes> shown;
  std::copy_if(items_.begin(), items_.end(), std::back_inserter(shown),
               [&rect](const Attributes& attributes) { return attributes->frame().intersects(rect); });
  return shown;
}

UICollectionViewLayout::Attributes PhotoGridLayout::layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) {
  if (indexPath.section() != 0 || indexPath.item() < 0 || size_t(indexPath.item()) >= items_.size()) return nullptr;
  return items_[size_t(indexPath.item())];
}

bool PhotoGridLayout::shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) {
  // Scrolling moves only the origin of the bounds, which must not rebuild the list.
  return newBounds.width() != preparedWidth_;
}
