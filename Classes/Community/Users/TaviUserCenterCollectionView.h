#pragma once
// The grid of the users a community user follows, or of the user's fans, under the user centre's header: four
// circular portraits with names per row, at least a screenful of tiles (empty ones are inert), 40 users a page
// through the grid's list request with pull-down refresh and load-more, the empty text "内容为空" in the middle
// of the area below the header. A failed first page shows what the user record stores (its followed users or
// fans) and the error toast; an empty first page keeps the previous list; next pages append.
//
// Made with create; the owner then sets user, fecthRequest and the two delegates and adds the grid.

#include "Community/Feeds/TaviClickActionDelegate.h"
#include "Community/Feeds/TaviRefreshView.h"
#include "Community/Feeds/TaviRefreshViewDelegate.h"
#include "Community/Feeds/TaviScrollViewDelegate.h"
#include "Kits/CommunityListRequest.h"
#include "UIKit/UIActivityIndicatorView.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewDelegateFlowLayout.h"
#include "UIKit/UICollectionViewFlowLayout.h"
#include "UIKit/UILabel.h"

class TaviUserCenterCollectionView : public UICollectionView,
                                     public UICollectionViewDataSource,
                                     public UICollectionViewDelegateFlowLayout,
                                     public TaviRefreshViewDelegate {
public:
  using PageCompletion = std::function<void(const QList<CommunityUserRef>& users, const NSError& error)>;

  static constexpr double kSpacing = 2;
  static constexpr double kFooterHeight = 50;
  static constexpr int kTilesPerRow = 4;

  // `layout`'s section-header height is the user centre's header height.
  static std::shared_ptr<TaviUserCenterCollectionView> create(const CGRect& frame,
                                                              std::shared_ptr<UICollectionViewFlowLayout> layout);
  TaviUserCenterCollectionView(const CGRect& frame, std::shared_ptr<UICollectionViewFlowLayout> layout);

  // The first load, with the indicator in the middle of the area below the header.
  void refreshUsersList();
  void refreshDataFromServer(PageCompletion completion);
  void fecthNextPageFromServer(PageCompletion completion);
  // Tiles that fill the grid's height, or one per user when there are more users.
  qint64 getUserCount();

  QList<CommunityUserRef>& userList() { return userList_; }
  const QList<CommunityUserRef>& userList() const { return userList_; }
  std::shared_ptr<CommunityListRequest> fecthRequest() const { return fecthRequest_; }
  void setFecthRequest(std::shared_ptr<CommunityListRequest> request) { fecthRequest_ = std::move(request); }
  CommunityUserRef user() const { return user_; }
  void setUser(const CommunityUserRef& user) { user_ = user; }
  void setCellDelegate(std::weak_ptr<TaviClickActionDelegate> delegate) { cellDelegate_ = std::move(delegate); }
  std::weak_ptr<TaviScrollViewDelegate> scrollViewDelegate() const { return scrollViewDelegate_; }
  void setScrollViewDelegate(std::weak_ptr<TaviScrollViewDelegate> delegate) {
    scrollViewDelegate_ = std::move(delegate);
  }
  std::shared_ptr<UILabel> tipLabel() const { return tipLabel_; }
  std::shared_ptr<UIActivityIndicatorView> indicatorView() const { return indicatorView_; }
  std::shared_ptr<TaviRefreshView> refreshViewController() const { return refreshViewController_; }
  bool haveNextPage() const { return haveNextPage_; }
  double headerViewHeight() const { return headerViewHeight_; }
  CGSize itemSize() const { return itemSize_; }

  // UIView:
  QString className() const override { return QStringLiteral("TaviUserCenterCollectionView"); }
  // UICollectionViewDataSource:
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                              const QString& kind,
                                                                              const NSIndexPath& indexPath) override;
  // UICollectionViewDelegateFlowLayout:
  std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                               const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
  // TaviRefreshViewDelegate:
  bool answersRefreshData() const override { return true; }
  bool answersLoadMoreData() const override { return true; }
  void refreshData(TaviRefreshView& sender, FinishHandler loadingFinishHandler) override;
  void loadMoreData(TaviRefreshView& sender, FinishHandler loadingFinishHandler) override;

private:
  void setUp();
  CGPoint centreBelowHeader() const;
  void firstPageAnswered(const QList<CommunityUserRef>& users, const NSError& error);
  // The stored followed users or fans of `user`, by the request's kind.
  QList<CommunityUserRef> storedFallback() const;
  void showNoticeWithFecthClass(CommunityListRequest::Kind kind);
  void tapped(const NSIndexPath& indexPath, const CommunityUserRef& user);

  QList<CommunityUserRef> userList_;
  std::shared_ptr<CommunityListRequest> fecthRequest_;
  CommunityUserRef user_;
  std::weak_ptr<TaviClickActionDelegate> cellDelegate_;
  std::weak_ptr<TaviScrollViewDelegate> scrollViewDelegate_;
  CGPoint lastPosition_;
  std::shared_ptr<TaviRefreshView> refreshViewController_;
  std::shared_ptr<UILabel> tipLabel_ = std::make_shared<UILabel>();
  std::shared_ptr<UIActivityIndicatorView> indicatorView_ =
      std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
  bool haveNextPage_ = false;
  double headerViewHeight_ = 0;
  CGSize itemSize_;
};
