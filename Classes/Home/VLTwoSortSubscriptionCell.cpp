/*
 * Lays out one fixed row in the constructor and leaves two things to change later: the text, bound
 * from a model, and the look, which follows selection. setSelected paints the backgrounds and
 * toggles the bar, so the constructor runs it once to give a new row its unselected look.
 * setTitleColor is independent of both: selecting a row does not touch the text colour.
 */
#include "VLTwoSortSubscriptionCell.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Other/VLTwoSortModel.h"
#include "UIKit/UIFont.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIView.h"

namespace {

constexpr CGFloat kTwoSortBarWidth = 3;

}  // namespace

VLTwoSortSubscriptionCell::VLTwoSortSubscriptionCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  // A quarter of the screen: 93.75 on a screen 375 wide.
  const CGFloat width = UIScreen::mainScreen().bounds().width() * 0.25;
  setFrame(CGRect(0, 0, width, kHeight));
  contentView()->setFrame(CGRect(0, 0, width, kHeight));
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  secondTypeLabel_ = std::make_shared<UILabel>(CGRect(0, 0, width, kHeight));
  secondTypeLabel_->setTextAlignment(NSTextAlignment::Center);
  secondTypeLabel_->setTextColor(VLPalette::kSecondaryText);
  secondTypeLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCallout));
  secondTypeSlipView_ = std::make_shared<UIView>(CGRect(0, 0, kTwoSortBarWidth, kHeight));
  secondTypeSlipView_->setBackgroundColor(VLPalette::kAccent);
  contentView()->addSubview(secondTypeLabel_);
  // Added after the label, which also starts at x 0 and has an opaque background that would
  // otherwise cover the bar.
  contentView()->addSubview(secondTypeSlipView_);
  // Must stay last: the override dereferences both subviews.
  setSelected(false);
}

void VLTwoSortSubscriptionCell::setTwoSortSubscriptionCellWith(const VLTwoSortModel& model, const NSIndexPath&) {
  secondTypeLabel_->setText(model.name);
}

void VLTwoSortSubscriptionCell::setTitleColor(const QColor& color) { secondTypeLabel_->setTextColor(color); }

void VLTwoSortSubscriptionCell::setSelected(bool selected, bool animated) {
  UITableViewCell::setSelected(selected, animated);
  const QColor background = selected ? QColor(Qt::white) : VLPalette::kSectionBackground;
  setBackgroundColor(background);
  contentView()->setBackgroundColor(background);
  secondTypeLabel_->setBackgroundColor(background);
  secondTypeSlipView_->setHidden(!selected);
}
