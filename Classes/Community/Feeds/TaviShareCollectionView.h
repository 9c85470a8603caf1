#pragma once
// The share panel of the community's post lists: a white strip titled "分享至" over one sideways-scrolling row of
// five square tiles (W / 4.61 each, 2 points apart) for Sina Weibo, WeChat moments, WeChat, Qzone and QQ.
// shareViewShow dims the key window (black at alpha 0.5 in 0.3 s) and slides the panel up to the bottom edge;
// a tap on the dimmed area, or on a tile, closes it in 0.2 s. A tile first hands its platform name ("sina",
// "wxtimeline", "wxsession", "qzone", "qq"), the post and the sharing screen to the community login handler's
// didSelectPlatform (when there is a handler that answers it), then closes the panel and calls didSelectedIndex.

#include "Kits/CommunityFeed.h"
#include "UIKit/NSIndexPath.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewDataSource.h"
#include "UIKit/UICollectionViewDelegate.h"
#include "UIKit/UILabel.h"

#include <functional>

class UIViewController;

class TaviShareCollectionView : public UIView,
                                public UICollectionViewDataSource,
                                public UICollectionViewDelegate {
public:
  using SelectedBlock = std::function<void(const NSIndexPath& indexPath)>;

  static inline const QString kCellIdentifier = QStringLiteral("cellID");
  static constexpr double kPanelHeight = 120;
  static constexpr double kTileDivisor = 4.61;
  static constexpr double kTileSpacing = 2;
  static constexpr double kTitleHeight = 30;
  static constexpr double kShowDuration = 0.3;
  static constexpr double kDismissDuration = 0.2;

  // Builds the subviews; made with create, since the tile row holds the panel as its data source.
  static std::shared_ptr<TaviShareCollectionView> create(const CGRect& frame);
  explicit TaviShareCollectionView(const CGRect& frame);

  void resetSubViewsFrame();
  void reloadData();
  void shareViewShow();
  void dismiss();

  std::shared_ptr<UILabel> titleLabel() const { return titleLabel_; }
  std::shared_ptr<UICollectionView> shareCollectionView() const { return shareCollectionView_; }
  const QStringList& imageNameList() const { return imageNameList_; }
  const QStringList& titleList() const { return titleList_; }
  const QStringList& platformArray() const { return platformArray_; }
  void setDidSelectedIndex(SelectedBlock block) { didSelectedIndex_ = std::move(block); }
  std::weak_ptr<UIViewController> shareViewController() const { return shareViewController_; }
  void setShareViewController(std::weak_ptr<UIViewController> controller) { shareViewController_ = std::move(controller); }
  CommunityFeedRef feed() const { return feed_.lock(); }
  void setFeed(const CommunityFeedRef& feed) { feed_ = feed; }
  // The dimming view while the panel is shown.
  std::shared_ptr<UIView> dimmingView() const { return dimmingView_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviShareCollectionView"); }

  // UICollectionViewDataSource:
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;

private:
  void selectTile(const NSIndexPath& indexPath);

  std::shared_ptr<UILabel> titleLabel_;
  std::shared_ptr<UICollectionView> shareCollectionView_;
  QStringList imageNameList_;
  QStringList titleList_;
  QStringList platformArray_;
  SelectedBlock didSelectedIndex_;
  std::weak_ptr<UIViewController> shareViewController_;
  std::weak_ptr<CommunityFeed> feed_;
  std::shared_ptr<UIView> dimmingView_;
};
