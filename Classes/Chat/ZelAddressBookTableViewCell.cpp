/*
 * Builds a row as wide as the screen by hand; the table's data source fills in the portrait and
 * name.
 */
#include "ZelAddressBookTableViewCell.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

ZelAddressBookTableViewCell::ZelAddressBookTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier) {
  const double width = UIScreen::mainScreen().bounds().width();
  setFrame(CGRect(0, 0, width, kHeight));
  // 49 points with 8 above and below make up the height of 65.
  imgvAva_ = std::make_shared<UIImageView>(CGRect(12, 8, 49, 49));
  imgvAva_->layer().setCornerRadius(6);
  imgvAva_->layer().setMasksToBounds(true);
  // Starts at 73, which leaves 17 points free on the right.
  lblName_ = std::make_shared<UILabel>(CGRect(imgvAva_->frame().right() + 12, 0, width - 90, kHeight));
  lblName_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  lblName_->setTextColor(VLPalette::kText);
  contentView()->addSubview(imgvAva_);
  contentView()->addSubview(lblName_);
}
