#include "TaviGridView.h"

#include "Foundation/WeakSelf.h"
#include "Kits/CommunityKit.h"
#include "UIKit/UITapGestureRecognizer.h"

TaviGridView::TaviGridView(const CGRect& frame) : UIView(frame) {}

std::shared_ptr<TaviGridView> TaviGridView::make(const QList<CommunityImage>& images,
                                                 const std::shared_ptr<UIImage>& placeholder, quint64 cellPad) {
  auto grid = std::make_shared<TaviGridView>();
  grid->cellPad_ = cellPad;
  grid->placeholder_ = placeholder;
  grid->makeThumbnails(0);
  grid->setArray(images);
  return grid;
}

void TaviGridView::setImages(const QList<CommunityImage>& images, const std::shared_ptr<UIImage>& placeholder,
                             quint64 cellPad) {
  for (const auto& thumbnail : arrayImageView_) thumbnail->removeFromSuperview();
  cellPad_ = cellPad;
  placeholder_ = placeholder;
  imageDeltaWidth_ = float((frame().width() - 2.0 * cellPad) / kColumns);
  makeThumbnails(std::trunc(imageDeltaWidth_));
  setArray(images);
}

void TaviGridView::makeThumbnails(double side) {
  arrayImageView_.clear();
  for (int k = 0; k < kMaximumPictures; ++k) {
    const double x = (k % kColumns) * (side + cellPad_);
    const double y = (k / kColumns) * (side + cellPad_);
    auto thumbnail = TaviImageView::imageViewWithFrame(side > 0 ? CGRect(x, y, side, side) : CGRect());
    thumbnail->setImage(placeholder_);
    thumbnail->setTag(kFirstTag + k);
    thumbnail->setUserInteractionEnabled(true);
    arrayImageView_.push_back(thumbnail);
  }
}

void TaviGridView::setArray(const QList<CommunityImage>& images) {
  imageModels_ = images;
  if (images.isEmpty()) {
    setFrame(CGRectZero);
    return;
  }
  const qsizetype rows = (images.size() - 1) / kColumns + 1;
  CGRect grid = frame();
  grid.setHeight(cellPad_ + rows * (cellPad_ + imageDeltaWidth_));
  setFrame(grid);
  for (qsizetype k = 0; k < images.size() && k < qsizetype(arrayImageView_.size()); ++k) {
    const auto& thumbnail = arrayImageView_[k];
    thumbnail->cropToSquare();
    if (thumbnail->superview() != this) addSubview(thumbnail);
    thumbnail->setImageURL(images.at(k).thumbnail, placeholder_);
    thumbnail->addGestureRecognizer(std::make_shared<UITapGestureRecognizer>(
        [weak = weakSelf(this)](UIGestureRecognizer& tap) {
          if (auto self = weak.lock()) self->tapImageView(tap);
        }));
  }
  for (qsizetype k = images.size(); k < kMaximumPictures; ++k) arrayImageView_[k]->removeFromSuperview();
}

void TaviGridView::removeAllSubviews() {
  for (const auto& thumbnail : arrayImageView_) thumbnail->removeFromSuperview();
}

void TaviGridView::startDownload() {
  for (const auto& thumbnail : arrayImageView_) thumbnail->startLoading();
}

void TaviGridView::tapImageView(UIGestureRecognizer& recognizer) { tapAtPoint(recognizer.locationInView(this)); }

void TaviGridView::tapAtPoint(const CGPoint& point) {
  std::shared_ptr<TaviImageView> tapped;
  for (const auto& thumbnail : arrayImageView_) {
    // Thumbnails beyond the pictures are out of the grid and take no taps.
    if (thumbnail->superview() == this && CGRectContainsPoint(thumbnail->frame(), point)) {
      tapped = thumbnail;
      break;
    }
  }
  if (!tapped || tapped->tag() < kFirstTag) {
    CommunityKit::log(QStringLiteral("sorry,you didn't select the imageview"));
    return;
  }
  viewerController_ = TaviGridViewerController::make(imageModels_, tapped->tag() - kFirstTag);
  viewerController_->setCacheSecondes(kCacheSeconds);
  viewerController_->setModalTransitionStyle(UIModalTransitionStyle::CrossDissolve);
  if (tapInImage_) tapInImage_(viewerController_, tapped);
}
