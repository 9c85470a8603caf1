#pragma once
// One square picture of the photo album; a cell beyond the pictures shows none.

#include "UIKit/UICollectionViewCell.h"

class TaviImageView;

class TaviPhotoAlbumCollectionCell : public UICollectionViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("PhotoAlbumCollectionCell");

  explicit TaviPhotoAlbumCollectionCell(const CGRect& frame = {});

  std::shared_ptr<TaviImageView> imageView() const { return imageView_; }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviPhotoAlbumCollectionCell"); }

private:
  std::shared_ptr<TaviImageView> imageView_;
};
