#pragma once
// The base of collection view layouts. A layout is prepared after every reload or invalidation, then answers
// where each element goes. Subclasses override prepareLayout, collectionViewContentSize and the attribute queries.

#include "NSIndexPath.h"
#include "UICollectionViewLayoutAttributes.h"
#include "UIGeometry.h"

#include <QString>
#include <memory>
#include <vector>

class UICollectionView;

inline const QString UICollectionElementKindSectionHeader = QStringLiteral("UICollectionElementKindSectionHeader");
inline const QString UICollectionElementKindSectionFooter = QStringLiteral("UICollectionElementKindSectionFooter");

class UICollectionViewLayout {
public:
  using Attributes = std::shared_ptr<UICollectionViewLayoutAttributes>;

  UICollectionViewLayout() = default;
  UICollectionViewLayout(const UICollectionViewLayout&) = delete;
  UICollectionViewLayout& operator=(const UICollectionViewLayout&) = delete;
  virtual ~UICollectionViewLayout() = default;

  // The collection view using this layout; null before it is given to one.
  UICollectionView* collectionView() const { return collectionView_; }

  virtual void prepareLayout() {}
  virtual CGSize collectionViewContentSize() { return {}; }
  virtual std::vector<Attributes> layoutAttributesForElementsInRect(const CGRect& rect) { return {}; }
  virtual Attributes layoutAttributesForItemAtIndexPath(const NSIndexPath& indexPath) { return nullptr; }
  virtual Attributes layoutAttributesForSupplementaryViewOfKind(const QString& elementKind,
                                                                const NSIndexPath& atIndexPath) {
    return nullptr;
  }
  virtual bool shouldInvalidateLayoutForBoundsChange(const CGRect& newBounds) { return false; }
  // Where a drag's motion comes to rest; the default keeps the scroll view's own choice.
  virtual CGPoint targetContentOffsetForProposedContentOffset(const CGPoint& proposedContentOffset,
                                                              const CGPoint& withScrollingVelocity) {
    return proposedContentOffset;
  }
  // The collection view prepares the layout again before it next places anything.
  virtual void invalidateLayout();

private:
  friend class UICollectionView;
  // The collection view owns its layout and clears this before it goes.
  UICollectionView* collectionView_ = nullptr;
};
