/*
 * Lays out four pictures as a chain, each placed from the frame of the one before, so moving one
 * shifts all that follow.
 */
#include "VLHomeMainGuideFirstView.h"

#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"

VLHomeMainGuideFirstView::VLHomeMainGuideFirstView(const CGRect& frame) : VLGuideOverlayView(frame) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const CGFloat H = UIScreen::mainScreen().bounds().height();
  // The frame picture reaches above the overlay's top onto the channel bar it frames.
  typeFrameImageView_ = addPicture(CGRect(0, -41, W, 45), QStringLiteral("引导主界面分类框"), false, false);
  const CGRect typeFrame = typeFrameImageView_->frame();
  // On a 400 by 700 screen the frame picture ends at y = 4, so the line starts at (48, 4) and
  // measures 120 by 126.
  lineImageView_ =
      addPicture(CGRect(0.12 * W, typeFrame.bottom(), 0.3 * W, 0.18 * H), QStringLiteral("引导主界面线条"), true, true);
  const CGRect line = lineImageView_->frame();
  textImageView_ = addPicture(CGRect(line.right() + 10, line.bottom() - 50, 0.4 * W, 0.07 * H),
                              QStringLiteral("引导主界面点击右滑"), true, false);
  const CGRect text = textImageView_->frame();
  slipRightImageView_ =
      addPicture(CGRect(text.right() - 50, text.bottom() + 0.05 * H, 100, 60), QStringLiteral("引导右滑"), true, true);
  onTap([this] { dismissFirst(); });
}

void VLHomeMainGuideFirstView::dismissFirst() {
  // A delegate that is gone makes the tap do nothing.
  if (auto delegate = delegate_.lock()) delegate->dismissFirst();
}
