/*
 * Builds one grid cell in code and passes taps on its badge to a delegate. The constructor nests
 * the views, layoutSubviews gives them their frames whenever the cell is laid out, and deleteItem
 * carries the tap outward with the cell itself as the argument.
 */
#include "ZelConversationSettingTableViewHeaderItem.h"

#include "ZelUtilities.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"

ZelConversationSettingTableViewHeaderItem::ZelConversationSettingTableViewHeaderItem(const CGRect& frame)
    : UICollectionViewCell(frame) {
  contentView()->addSubview(container_);
  ivAva_->setClipsToBounds(true);
  ivAva_->layer().setCornerRadius(6);
  ivAva_->setBackgroundColor(VLPalette::kDetailText);
  titleLabel_->setTextColor(VLPalette::kLabelText);
  titleLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  btnImg_->setHidden(true);
  btnImg_->setImage(ZelUtilities::imageNamedOfBundle(QStringLiteral("delete_member_tip"), QStringLiteral("Imkit.bundle")),
                    UIControlState::Normal);
  btnImg_->addTarget(this, [this](UIControl&) { deleteItem(); }, UIControlEvents::TouchUpInside);
  container_->addSubview(ivAva_);
  container_->addSubview(titleLabel_);
  // Added last, so the badge lies over the avatar's corner and takes the touches there.
  container_->addSubview(btnImg_);
}

void ZelConversationSettingTableViewHeaderItem::deleteItem() {
  // The delegate is held weakly: once it is gone, a tap does nothing.
  if (auto delegate = delegate_.lock()) delegate->deleteTipButtonClicked(*this);
}

void ZelConversationSettingTableViewHeaderItem::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  const CGRect area = contentView()->bounds();
  container_->setFrame(area);
  ivAva_->setFrame(CGRect(0, 0, area.width(), kAvatarHeight));
  // The name starts at 56 + 5 = 61 and ends at 76, the least height that shows the whole cell.
  titleLabel_->setFrame(CGRect(0, kAvatarHeight + kTitleGap, area.width(), kTitleHeight));
  btnImg_->setFrame(CGRect(0, 0, kBadgeSide, kBadgeSide));
}
