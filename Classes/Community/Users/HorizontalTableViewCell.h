#pragma once
// A tile of the search screen's users row: a round picture over a grey centred name (the community typeface of
// 14, or the system font of 14). setUser shows the user's name and portrait (icon type 0, the gender's
// placeholder); the row itself turns, places and wires new tiles. Picture and name take touches.

#include "Community/Feeds/TaviImageView.h"

#include "Kits/CommunityUser.h"
#include "UIKit/UILabel.h"
#include "UIKit/UITableViewCell.h"

class HorizontalTableViewCell : public UITableViewCell {
public:
  HorizontalTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier);

  const CommunityUserRef& user() const { return user_; }
  void setUser(const CommunityUserRef& user);
  std::shared_ptr<TaviImageView> userImageView() const { return userImageView_; }
  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }

  // UIView:
  QString className() const override { return QStringLiteral("HorizontalTableViewCell"); }

private:
  CommunityUserRef user_;
  std::shared_ptr<TaviImageView> userImageView_ = TaviImageView::imageViewWithFrame({});
  std::shared_ptr<UILabel> titleLabel_ = std::make_shared<UILabel>();
};
