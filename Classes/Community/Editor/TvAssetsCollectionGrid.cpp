/*
 * Shows one photo's thumbnail and lays a ticked veil over it while it is selected. The veil exists
 * only during selection: setSelected makes or drops it, and layoutSubviews replaces it when the
 * tile's size changes.
 */
#include "TvAssetsCollectionGrid.h"

#include "TvAssetsCollectionOverlayView.h"

#include "Other/VLPalette.h"
#include "UIKit/UIImageView.h"

TvAssetsCollectionGrid::TvAssetsCollectionGrid(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(VLPalette::Community::kPickerTile);
  imageView_ = std::make_shared<UIImageView>(bounds());
  imageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  imageView_->setClipsToBounds(true);
  addSubview(imageView_);
}

std::shared_ptr<UIImage> TvAssetsCollectionGrid::blankImage() {
  static const std::shared_ptr<UIImage> blank = [] {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(VLPalette::kPanel);
    return UIImage::imageWithQImage(image);
  }();
  return blank;
}

// Leaves the selection alone, so a tile reused for another photo needs setSelected as well. A null
// asset shows the blank picture.
void TvAssetsCollectionGrid::setAsset(const ALAssetRef& asset) {
  asset_ = asset;
  auto thumbnail = asset ? asset->thumbnail() : nullptr;
  imageView_->setImage(thumbnail ? thumbnail : blankImage());
}

void TvAssetsCollectionGrid::setSelected(bool selected) {
  isSelected_ = selected;
  if (!selected) {
    if (overlayView_) overlayView_->removeFromSuperview();
    overlayView_.reset();
    return;
  }
  // Selecting twice must not stack a second veil.
  if (overlayView_) return;
  overlayView_ = std::make_shared<TvAssetsCollectionOverlayView>(bounds());
  addSubview(overlayView_);
}

void TvAssetsCollectionGrid::layoutSubviews() {
  imageView_->setFrame(bounds());
  // The veil places its tick once, from the size it is built with, so a new size needs a new veil
  // rather than a new frame.
  if (overlayView_ && overlayView_->frame().size() != bounds().size()) {
    overlayView_->removeFromSuperview();
    overlayView_ = std::make_shared<TvAssetsCollectionOverlayView>(bounds());
    addSubview(overlayView_);
  }
}
