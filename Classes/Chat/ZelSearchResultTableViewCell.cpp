#include "ZelSearchResultTableViewCell.h"

#include "Other/VLThumpButton.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

ZelSearchResultTableViewCell::ZelSearchResultTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier),
      friendImgeView_(std::make_shared<UIImageView>()),
      friendLabel_(std::make_shared<UILabel>()),
      addFriendButton_(std::make_shared<VLThumpButton>()) {
  friendImgeView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  friendImgeView_->layer().setMasksToBounds(true);
  friendLabel_->setTextColor(QColor(85, 85, 85));
  friendLabel_->setFont(UIFont::systemFontOfSize(20));
  contentView()->addSubview(friendImgeView_);
  contentView()->addSubview(friendLabel_);
  contentView()->addSubview(addFriendButton_);
}
