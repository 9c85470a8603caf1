#pragma once
// The image picker's grid: square items in rows of a fixed number of columns, left to right and top to bottom,
// with one spacing between columns and between rows, as the phone's photo grid lays them out. The columns and
// their spacing fill the width; an unfilled last row keeps its items at the left, under the columns above them
// (a flow layout would spread them over the row). One section.

#include "UICollectionViewLayout.h"

class PhotoGridLayout : public UICollectionViewLayout {
public:
  PhotoGridLayout(int columns, CGFloat spacing);

  // The side of an item for the collection view's width; at least 1.
  CGFloat itemSide() const;

  // UICollectionViewLayout:
  void prepareLayout() override;
  CGSize collectionViewContentSize() override;
  std::vector<Attributes> layoutAttributesForElementsInRect(const CGRect& rect) override;
  Attributes layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) override;
  bool shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) override;

private:
  CGFloat width() const;

  int columns_;
  CGFloat spacing_;
  CGFloat preparedWidth_ = -1;
  std::vector<Attributes> items_;
};
