/*
 * Builds a guide page whose tap area reports the page's tag to a weakly held delegate, and reads
 * its picture only on request.
 */
#include "VLUserGuideImageView.h"

#include "UIKit/UIImage.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITapGestureRecognizer.h"

VLUserGuideImageView::VLUserGuideImageView(const CGRect& frame, qint64 tag, const QString& imageString)
    : UIImageView(frame), imageString_(imageString) {
  setTag(tag);
  setUserInteractionEnabled(true);
  const CGRect screen = UIScreen::mainScreen().bounds();
  // Centred on the bottom edge: on a 320 by 568 screen it spans x 85 to 235 and y 418 to 568.
  downTapView_ = std::make_shared<UIView>(CGRect(screen.width() / 2 - 75, screen.height() - 150, 150, 150));
  downTapView_->setTag(tag);
  downTapView_->addGestureRecognizer(
      std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { pageTurn(); }));
  if (tag != kLastPage) addSubview(downTapView_);
}

void VLUserGuideImageView::loadPicture() {
  if (!image()) setImage(UIImage::imageNamed(imageString_));
}

void VLUserGuideImageView::pageTurn() {
  if (auto delegate = delegate_.lock()) delegate->pageTurn(downTapView_->tag());
}
