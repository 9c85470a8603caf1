/*
 * UICollectionViewFlowLayout finds this interface by a dynamic cast of the collection view's
 * delegate, so a delegate of the plain base type is simply not asked. The section questions are
 * put once per section in each preparation, the size question while lines are being filled.
 */
#pragma once
// Per-item and per-section answers a flow layout takes from the collection view's delegate. Each is optional:
// no answer leaves the layout's own property.

#include "UICollectionViewDelegate.h"
#include "UIGeometry.h"

#include <optional>

class UICollectionViewLayout;

class UICollectionViewDelegateFlowLayout : public UICollectionViewDelegate {
public:
  // An item that does not fit on one line is asked about again for the next, so the answer should
  // stay the same within a pass.
  virtual std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                                       const NSIndexPath& indexPath) {
    return std::nullopt;
  }
  virtual std::optional<UIEdgeInsets> insetForSectionAtIndex(UICollectionView& collectionView,
                                                             UICollectionViewLayout& layout, qint64 section) {
    return std::nullopt;
  }
  // Zero is an answer too: it makes lines touch, while nullopt keeps the layout's own spacing.
  virtual std::optional<CGFloat> minimumLineSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                                     UICollectionViewLayout& layout, qint64 section) {
    return std::nullopt;
  }
  virtual std::optional<CGFloat> minimumInteritemSpacingForSectionAtIndex(UICollectionView& collectionView,
                                                                          UICollectionViewLayout& layout,
                                                                          qint64 section) {
    return std::nullopt;
  }
  // Just the length along the scrolling axis counts. When scrolling vertically, a size of 0 by 40
  // gives a header 40 high across the full width.
  virtual std::optional<CGSize> referenceSizeForHeaderInSection(UICollectionView& collectionView,
                                                                UICollectionViewLayout& layout, qint64 section) {
    return std::nullopt;
  }
  virtual std::optional<CGSize> referenceSizeForFooterInSection(UICollectionView& collectionView,
                                                                UICollectionViewLayout& layout, qint64 section) {
    return std::nullopt;
  }
};
