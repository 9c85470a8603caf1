/*
 * Builds a row of three captioned values whose columns depend only on the frame given at
 * construction. The constructor stores the value labels from left to right, and
 * setMileageStepCalorieData fills them by that position, so the captions, the labels and the
 * setter must keep the same order.
 */
#include "VLVorlaMyActivityBehindMSCView.h"

#include "VLActivityPage.h"

#include "Other/VLScreenClass.h"
#include "Other/VLPalette.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

VLVorlaMyActivityBehindMSCView::VLVorlaMyActivityBehindMSCView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(Qt::white);
  const CGFloat W = frame.width();
  const CGFloat H = frame.height();
  const bool narrow = VLScreenClass::isNarrow();
  const QString captions[] = {QStringLiteral("总里程数"), QStringLiteral("总步数"), QStringLiteral("消耗卡路里")};
  const CGFloat column = W / 3;
  for (int i = 0; i < 3; ++i) {
    auto caption = VLActivityPage::label(CGRect(i * column, 0, column, H / 2), VLPalette::kTertiaryText,
                                         narrow ? 12 : 15, NSTextAlignment::Center);
    caption->setText(captions[i]);
    addSubview(caption);
    auto value = VLActivityPage::label(CGRect(i * column, H / 2, column, H / 2), VLPalette::kFieldText,
                                       narrow ? 14 : 17, NSTextAlignment::Center);
    // A long total shrinks to fit its third of the row.
    value->setAdjustsFontSizeToFitWidth(true);
    addSubview(value);
    valueLabels_.push_back(value);
    // Dividers stand on the left edge of the second and third columns only: a row 300 wide and 100
    // high gets them at x 100 and 200, from y 20 to 80.
    if (i == 0) continue;
    auto divider = std::make_shared<UIView>(CGRect(i * column, 0.2 * H, 1, 0.6 * H));
    divider->setBackgroundColor(VLPalette::kAccent);
    addSubview(divider);
  }
}

void VLVorlaMyActivityBehindMSCView::setMileageStepCalorieData(const QString& mileage, const QString& step,
                                                               const QString& calorie) {
  valueLabels_[0]->setText(mileage);
  valueLabels_[1]->setText(step);
  valueLabels_[2]->setText(calorie);
}
