/*
 * Lays out a settings row with a title on the left and a value on the right, where the title takes
 * its space first and the value gets what remains.
 */
#include "ZelDiscussSettingCell.h"

#include <algorithm>

ZelDiscussSettingCell::ZelDiscussSettingCell() {
  setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
  lblDiscussName_->setTextAlignment(NSTextAlignment::Right);
  contentView()->addSubview(lblTitle_);
  contentView()->addSubview(lblDiscussName_);
}

void ZelDiscussSettingCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect area = contentView()->bounds();
  const double top = (area.height() - kLabelHeight) / 2;
  // The title is cut to the row's width if its text is longer.
  const double titleWidth = std::min(lblTitle_->intrinsicContentSize().width(), std::max(0.0, area.width() - kTitleLeft));
  lblTitle_->setFrame(CGRect(kTitleLeft, top, titleWidth, kLabelHeight));
  const double nameLeft = kTitleLeft + titleWidth + kNameGap;
  // A long title can leave no room, and the width then becomes 0 instead of negative.
  lblDiscussName_->setFrame(CGRect(nameLeft, top, std::max(0.0, area.width() - nameLeft), kLabelHeight));
}
