/*
 * Lays out four pictures as a chain, each placed from the frame of the one before, so moving one
 * shifts those after it.
 */
#include "VLGuideFirstView.h"

#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"

VLGuideFirstView::VLGuideFirstView(const CGRect& frame) : VLGuideOverlayView(frame) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  const CGFloat H = UIScreen::mainScreen().bounds().height();
  // The frame picture lies above the overlay's top, over the group tabs it frames.
  typeFrameImageView_ = addPicture(CGRect(0, -55, W, 55), QStringLiteral("引导订阅分类方框"), false, false);
  // On a 320 by 568 screen the line starts at (38.4, 0), the text at (176.4, 72.24) and the swipe
  // picture at (204.4, 140.4).
  const CGRect typeFrame = typeFrameImageView_->frame();
  lineImageView_ = addPicture(CGRect(0.12 * W, typeFrame.bottom(), 0.4 * W, 0.18 * H),
                              QStringLiteral("引导订阅一级分类线条"), true, true);
  const CGRect line = lineImageView_->frame();
  textImageView_ = addPicture(CGRect(line.right() + 10, line.bottom() - 30, 0.4 * W, 0.07 * H),
                              QStringLiteral("引导订阅一级分类文字"), true, false);
  const CGRect text = textImageView_->frame();
  slipRightImageView_ =
      addPicture(CGRect(text.right() - 100, text.bottom() + 0.05 * H, 100, 60), QStringLiteral("引导右滑"), true, true);
  // The view holds the recognizer, so the plain this lives as long as the action can run.
  onTap([this] { dismissFirst(); });
}

void VLGuideFirstView::dismissFirst() {
  // The delegate is held weakly; once it is gone, a tap does nothing.
  if (auto delegate = delegate_.lock()) delegate->dismissFirst();
}
