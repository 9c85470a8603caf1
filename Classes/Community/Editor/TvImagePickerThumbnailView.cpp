/*
 * Draws an album's first photos as a stack of white-edged squares. setAssetsGroup collects up to
 * three thumbnails, squares derives the frames from their number, and drawRect pairs the two.
 */
#include "TvImagePickerThumbnailView.h"

#include "TvAssetsCollectionGrid.h"

#include <QPainter>

TvImagePickerThumbnailView::TvImagePickerThumbnailView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(Qt::transparent);
}

void TvImagePickerThumbnailView::setAssetsGroup(const ALAssetsGroupRef& group) {
  assetsGroup_ = group;
  thumbnailImages_.clear();
  if (group) {
    group->enumerateAssets(false, [this](const ALAssetRef& asset, qsizetype, bool& stop) {
      auto thumbnail = asset->thumbnail();
      thumbnailImages_.append(thumbnail ? thumbnail : TvAssetsCollectionGrid::blankImage());
      // Stops the enumeration at the third photo, so a large album costs no more than a small one.
      stop = thumbnailImages_.size() >= kMaxImages;
    });
  }
  setNeedsDisplay();
}

QList<CGRect> TvImagePickerThumbnailView::squares() const {
  const qsizetype count = thumbnailImages_.size();
  QList<CGRect> squares;
  // Bottoms lie at 62, 68 and 74 and tops at 0, 2 and 4, so the back squares show as strips above
  // the front one. A larger kMaxImages would need more frames here.
  if (count == 3) squares.append(CGRect(4, 0, 62, 62));
  if (count >= 2) squares.append(CGRect(2, 2, 66, 66));
  if (count >= 1) squares.append(CGRect(0, 4, 70, 70));
  return squares;
}

void TvImagePickerThumbnailView::drawRect(QPainter& painter, const CGRect&) {
  const QList<CGRect> frames = squares();
  for (qsizetype i = 0; i < frames.size(); ++i) {
    // Back to front: the last image drawn first.
    const auto& image = thumbnailImages_[frames.size() - 1 - i];
    painter.fillRect(frames[i], Qt::white);
    image->drawInRect(painter, frames[i].adjusted(0.5, 0.5, -0.5, -0.5));
  }
}
