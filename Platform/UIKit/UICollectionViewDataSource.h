/*
 * An implementer must supply item counts and cells, while the remaining questions have defaults:
 * one section, no supplementary views and no moving of items. Each call names the collection view
 * that asks, so one object can serve several.
 */
#pragma once
// What a collection view asks of its data: sections, items and their cells, supplementary views, and moves.

#include "NSIndexPath.h"

#include <QString>
#include <memory>

class UICollectionView;
class UICollectionViewCell;
class UICollectionReusableView;

class UICollectionViewDataSource {
public:
  virtual ~UICollectionViewDataSource() = default;

  virtual qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) = 0;
  virtual std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                       const NSIndexPath& indexPath) = 0;
  virtual qint64 numberOfSectionsInCollectionView(UICollectionView& collectionView) { return 1; }
  virtual std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                                      const QString& kind,
                                                                                      const NSIndexPath& atIndexPath) {
    // A flow layout makes header and footer attributes from their sizes alone, so a source used
    // with non-zero sizes needs to override this.
    return nullptr;
  }
  // Interactive movement starts only for items this allows.
  virtual bool canMoveItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) { return false; }
  // Does nothing by default, so a source that allows moves has to override it to reorder its own
  // data.
  virtual void moveItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& sourceIndexPath,
                                   const NSIndexPath& toIndexPath) {}
};
