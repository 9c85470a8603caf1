/*
 * Draws one user as a round portrait over a centred name and passes taps to its owner.
 * showWithUser stores the user and fills the views, layoutSubviews sizes them from the tile's
 * bounds, and clickAtUser hands the stored user to the callback.
 */
#include "TaviUserCollectionViewCell.h"

#include "TaviPeopleStyle.h"

#include "Community/Feeds/TaviImageView.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITapGestureRecognizer.h"

TaviUserCollectionViewCell::TaviUserCollectionViewCell(const CGRect& frame)
    : UICollectionViewCell(frame), portrait_(TaviImageView::imageViewWithFrame({})),
      userNameLabel_(std::make_shared<UILabel>()) {
  portrait_->layer().setMasksToBounds(true);
  userNameLabel_->setFont(TaviPeopleStyle::font(VLFontScale::kCaption));
  userNameLabel_->setTextAlignment(NSTextAlignment::Center);
  userNameLabel_->setBackgroundColor(Qt::transparent);
  userNameLabel_->setTextColor(VLPalette::kSecondaryText);
  contentView()->addSubview(portrait_);
  contentView()->addSubview(userNameLabel_);
  addGestureRecognizer(std::make_shared<UITapGestureRecognizer>([this](UIGestureRecognizer&) { clickAtUser(); }));
}

// In a tile 80 wide and 100 high, the portrait is 50 square at x = 40 - 25 = 15 and y = 12.5. Its
// radius of 25 makes it a circle, and the name begins at 62.5, right below it.
void TaviUserCollectionViewCell::layoutSubviews() {
  UICollectionViewCell::layoutSubviews();
  const double w = bounds().width();
  const double h = bounds().height();
  portrait_->setFrame({w / 2 - h / 4, h / 8, h / 2, h / 2});
  portrait_->layer().setCornerRadius(h / 4);
  userNameLabel_->setFrame({2, 5 * h / 8, w - 4, h / 4});
}

void TaviUserCollectionViewCell::showWithUser(const CommunityUserRef& user) {
  portrait_->setHidden(!user);
  userNameLabel_->setHidden(!user);
  if (!user) return;
  user_ = user;
  portrait_->setImageURL(user->iconUrlStrWithType(0), TaviImageView::placeHolderImageGender(user->gender));
  if (!user->name.isEmpty()) userNameLabel_->setText(user->name);
}

// Without a callback the tap is dropped. The user passed on is null if the tile has never shown
// one.
void TaviUserCollectionViewCell::clickAtUser() {
  if (clickAtUser_) clickAtUser_(user_);
}
