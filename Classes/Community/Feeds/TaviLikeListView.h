#pragma once
// The likers row under a post in the layer's post detail: a like icon, the post's like count and a strip of round
// portraits of the likers, as many slots as fit the row's width (30-point slots overlapping when they overfill
// it). When the likers do not all fit, the last slot shows "tv_more". A portrait tap tells the click-action
// delegate clickOnUser with the liker, a "more" tap clikeOnMoreButton; either then calls didSelectedIndex. Made
// through `make` (the strip's data source and delegate is the row); refilled by reloadViewsWithfeed.

#include "TaviClickActionDelegate.h"

#include "Kits/CommunityLike.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UICollectionViewDelegateFlowLayout.h"
#include "UIKit/UIView.h"

#include <QList>
#include <functional>

class UIButton;
class UICollectionView;
class UICollectionViewFlowLayout;
class UILabel;

class TaviLikeListView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegateFlowLayout {
public:
  using IndexBlock = std::function<void(const NSIndexPath& indexPath)>;

  static constexpr double kSlotMinimum = 30;
  static inline const QString kCellIdentifier = QStringLiteral("cellID");

  static std::shared_ptr<TaviLikeListView> make(const CGRect& frame);
  explicit TaviLikeListView(const CGRect& frame);

  void reloadViewsWithfeed(const CommunityFeedRef& feed, const QList<CommunityLikeRef>& likeArray);
  void didSelectItemAtIndexPath(const NSIndexPath& indexPath);
  // The icon is only a picture.
  void didClickOnLikeButton() {}

  const std::shared_ptr<UIButton>& likeButton() const { return likeButton_; }
  const std::shared_ptr<UILabel>& likeCountLabel() const { return likeCountLabel_; }
  const std::shared_ptr<UICollectionView>& likeUserListView() const { return likeUserListView_; }
  void setDidSelectedIndex(IndexBlock block) { didSelectedIndex_ = std::move(block); }
  void setClikeOnLikeButton(std::function<void()> block) { clikeOnLikeButton_ = std::move(block); }
  const QList<CommunityLikeRef>& likeList() const { return likeList_; }
  std::weak_ptr<TaviClickActionDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) { delegate_ = std::move(delegate); }
  CommunityFeedRef feed() const { return feed_; }
  qint64 itemCount() const { return itemCount_; }
  CGSize itemSize() const { return itemSize_; }
  double likeViewOriginX() const { return likeViewOriginX_; }
  double likeButtonOriginX() const { return likeButtonOriginX_; }
  double likeButtonOriginY() const { return likeButtonOriginY_; }
  // The spacing between slots that spreads itemCount slots over the strip; negative when they overfill it.
  double columnSpacing() const;

  // UICollectionViewDataSource:
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  // UICollectionViewDelegateFlowLayout:
  std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                               const NSIndexPath& indexPath) override;

  // UIView: the strip follows the row's width.
  void layoutSubviews() override;
  QString className() const override { return QStringLiteral("TaviLikeListView"); }

private:
  double stripWidth() const;
  void measureSlots();

  std::shared_ptr<UIButton> likeButton_;
  std::shared_ptr<UILabel> likeCountLabel_;
  std::shared_ptr<UICollectionViewFlowLayout> layout_;
  std::shared_ptr<UICollectionView> likeUserListView_;
  IndexBlock didSelectedIndex_;
  std::function<void()> clikeOnLikeButton_;
  QList<CommunityLikeRef> likeList_;
  std::weak_ptr<TaviClickActionDelegate> delegate_;
  CommunityFeedRef feed_;
  qint64 itemCount_ = 0;
  CGSize itemSize_;
  double likeViewOriginX_ = 0;
  double likeButtonOriginX_ = 15;
  double likeButtonOriginY_ = 0;
};
