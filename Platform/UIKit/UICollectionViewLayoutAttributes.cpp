/*
 * Makes attributes whose identity is already set, leaving the frame and appearance at their
 * defaults for the layout to fill in.
 */
#include "UICollectionViewLayoutAttributes.h"

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(const NSIndexPath& indexPath) {
  // Category and kind are left alone because their defaults already describe a cell.
  auto attributes = std::make_shared<UICollectionViewLayoutAttributes>();
  attributes->indexPath_ = indexPath;
  return attributes;
}

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind(const QString& elementKind,
                                                                             const NSIndexPath& withIndexPath) {
  auto attributes = std::make_shared<UICollectionViewLayoutAttributes>();
  attributes->indexPath_ = withIndexPath;
  attributes->category_ = UICollectionElementCategory::SupplementaryView;
  attributes->kind_ = elementKind;
  return attributes;
}

// The copy is independent, so changing it leaves other holders of the original unaffected.
std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayoutAttributes::copy() const {
  return std::make_shared<UICollectionViewLayoutAttributes>(*this);
}

void UICollectionViewLayoutAttributes::setSize(const CGSize& size) {
  // Resizing happens around the centre: a 100 by 50 frame at the origin set to 50 by 50 moves to x
  // 25, y 0.
  const CGPoint middle = frame_.center();
  frame_.setSize(size);
  frame_.moveCenter(middle);
}
