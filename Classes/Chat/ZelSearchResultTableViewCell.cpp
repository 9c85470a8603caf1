/*
 * Builds a result row from a picture, a name and an add button, and sets only the looks that do
 * not depend on the row. Frames, contents and the button's action are left to the code that makes
 * the cell.
 */
#include "ZelSearchResultTableViewCell.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "Other/VLThumpButton.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

ZelSearchResultTableViewCell::ZelSearchResultTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier),
      friendImgeView_(std::make_shared<UIImageView>()),
      friendLabel_(std::make_shared<UILabel>()),
      addFriendButton_(std::make_shared<VLThumpButton>()) {
  friendImgeView_->setContentMode(UIViewContentMode::ScaleAspectFill);
  // Needed for the corner radius set later to cut the picture, and to clip what the aspect fill
  // pushes past the frame.
  friendImgeView_->layer().setMasksToBounds(true);
  friendLabel_->setTextColor(VLPalette::kLabelText);
  friendLabel_->setFont(UIFont::systemFontOfSize(VLFontScale::kExtraLargeTitle));
  contentView()->addSubview(friendImgeView_);
  contentView()->addSubview(friendLabel_);
  contentView()->addSubview(addFriendButton_);
}
