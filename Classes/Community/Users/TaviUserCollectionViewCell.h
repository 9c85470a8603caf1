#pragma once
// One tile of the following and fans grids: a circular portrait above the user's name. An emptied tile hides
// both and keeps its previous user, so its owner decides from the tile's index path whether a tap counts.

#include "Kits/CommunityUser.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UICollectionViewCell.h"

class TaviImageView;
class UILabel;

class TaviUserCollectionViewCell : public UICollectionViewCell {
public:
  static inline const QString kReuseIdentifier = QStringLiteral("TaviUserCollectionViewCell");
  using ClickAtUser = std::function<void(const CommunityUserRef& user)>;

  explicit TaviUserCollectionViewCell(const CGRect& frame = {});

  // A null user empties the tile.
  void showWithUser(const CommunityUserRef& user);
  void clickAtUser();

  std::shared_ptr<TaviImageView> portrait() const { return portrait_; }
  std::shared_ptr<UILabel> userNameLabel() const { return userNameLabel_; }
  const NSIndexPath& indexPath() const { return indexPath_; }
  void setIndexPath(const NSIndexPath& indexPath) { indexPath_ = indexPath; }
  CommunityUserRef user() const { return user_; }
  void setClickAtUser(ClickAtUser block) { clickAtUser_ = std::move(block); }

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviUserCollectionViewCell"); }

private:
  std::shared_ptr<TaviImageView> portrait_;
  std::shared_ptr<UILabel> userNameLabel_;
  NSIndexPath indexPath_;
  CommunityUserRef user_;
  ClickAtUser clickAtUser_;
};
