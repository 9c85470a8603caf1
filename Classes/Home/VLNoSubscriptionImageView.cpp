/*
 * Fills a picture view and a caption from one string, looked up by item number in the constructor,
 * since the caption's text doubles as the image's name. Nothing here changes them later.
 */
#include "VLNoSubscriptionImageView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UILabel.h"

QString VLNoSubscriptionImageView::textForItemNumber(qint64 itemNumber) {
  switch (itemNumber) {
    case 2: return QStringLiteral("点击右上角订阅分类哦");
    case 3: return QStringLiteral("点击右上角获得超能力");
    case 4: return QStringLiteral("天空飘来五个字 点击右上角");
    case 5: return QStringLiteral("点击右上角有点意思哦");
    default: return {};
  }
}

VLNoSubscriptionImageView::VLNoSubscriptionImageView(const CGRect& frame, qint64 withItemNumber) : UIImageView(frame) {
  noSubscriptionImageView_ = std::make_shared<UIImageView>(CGRect(0, 0, 160, 200));
  noSubscriptionImageView_->setContentMode(UIViewContentMode::ScaleAspectFit);
  const CGFloat bottom = noSubscriptionImageView_->frame().bottom();
  CGRect label(0, bottom, 160, 30);
  // The picture ends at y 200. Item 2 lifts the caption to 190, over the picture's last 10 points;
  // item 4 widens it to 200 from x -20, so its centre stays at x 80.
  if (withItemNumber == 2) label.moveTop(bottom - 10);
  if (withItemNumber == 4) label = CGRect(-20, bottom, 200, 30);
  noSubscriptionLabel_ = std::make_shared<UILabel>(label);
  noSubscriptionLabel_->setTextColor(VLPalette::kPlaceholder);
  noSubscriptionLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  noSubscriptionLabel_->setAdjustsFontSizeToFitWidth(true);
  const QString text = textForItemNumber(withItemNumber);
  if (!text.isEmpty()) {
    noSubscriptionImageView_->setImage(UIImage::imageNamed(text));
    noSubscriptionLabel_->setText(text);
  }
  addSubview(noSubscriptionImageView_);
  addSubview(noSubscriptionLabel_);
}
