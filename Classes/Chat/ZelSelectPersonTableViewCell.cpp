/*
 * Lays out a contact row by hand from the screen's width and ties the mark's picture to the
 * selection state. The constructor builds the views left to right, each placed from the one
 * before, and setSelected swaps the picture afterwards.
 */
#include "ZelSelectPersonTableViewCell.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"
#include "UIKit/UIScreen.h"

ZelSelectPersonTableViewCell::ZelSelectPersonTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kReuseIdentifier) {
  const double width = UIScreen::mainScreen().bounds().width();
  setFrame(CGRect(0, 0, width, kHeight));
  setSelectionStyle(UITableViewCellSelectionStyle::None);
  ivSelected_ = std::make_shared<UIImageView>(CGRect(14, 25, 22, 22));
  ivAva_ = std::make_shared<UIImageView>(CGRect(ivSelected_->frame().right() + 12, 11, 50, 50));
  ivAva_->layer().setCornerRadius(8);
  ivAva_->layer().setMasksToBounds(true);
  // The name starts at 110 (14 + 22 + 12 + 50 + 12), so a width of screen - 130 leaves 20 free on
  // the right.
  lblName_ = std::make_shared<UILabel>(CGRect(ivAva_->frame().right() + 12, 0, width - 130, kHeight));
  lblName_->setFont(UIFont::systemFontOfSize(VLFontScale::kSmallTitle));
  lblName_->setTextColor(VLPalette::kText);
  for (const std::shared_ptr<UIView>& view : std::initializer_list<std::shared_ptr<UIView>>{ivSelected_, ivAva_, lblName_})
    contentView()->addSubview(view);
  // Gives the mark its first picture, so it must follow the creation of ivSelected_.
  setSelected(false);
}

void ZelSelectPersonTableViewCell::setSelected(bool selected, bool animated) {
  UITableViewCell::setSelected(selected, animated);
  ivSelected_->setImage(UIImage::imageNamed(selected ? QStringLiteral("select") : QStringLiteral("unselect")));
}
