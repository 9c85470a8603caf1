/*
 * Lays out a label beside a switch, the switch first because the label's width ends where the
 * switch begins.
 */
#include "ZelConversationSettingTableViewCell.h"

ZelConversationSettingTableViewCell::ZelConversationSettingTableViewCell() {
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  label_->setTextAlignment(NSTextAlignment::Left);
  contentView()->addSubview(label_);
  contentView()->addSubview(swich_);
}

void ZelConversationSettingTableViewCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect area = contentView()->bounds();
  const double switchWidth = swich_->sizeThatFits(area.size()).width();
  // In a 375-wide area, a switch 51 wide starts at 304, which leaves the label 288.
  swich_->setFrame(CGRect(area.width() - kSwitchRight - switchWidth, (area.height() - kSwitchHeight) / 2, switchWidth,
                          kSwitchHeight));
  label_->setFrame(CGRect(kLabelLeft, (area.height() - kLabelHeight) / 2,
                          std::max(0.0, swich_->frame().x() - kLabelLeft), kLabelHeight));
}
