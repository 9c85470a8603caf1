/*
 * Passes an invalidation on to the collection view using the layout, and does nothing while there
 * is none.
 */
#include "UICollectionViewLayout.h"

#include "UICollectionView.h"

void UICollectionViewLayout::invalidateLayout() {
  if (collectionView_) collectionView_->layoutDidInvalidate();
}
