#include "VLHomeFooterView.h"

#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"

VLHomeFooterView::VLHomeFooterView(const CGRect& frame, const QString& withText)
    : UIView(CGRect(0, 0, frame.width(), kHeight)) {
  const CGFloat w = frame.width();
  loadMoreText_ = std::make_shared<UILabel>(CGRect(0.2 * w, 0, 0.6 * w, kHeight));
  loadMoreText_->setText(withText);
  loadMoreText_->setTextColor(QColor(102, 102, 102));
  loadMoreText_->setTextAlignment(NSTextAlignment::Center);
  loadMoreText_->setFont(UIFont::fontWithName(QStringLiteral("Helvetica Neue"), 14));
  loadMoreText_->setNumberOfLines(2);
  addSubview(loadMoreText_);
}
