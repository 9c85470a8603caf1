#pragma once
// A slot of the likers strip: a round 20-point portrait centred in the slot, showing "fale" until the liker's
// picture loads, or the 23-point "more" picture. A tap anywhere on the slot reports its index path.

#include "TaviImageView.h"

#include "Kits/CommunityUser.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UICollectionViewCell.h"

#include <functional>

class TaviLikeCollectionViewCell : public UICollectionViewCell {
public:
  using SelectedBlock = std::function<void(const NSIndexPath& indexPath)>;

  static constexpr double kPortraitSide = 20;
  static constexpr double kMoreSide = 23;

  explicit TaviLikeCollectionViewCell(const CGRect& frame = {});

  const std::shared_ptr<TaviImageView>& portrait() const { return portrait_; }
  // Where a 20-point portrait sits centred in the slot.
  CGPoint portraitOrigin() const;
  const NSIndexPath& indexPath() const { return indexPath_; }
  void setIndexPath(const NSIndexPath& indexPath) { indexPath_ = indexPath; }
  void setDidSelectedAtIndexPath(SelectedBlock block) { didSelectedAtIndexPath_ = std::move(block); }

  void showLiker(const CommunityUserRef& liker);
  void showMore();
  void didSelectedIndex();

  // UIView:
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviLikeCollectionViewCell"); }

private:
  void placePortrait();

  std::shared_ptr<TaviImageView> portrait_;
  NSIndexPath indexPath_;
  SelectedBlock didSelectedAtIndexPath_;
  bool showsMore_ = false;
};
