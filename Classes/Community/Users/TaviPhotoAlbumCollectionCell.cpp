/*
 * Shows one picture as a square as wide as the cell; the constructor makes the image view with an
 * empty frame, and each layout pass gives it its real size.
 */
#include "TaviPhotoAlbumCollectionCell.h"

#include "Community/Feeds/TaviImageView.h"

TaviPhotoAlbumCollectionCell::TaviPhotoAlbumCollectionCell(const CGRect& frame)
    : UICollectionViewCell(frame), imageView_(TaviImageView::imageViewWithFrame({})) {
  // The square cut of the picture.
  imageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  // Aspect fill lets a picture that is not square reach past the frame, so the overflow has to be
  // cut off.
  imageView_->setClipsToBounds(true);
  contentView()->addSubview(imageView_);
}

void TaviPhotoAlbumCollectionCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  const double side = bounds().width();
  imageView_->setFrame({0, 0, side, side});
}
