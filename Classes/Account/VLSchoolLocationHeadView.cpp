#include "VLSchoolLocationHeadView.h"

#include "UIKit/UIColor.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITextView.h"

VLSchoolLocationHeadView::VLSchoolLocationHeadView(const CGRect& frame) : UIView(frame) {
  locationLabel_ = std::make_shared<UILabel>(CGRect(20, 0, 80, 50));
  locationLabel_->setText(QStringLiteral("您的学校:"));
  locationLabel_->setTextAlignment(NSTextAlignment::Center);
  locationLabel_->setTextColor(UIColor::colorWithRGB255(85, 85, 85));
  locationLabel_->setFont(UIFont::systemFontOfSize(16));
  addSubview(locationLabel_);

  const double left = locationLabel_->frame().right();
  schoolNameTextView_ =
      std::make_shared<UITextView>(CGRect(left, 8, UIScreen::mainScreen().bounds().width() - left - 80, 34));
  schoolNameTextView_->setTintColor(UIColor::colorWithRGB255(255, 209, 69));
  schoolNameTextView_->setTextColor(UIColor::colorWithRGB255(51, 51, 51));
  schoolNameTextView_->setTextAlignment(NSTextAlignment::Left);
  schoolNameTextView_->setFont(UIFont::systemFontOfSize(16));
  addSubview(schoolNameTextView_);
}
