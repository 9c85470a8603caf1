/*
 * Every hook has a default, so a delegate overrides just the ones it cares about. The two
 * permission questions answer yes, the notifications do nothing, and a proposed move target is
 * accepted unchanged.
 */
#pragma once
// What a collection view tells its delegate: display, highlighting, selection and movement targets. It is the
// scroll delegate too.

#include "NSIndexPath.h"
#include "UIScrollViewDelegate.h"

#include <QString>

class UICollectionView;
class UICollectionViewCell;
class UICollectionReusableView;

class UICollectionViewDelegate : public UIScrollViewDelegate {
public:
  virtual bool shouldHighlightItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) {
    return true;
  }
  virtual bool shouldSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) {
    return true;
  }
  virtual void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) {}
  virtual void didDeselectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) {}
  // The cell arrives as a plain reference that carries no ownership, so code that wants it after
  // the call has to secure its lifetime some other way.
  virtual void willDisplayCell(UICollectionView& collectionView, UICollectionViewCell& cell,
                               const NSIndexPath& forItemAtIndexPath) {}
  virtual void didEndDisplayingCell(UICollectionView& collectionView, UICollectionViewCell& cell,
                                    const NSIndexPath& forItemAtIndexPath) {}
  virtual void willDisplaySupplementaryView(UICollectionView& collectionView, UICollectionReusableView& view,
                                            const QString& forElementKind, const NSIndexPath& atIndexPath) {}
  // An override can redirect a move, for example by returning originalIndexPath to name the place
  // the item started from.
  virtual NSIndexPath targetIndexPathForMoveFromItemAtIndexPath(UICollectionView& collectionView,
                                                                const NSIndexPath& originalIndexPath,
                                                                const NSIndexPath& toProposedIndexPath) {
    return toProposedIndexPath;
  }
};
