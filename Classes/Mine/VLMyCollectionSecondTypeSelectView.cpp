/*
 * Draws a framed button with a label of its own inside and passes taps to the weakly held
 * delegate. A tap by itself changes neither text nor colour; the owner sets them through showCount
 * and setHeaderAccent.
 */
#include "VLMyCollectionSecondTypeSelectView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Other/VLScreenClass.h"
#include "UIKit/CALayer.h"
#include "UIKit/UIButton.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

VLMyCollectionSecondTypeSelectView::VLMyCollectionSecondTypeSelectView(const CGRect& frame) : UIView(frame) {
  const CGFloat W = VLScreenClass::width();
  const bool narrow = VLScreenClass::isNarrow();
  // Taking W = 300, the button is 100 - 24 = 76 wide, or 100 - 15 = 85 on a narrow screen; the
  // label's factors are the other way round.
  allBtn_ = std::make_shared<UIButton>(CGRect(10, 20, W / 3 - (narrow ? 0.05 : 0.08) * W, 20));
  allBtn_->layer().setBorderWidth(1);
  allBtn_->layer().setCornerRadius(5);
  allBtn_->addTarget(
      this,
      [this](UIControl&) {
        if (auto owner = delegate_.lock()) owner->showAll();
      },
      UIControlEvents::TouchUpInside);
  btnLabel_ = std::make_shared<UILabel>(CGRect(10, 0, W / 3 - (narrow ? 0.08 : 0.05) * W, 20));
  btnLabel_->setTextColor(VLPalette::kSecondaryText);
  btnLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kFootnote));
  showCount(0);
  allBtn_->addSubview(btnLabel_);
  addSubview(allBtn_);
}

void VLMyCollectionSecondTypeSelectView::showCount(qint64 count) {
  btnLabel_->setText(QStringLiteral("全 部  %1").arg(count));
}

void VLMyCollectionSecondTypeSelectView::setHeaderAccent(bool accent) {
  btnLabel_->setTextColor(accent ? VLPalette::kDeepAccent : VLPalette::kSecondaryText);
}
