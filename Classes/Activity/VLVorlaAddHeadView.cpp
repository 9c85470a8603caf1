/*
 * Lays out the hub's section header once, from the width given at construction.
 */
#include "VLVorlaAddHeadView.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UILabel.h"

VLVorlaAddHeadView::VLVorlaAddHeadView(const CGRect& frame) : UIView(frame) {
  setBackgroundColor(Qt::white);
  headLabelLeftView_ = std::make_shared<UIView>(CGRect(10, 10, 8, 20));
  headLabelLeftView_->setBackgroundColor(VLPalette::kJoined);
  // Half the bar's width of 8, which rounds its ends fully.
  headLabelLeftView_->layer().setCornerRadius(4);
  addSubview(headLabelLeftView_);
  // The bar ends at 10 + 8 = 18, so the label starts at 26; a 320-wide header leaves it 320 - 26 -
  // 8 = 286.
  const CGFloat left = headLabelLeftView_->frame().right() + 8;
  headLabel_ = std::make_shared<UILabel>(CGRect(left, 10, frame.width() - left - 8, 20));
  headLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  headLabel_->setTextColor(VLPalette::kText);
  headLabel_->setTextAlignment(NSTextAlignment::Left);
  headLabel_->setText(QStringLiteral("活动推荐"));
  addSubview(headLabel_);
}
