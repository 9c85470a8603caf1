/*
 * Lays out one user row from fixed frames and refills it through `setUser`, which replaces the
 * user, name and portrait together so that a recycled cell keeps nothing of the row it showed
 * before.
 */
#include "TaviFriendTableViewCell.h"

#include "TaviEditorFont.h"

#include "Community/Feeds/TaviImageView.h"

#include "UIKit/UILabel.h"

namespace {
const CGRect kPortraitFrame(20, 5, 40, 40);
const CGRect kFriendNameFrame(72, 5, 240, 40);
constexpr double kFriendNameFontSize = 17;
}  // namespace

TaviFriendTableViewCell::TaviFriendTableViewCell(const QString& reuseIdentifier)
    : TaviTableViewCell(UITableViewCellStyle::Default, reuseIdentifier),
      profileImageView_(TaviImageView::imageViewWithFrame(kPortraitFrame)),
      nameLabel_(std::make_shared<UILabel>(kFriendNameFrame)) {
  // Half of the 40-point width gives a radius of 20, a full circle; the clipping is what cuts the
  // image to it.
  profileImageView_->layer().setCornerRadius(kPortraitFrame.width() / 2);
  profileImageView_->setClipsToBounds(true);
  nameLabel_->setFont(taviEditorFont(kFriendNameFontSize));
  contentView()->addSubview(profileImageView_);
  contentView()->addSubview(nameLabel_);
}

// A null user gives an empty name, an empty image URL and the placeholder for gender 0.
void TaviFriendTableViewCell::setUser(const CommunityUserRef& user) {
  user_ = user;
  nameLabel_->setText(user ? user->name : QString());
  const qint64 gender = user ? user->gender : 0;
  profileImageView_->setImageURL(user ? user->iconUrlStrWithType(0) : QString(),
                                 TaviImageView::placeHolderImageGender(gender));
}

QString TaviFriendTableViewCell::nameText() const { return nameLabel_->text(); }
