#pragma once
// One picture of the picker's grid: its thumbnail filling the cell, named by the picture's file name for
// accessibility (and so for the test driver).

#include "UICollectionViewCell.h"
#include "UIImageView.h"

class PhotoGridCell : public UICollectionViewCell {
public:
  explicit PhotoGridCell(const CGRect& frame = {});

  void showPicture(const QString& path, int thumbnailPixels);
  const QString& path() const { return path_; }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("PhotoGridCell"); }

private:
  std::shared_ptr<UIImageView> imageView_;
  QString path_;
};
