/*
 * Lays out a title with a button above it; the button is added last so that it lies on top and
 * takes the touches.
 */
#include "ZelConversationSettingClearMessageCell.h"

ZelConversationSettingClearMessageCell::ZelConversationSettingClearMessageCell() {
  nameLabel_->setTextAlignment(NSTextAlignment::Left);
  contentView()->addSubview(nameLabel_);
  contentView()->addSubview(touchBtn_);
}

void ZelConversationSettingClearMessageCell::layoutSubviews() {
  UITableViewCell::layoutSubviews();
  const CGRect area = contentView()->bounds();
  // In a 375 x 44 area the label is 339 wide at y 7; the max stops a narrow area from giving a
  // negative width.
  nameLabel_->setFrame(CGRect(kLabelLeft, (area.height() - kLabelHeight) / 2,
                              std::max(0.0, area.width() - kLabelLeft - kLabelRight), kLabelHeight));
  touchBtn_->setFrame(CGRect(0, 0, area.width(), kButtonHeight));
}
