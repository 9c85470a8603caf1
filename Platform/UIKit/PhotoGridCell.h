#pragma once
// One picture of the picker's grid: its thumbnail filling the cell, named by the picture's file name for
// accessibility (and so for the test driver); in a multi-picture picker a blue disc with its tick order.

#include "UICollectionViewCell.h"
#include "UIImageView.h"
#include "UILabel.h"

class PhotoGridCell : public UICollectionViewCell {
public:
  explicit PhotoGridCell(const CGRect& frame = {});

  void showPicture(const QString& path, int thumbnailPixels);
  const QString& path() const { return path_; }
  // The picture's place among the ticked ones of a multi-picture picker, from 1; 0 shows no tick.
  void setSelectionOrder(qsizetype order);
  qsizetype selectionOrder() const { return selectionOrder_; }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("PhotoGridCell"); }

private:
  std::shared_ptr<UIImageView> imageView_;
  QString path_;
  std::shared_ptr<UILabel> tick_;
  qsizetype selectionOrder_ = 0;
};
