#pragma once
// What the cascade layout asks of its collection view's delegate: every item's size, and optionally the
// header and footer heights of each section (no answer keeps the layout's own heights).

#include "UIKit/UICollectionViewDelegate.h"
#include "UIKit/UIGeometry.h"

#include <optional>

class CascadeFlowLayout;

class CascadeFlowLayoutDelegate : public UICollectionViewDelegate {
public:
  virtual CGSize sizeForItemAtIndexPath(UICollectionView& collectionView, CascadeFlowLayout& layout,
                                        const NSIndexPath& indexPath) = 0;
  virtual std::optional<CGFloat> heightForHeaderInSection(UICollectionView& collectionView, CascadeFlowLayout& layout,
                                                          qint64 section) {
    return std::nullopt;
  }
  virtual std::optional<CGFloat> heightForFooterInSection(UICollectionView& collectionView, CascadeFlowLayout& layout,
                                                          qint64 section) {
    return std::nullopt;
  }
};
