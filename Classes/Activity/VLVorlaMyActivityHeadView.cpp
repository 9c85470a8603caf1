/*
 * Draws the summary above the week strip: the streak on the left and on a calendar in the middle,
 * the points on the right and the donation under the calendar. The constructor places everything
 * from the frame, and the points and the amount stay blank until setHeadViewDetail is called.
 * hideDonation is for a head without the donation lines and gives their room to a larger calendar.
 */
#include "VLVorlaMyActivityHeadView.h"

#include "VLActivityPage.h"
#include "VLVorlaAddActivityModel.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

namespace {


}  // namespace

VLVorlaMyActivityHeadView::VLVorlaMyActivityHeadView(const CGRect& frame) : UIView(frame) {
  const CGFloat w = frame.width();
  const CGFloat h = frame.height();
  setBackgroundColor(Qt::white);
  // The width leaves room for the centred calendar: in a head 320 by 160 this label spans x 10 to
  // 70 and the calendar 128 to 192.
  launchCardDaysLabel_ = VLActivityPage::label(CGRect(10, 20, w / 2 - h / 2 - 20, 20), VLPalette::kActivityDate,
                                               VLFontScale::kFootnote, NSTextAlignment::Left);
  launchCardDaysLabel_->setAdjustsFontSizeToFitWidth(true);
  launchCardDaysLabel_->setText(QStringLiteral("连续打卡  天"));
  integrlTopLabel_ = VLActivityPage::label(CGRect(w - 100, 20, 90, 20), VLPalette::kTertiaryText,
                                           VLFontScale::kFootnote, NSTextAlignment::Right);
  integrlTopLabel_->setText(QStringLiteral("累计积分"));
  integrlCountLabel_ = VLActivityPage::label(CGRect(w - 100, 45, 90, 20), VLPalette::kTertiaryText,
                                             VLFontScale::kCallout, NSTextAlignment::Right);
  integrlCountLabel_->setAdjustsFontSizeToFitWidth(true);
  DateImageView_ = std::make_shared<UIImageView>(CGRect(w / 2 - 0.2 * h, 20, 0.4 * h, 0.4 * h));
  DateImageView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  DateImageView_->setImage(UIImage::imageNamed(QStringLiteral("date")));
  DateImageView_->layer().setBorderWidth(1);
  DateImageView_->layer().setBorderColor(VLPalette::kPoints);
  DateImageView_->layer().setCornerRadius(5);
  const CGFloat iw = DateImageView_->frame().width();
  const CGFloat ih = DateImageView_->frame().height();
  // Covers the lower half of the calendar and 5 points more, in the picture's own coordinates. It
  // is a child of the picture and moves with it, so it is missing from the list of views added
  // below.
  DateLabel_ = VLActivityPage::label(CGRect(0, ih / 2 - 5, iw, ih / 2 + 5), VLPalette::kDeepAccent,
                                     VLFontScale::kSmallTitle, NSTextAlignment::Center);
  DateLabel_->setText(QStringLiteral("天"));
  DateImageView_->addSubview(DateLabel_);
  // The donation lines hang from the calendar's frame. With a head 160 high the calendar ends at y
  // 84, the caption takes 94 to 114 and the amount 119 to 139.
  const CGRect date = DateImageView_->frame();
  loveDonateLabel_ = VLActivityPage::label(CGRect(date.x(), date.bottom() + 10, date.width(), 20), VLPalette::kPoints,
                                           VLFontScale::kCallout, NSTextAlignment::Center);
  loveDonateLabel_->setText(QStringLiteral("爱心捐赠"));
  // A short head makes the calendar, and so these two lines, narrow.
  loveDonateLabel_->setAdjustsFontSizeToFitWidth(true);
  // Sits 5 points right of the caption's frame, outside the calendar's width.
  loveDonateImageView_ =
      std::make_shared<UIImageView>(CGRect(loveDonateLabel_->frame().right() + 5, date.bottom() + 10, 12, 12));
  loveDonateImageView_->setImage(UIImage::imageNamed(QStringLiteral("love")));
  loveDonateMoneyLabel_ =
      VLActivityPage::label(CGRect(date.x(), loveDonateLabel_->frame().bottom() + 5, date.width(), 20),
                            VLPalette::kPoints, VLFontScale::kMediumTitle, NSTextAlignment::Center);
  loveDonateMoneyLabel_->setAdjustsFontSizeToFitWidth(true);
  for (const auto& view : std::initializer_list<std::shared_ptr<UIView>>{
           launchCardDaysLabel_, integrlTopLabel_, integrlCountLabel_, DateImageView_, loveDonateLabel_,
           loveDonateImageView_, loveDonateMoneyLabel_}) {
    addSubview(view);
  }
}

// The streak is formatted once and shown in two places, so both agree. The donation is rounded to
// two decimals: 3.456 shows as "¥3.46".
void VLVorlaMyActivityHeadView::setHeadViewDetail(double days, double withIntegrl, double withloveDonateMoney) {
  const QString streak = VLVorlaAddActivityModel::numberText(days);
  launchCardDaysLabel_->setText(QStringLiteral("连续打卡%1天").arg(streak));
  DateLabel_->setText(QStringLiteral("%1天").arg(streak));
  integrlCountLabel_->setText(VLVorlaAddActivityModel::numberText(withIntegrl));
  loveDonateMoneyLabel_->setText(QStringLiteral("¥%1").arg(double(float(withloveDonateMoney)), 0, 'f', 2));
}

// The calendar grows from 0.4 to 0.6 of the head's height and stays centred: a head 320 by 160
// gets a 96 point square at x 112, from y 20 to 116.
void VLVorlaMyActivityHeadView::hideDonation() {
  const CGFloat headHeight = frame().height();
  DateImageView_->setFrame(CGRect(frame().width() / 2 - 0.3 * headHeight, 20, 0.6 * headHeight, 0.6 * headHeight));
  const CGFloat side = DateImageView_->frame().width();
  // The day label's frame was computed for the smaller calendar, so it is set again by the same
  // rule: 53 high from y 43 in a 96 point square.
  DateLabel_->setFrame(CGRect(0, side / 2 - 5, side, side / 2 + 5));
  // The three views only leave the screen; the fields still hold them, so setHeadViewDetail can go
  // on writing the amount.
  loveDonateLabel_->removeFromSuperview();
  loveDonateImageView_->removeFromSuperview();
  loveDonateMoneyLabel_->removeFromSuperview();
}
