/*
 * Lays out a picture with two captions on it and a points line below, all sized from the height of
 * the frame given at creation. The constructor builds the labels and fills them with zeros;
 * setActivityViewData then only replaces the two number texts.
 */
#include "VLVorlaAddMyIntegralView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

namespace {

std::shared_ptr<UILabel> integralOrangeLabel(const CGRect& frame, double fontSize) {
  auto label = std::make_shared<UILabel>(frame);
  label->setTextAlignment(NSTextAlignment::Center);
  label->setFont(UIFont::systemFontOfSize(fontSize));
  label->setAdjustsFontSizeToFitWidth(true);
  label->setTextColor(VLPalette::kPoints);
  return label;
}

}  // namespace

VLVorlaAddMyIntegralView::VLVorlaAddMyIntegralView(const CGRect& frame) : UIView(frame) {
  // The 70 points kept back are 10 above the picture, 10 below it, 30 for the points line and 20
  // at the bottom. A frame 200 high gives a picture of 130 by 130.
  const CGFloat side = frame.height() - 70;
  donateImageView_ = std::make_shared<UIImageView>(CGRect(frame.width() / 2 - side / 2, 10, side, side));
  donateImageView_->setImage(UIImage::imageNamed(QStringLiteral("donate")));
  addSubview(donateImageView_);
  const CGFloat labelWidth = side * 0.8;
  // The captions are subviews of the picture, so their positions count from its corner and not
  // from this view's.
  loveDonateLabel_ = integralOrangeLabel(CGRect(10, side / 2 - 20, labelWidth, 20), VLFontScale::kCallout);
  loveDonateLabel_->setText(QStringLiteral("爱心捐赠"));
  donateImageView_->addSubview(loveDonateLabel_);
  donateMoneyLabel_ = integralOrangeLabel(CGRect(10, side / 2 + 10, labelWidth, 20), VLFontScale::kCallout);
  donateImageView_->addSubview(donateMoneyLabel_);
  totalIntegralLabel_ = integralOrangeLabel(CGRect(0, donateImageView_->frame().bottom() + 10, frame.width(), 30),
                                            VLFontScale::kLargeTitle);
  addSubview(totalIntegralLabel_);
  // Shows "¥ 0.00" and 0 points until real figures are set.
  setActivityViewData(0, 0);
}

void VLVorlaAddMyIntegralView::setActivityViewData(float money, qint64 andTotalIntegral) {
  donateMoneyLabel_->setText(QStringLiteral("¥ %1").arg(double(money), 0, 'f', 2));
  totalIntegralLabel_->setText(QStringLiteral("总共获得积分%1").arg(andTotalIntegral));
}
