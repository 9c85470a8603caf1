#include "PhotoGridCell.h"

#include "PhotoAlbum.h"

#include <QFileInfo>

PhotoGridCell::PhotoGridCell(const CGRect& frame)
    : UICollectionViewCell(frame), imageView_(std::make_shared<UIImageView>()) {
  imageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  contentView()->addSubview(imageView_);
  setBackgroundColor(QColor(230, 230, 230));
}

void PhotoGridCell::showPicture(const QString& path, int thumbnailPixels) {
  path_ = path;
  setAccessibilityLabel(QFileInfo(path).fileName());
  imageView_->setImage(PhotoAlbum::thumbnail(path, thumbnailPixels));
}

void PhotoGridCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  imageView_->setFrame(contentView()->bounds());
}
