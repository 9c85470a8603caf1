/*
 * Places three pictures from the screen's right edge inwards, each from the frame of the one
 * before, and passes the tap to a weakly held delegate.
 */
#include "VLHomeMainGuideSecondView.h"

#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"

VLHomeMainGuideSecondView::VLHomeMainGuideSecondView(const CGRect& frame) : VLGuideOverlayView(frame) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  // Over the subscribe button of the navigation bar.
  subscriptionImageView_ = addPicture(CGRect(W - 42, 28, 25, 25), QStringLiteral("引导发现"), true, true);
  const CGRect subscription = subscriptionImageView_->frame();
  // At a width of 375 the button picture spans x 333 to 358, so the line runs from 253 to 343.
  lineImageView_ = addPicture(CGRect(subscription.left() - 80, subscription.bottom(), 90, 120),
                              QStringLiteral("引导主界面线条2"), true, true);
  const CGRect line = lineImageView_->frame();
  textImageView_ =
      addPicture(CGRect(line.left() - 130, line.bottom(), 130, 50), QStringLiteral("引导主界面文字"), true, true);
  onTap([this] { dismissSecond(); });
}

void VLHomeMainGuideSecondView::dismissSecond() {
  if (auto delegate = delegate_.lock()) delegate->dismissSecond();
}
