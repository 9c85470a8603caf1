/*
 * Makes a footer holding one text label; the given frame counts only for its width, since origin
 * and height are replaced.
 */
#include "VLHomeFooterView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"

VLHomeFooterView::VLHomeFooterView(const CGRect& frame, const QString& withText)
    : UIView(CGRect(0, 0, frame.width(), kHeight)) {
  const CGFloat w = frame.width();
  // For a width of 375 the label starts at 75 and is 225 wide, leaving 75 on either side.
  loadMoreText_ = std::make_shared<UILabel>(CGRect(0.2 * w, 0, 0.6 * w, kHeight));
  loadMoreText_->setText(withText);
  loadMoreText_->setTextColor(VLPalette::kSecondaryText);
  loadMoreText_->setTextAlignment(NSTextAlignment::Center);
  loadMoreText_->setFont(UIFont::fontWithName(QStringLiteral("Helvetica Neue"), VLFontScale::kBody));
  loadMoreText_->setNumberOfLines(2);
  addSubview(loadMoreText_);
}
