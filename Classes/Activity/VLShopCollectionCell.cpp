/*
 * Builds a grid cell whose content is fixed: the constructor creates the four subviews with their
 * text and picture but without frames, and layoutSubviews places them from the cell's current
 * size. Nothing is set per item, so a recycled cell can be shown again without being refilled.
 */
#include "VLShopCollectionCell.h"

#include "VLActivityPage.h"

#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIButton.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImageView.h"
#include "UIKit/UILabel.h"

VLShopCollectionCell::VLShopCollectionCell(const CGRect& frame) : UICollectionViewCell(frame) {
  setBackgroundColor(Qt::white);
  auto picture = std::make_shared<UIImageView>();
  picture->setContentMode(UIViewContentMode::ScaleAspectFit);
  picture->setImage(UIImage::imageNamed(QStringLiteral("donate")));
  goodsImageView_ = picture;
  auto name = VLActivityPage::label({}, VLPalette::kLabelText, VLFontScale::kFootnote, NSTextAlignment::Center);
  name->setAdjustsFontSizeToFitWidth(true);
  name->setText(kGoodsName);
  goodsNameLabel_ = name;
  auto grade = VLActivityPage::label({}, VLPalette::kAccent, VLFontScale::kCallout, NSTextAlignment::Center);
  grade->setText(QStringLiteral("lv 100"));
  gradeLable_ = grade;
  auto exchange = std::make_shared<UIButton>();
  exchange->setTitle(QStringLiteral("兑换"), UIControlState::Normal);
  exchange->setTitleColor(Qt::white, UIControlState::Normal);
  exchange->titleLabel()->setFont(UIFont::systemFontOfSize(VLFontScale::kCaption));
  exchange->setBackgroundColor(VLPalette::kExchange);
  // Half of the 20-point height that layoutSubviews gives the button, so its ends are fully round;
  // change the two together.
  exchange->layer().setCornerRadius(10);
  exchangeButton_ = exchange;
  for (const auto& view : {goodsImageView_, goodsNameLabel_, gradeLable_, exchangeButton_})
    contentView()->addSubview(view);
}

void VLShopCollectionCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  // Each frame below the picture starts from the one above it, so the order of these calls
  // matters. A cell of 118 by 236 puts the picture at 0 to 118, the name at 123 to 143, the level
  // at 153 to 173 and the button at 183 to 203.
  const CGFloat c = bounds().width();
  const CGFloat e = bounds().height();
  goodsImageView_->setFrame(CGRect(0, 0, c, e / 2));
  goodsNameLabel_->setFrame(CGRect(0, e / 2 + 5, c, 20));
  gradeLable_->setFrame(CGRect(0, goodsNameLabel_->frame().bottom() + 10, c, 20));
  exchangeButton_->setFrame(CGRect(0.3 * c, gradeLable_->frame().bottom() + 10, 0.4 * c, 20));
}
