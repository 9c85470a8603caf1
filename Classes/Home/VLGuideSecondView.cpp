/*
 * Builds its picture chain backwards from the subscribe picture near the right edge, then passes
 * taps to a weakly held delegate.
 */
#include "VLGuideSecondView.h"

#include "UIKit/UIImageView.h"
#include "UIKit/UIScreen.h"

VLGuideSecondView::VLGuideSecondView(const CGRect& frame) : VLGuideOverlayView(frame) {
  const CGFloat W = UIScreen::mainScreen().bounds().width();
  subscriptionImageView_ = addPicture(CGRect(W - 65, 270, 50, 50), QStringLiteral("引导订阅"), true, true);
  const CGRect subscription = subscriptionImageView_->frame();
  lineImageView_ = addPicture(CGRect(subscription.left() - 120, subscription.bottom() - 100, 120, 100),
                              QStringLiteral("引导线条"), true, true);
  const CGRect line = lineImageView_->frame();
  textImageView_ =
      addPicture(CGRect(line.left() - 50, line.top() - 50, 100, 50), QStringLiteral("引导点击订阅文字"), true, true);
  onTap([this] { dismiss(); });
}

void VLGuideSecondView::dismiss() {
  if (auto delegate = delegate_.lock()) delegate->dismissSecond();
}
