/*
 * A plain record, passed around by shared pointer, that identifies an element by path, category
 * and kind and describes how it appears. Frame, centre and size all read and write the same
 * rectangle, so setting one changes what the others return. Changing a record notifies nobody.
 */
#pragma once
// Where a layout puts one element of a collection view: a cell or a supplementary view of some kind, with its
// frame, transparency, stacking order and transform. Layouts make and keep these; the collection view applies them.

#include "NSIndexPath.h"
#include "UIGeometry.h"

#include <QString>
#include <memory>

enum class UICollectionElementCategory { Cell, SupplementaryView, DecorationView };

class UICollectionViewLayoutAttributes {
public:
  static std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForCellWithIndexPath(
      const NSIndexPath& indexPath);
  static std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
      const QString& elementKind, const NSIndexPath& withIndexPath);

  // Has to be public because the factories build through make_shared. An object made this way
  // counts as a cell.
  UICollectionViewLayoutAttributes() = default;
  UICollectionViewLayoutAttributes(const UICollectionViewLayoutAttributes&) = default;
  UICollectionViewLayoutAttributes& operator=(const UICollectionViewLayoutAttributes&) = default;
  std::shared_ptr<UICollectionViewLayoutAttributes> copy() const;

  CGRect frame() const { return frame_; }
  void setFrame(const CGRect& frame) { frame_ = frame; }
  CGPoint center() const { return frame_.center(); }
  // Moves the rectangle and keeps its size, the counterpart of setSize, which keeps the centre.
  void setCenter(const CGPoint& center) { frame_.moveCenter(center); }
  CGSize size() const { return frame_.size(); }
  void setSize(const CGSize& size);
  CGAffineTransform transform() const { return transform_; }
  // Kept apart from the frame: setting a transform does not alter the stored rectangle, and
  // setting the frame does not reset the transform.
  void setTransform(const CGAffineTransform& transform) { transform_ = transform; }
  double alpha() const { return alpha_; }
  void setAlpha(double alpha) { alpha_ = alpha; }
  qint64 zIndex() const { return zIndex_; }
  void setZIndex(qint64 zIndex) { zIndex_ = zIndex; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  NSIndexPath indexPath() const { return indexPath_; }
  void setIndexPath(const NSIndexPath& indexPath) { indexPath_ = indexPath; }
  // Category and kind have no setters; the factory that makes the object decides them.
  UICollectionElementCategory representedElementCategory() const { return category_; }
  // Empty for cells.
  QString representedElementKind() const { return kind_; }

private:
  CGRect frame_;
  CGAffineTransform transform_;
  // The defaults describe an opaque, visible element at stacking level 0, so a layout need only
  // set what differs.
  double alpha_ = 1.0;
  qint64 zIndex_ = 0;
  bool hidden_ = false;
  NSIndexPath indexPath_;
  UICollectionElementCategory category_ = UICollectionElementCategory::Cell;
  QString kind_;
};
