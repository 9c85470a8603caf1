/*
 * Hands the zoom to FullScreenImageZoom with a background alpha of 0.5; showing and hiding share
 * one static rectangle, so each show replaces the last one's.
 */
#include "VLZoomImage.h"

#include "FullScreenImageZoom.h"

namespace {

constexpr double kBackgroundAlpha = 0.5;

CGRect& keptFrame() {
  static CGRect frame;
  return frame;
}

}  // namespace

CGRect VLZoomImage::oldFrame() { return keptFrame(); }

void VLZoomImage::showImage(const std::shared_ptr<UIImageView>& imageView) {
  FullScreenImageZoom::show(imageView, kBackgroundAlpha, keptFrame(), &VLZoomImage::hideImage);
}

void VLZoomImage::hideImage(UIGestureRecognizer& tap) { FullScreenImageZoom::hide(tap, keptFrame()); }
