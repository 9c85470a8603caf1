#include "HorizontalTableViewCell.h"

#include "TaviPeopleStyle.h"

#include "Other/VLPalette.h"

namespace {

constexpr double kTileTitleFontSize = 14;

}  // namespace

HorizontalTableViewCell::HorizontalTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier)
    : UITableViewCell(style, reuseIdentifier) {
  userImageView_->setUserInteractionEnabled(true);
  contentView()->addSubview(userImageView_);
  titleLabel_->setFont(TaviPeopleStyle::font(kTileTitleFontSize));
  titleLabel_->setTextColor(VLPalette::kDetailText);
  titleLabel_->setTextAlignment(NSTextAlignment::Center);
  titleLabel_->setUserInteractionEnabled(true);
  contentView()->addSubview(titleLabel_);
}

void HorizontalTableViewCell::setUser(const CommunityUserRef& user) {
  user_ = user;
  if (!user) return;
  titleLabel_->setText(user->name);
  userImageView_->setImageURL(user->iconUrlStrWithType(0), TaviImageView::placeHolderImageGender(user->gender));
}
