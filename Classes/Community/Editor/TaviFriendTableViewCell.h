#pragma once
// A row of the friend picker: the user's round portrait (the gender's placeholder while it loads or when there is
// none) left of the name.

#include "Community/Feeds/TaviTableViewCell.h"

#include "Kits/CommunityUser.h"

class TaviImageView;
class UILabel;

class TaviFriendTableViewCell : public TaviTableViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("FriendTableViewCell");
  static constexpr double kRowHeight = 50;

  explicit TaviFriendTableViewCell(const QString& reuseIdentifier = kReuseIdentifier);

  void setUser(const CommunityUserRef& user);
  CommunityUserRef user() const { return user_; }
  QString nameText() const;
  std::shared_ptr<TaviImageView> profileImageView() const { return profileImageView_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviFriendTableViewCell"); }

private:
  std::shared_ptr<TaviImageView> profileImageView_;
  std::shared_ptr<UILabel> nameLabel_;
  CommunityUserRef user_;
};
