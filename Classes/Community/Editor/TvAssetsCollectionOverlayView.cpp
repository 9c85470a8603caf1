/*
 * Lays a translucent veil with a softly shadowed tick near its bottom right corner.
 */
#include "TvAssetsCollectionOverlayView.h"

#include "TvAssetsCollectionCheckMarkView.h"

#include "Other/VLPalette.h"

namespace {
constexpr double kMarkInset = 28;
}  // namespace

TvAssetsCollectionOverlayView::TvAssetsCollectionOverlayView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(VLPalette::Community::kPickerOverlay);
  const double side = TvAssetsCollectionCheckMarkView::kSide;
  // The 24-point tick starts 28 points before the edges, leaving 4 free: on a 75-point tile it
  // spans 47 to 71. Later resizing doesn't move it.
  checkmarkView_ = std::make_shared<TvAssetsCollectionCheckMarkView>(
      CGRect(frame.width() - kMarkInset, frame.height() - kMarkInset, side, side));
  checkmarkView_->layer().setShadowColor(VLPalette::kQuietText);
  checkmarkView_->layer().setShadowOffset({0, 0});
  checkmarkView_->layer().setShadowOpacity(0.6);
  checkmarkView_->layer().setShadowRadius(2);
  addSubview(checkmarkView_);
}
