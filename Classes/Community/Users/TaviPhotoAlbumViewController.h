#pragma once
// "相册": the pictures of one community user's posts, three square thumbnails a row, at least twenty cells (the
// ones past the pictures stay empty). The album loads 20 entries (posts) a page, stored first, then the server's
// first page replacing them, with pull-down refresh and load-more; a failed answer keeps the pictures shown. A tap
// presents the viewer at that picture, caching pictures seven days. The opener sets user and pushes it.

#include "Community/Feeds/TaviRefreshView.h"
#include "Community/Feeds/TaviRefreshViewDelegate.h"
#include "Community/Feeds/TaviViewController.h"
#include "Kits/CommunityListRequest.h"
#include "UIKit/UIActivityIndicatorView.h"
#include "UIKit/UICollectionView.h"
#include "UIKit/UICollectionViewDelegateFlowLayout.h"
#include "UIKit/UICollectionViewFlowLayout.h"

class TaviPhotoAlbumViewController : public TaviViewController,
                                     public UICollectionViewDataSource,
                                     public UICollectionViewDelegateFlowLayout,
                                     public TaviRefreshViewDelegate {
public:
  using AlbumCompletion = std::function<void(const CommunityList& entries, const NSError& error)>;

  static constexpr int kMinimumCells = 20;
  static constexpr int kPageSize = 20;
  static constexpr double kCacheSeconds = 604800;

  ~TaviPhotoAlbumViewController() override;

  CommunityUserRef user() const { return user_; }
  void setUser(const CommunityUserRef& user) { user_ = user; }
  const QList<CommunityImage>& imageModelsArray() const { return imageModelsArray_; }
  std::shared_ptr<UICollectionView> albumCollectionView() const { return albumCollectionView_; }
  std::shared_ptr<UIActivityIndicatorView> indicatorView() const { return indicatorView_; }

  void fecthCoreDataImageUrlList(AlbumCompletion completion);
  void fecthRemoteImageUrlList(AlbumCompletion completion);
  void fecthNextPage(AlbumCompletion completion);
  // The pictures of each entry in order, entry after entry.
  static QList<CommunityImage> imageModelsWithData(const CommunityList& entries);

  // UIViewController:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  QString className() const override { return QStringLiteral("TaviPhotoAlbumViewController"); }
  // UICollectionViewDataSource:
  qint64 numberOfItemsInSection(UICollectionView& collectionView, qint64 section) override;
  std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                               const NSIndexPath& indexPath) override;
  std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView& collectionView,
                                                                              const QString& kind,
                                                                              const NSIndexPath& indexPath) override;
  // UICollectionViewDelegateFlowLayout:
  void didSelectItemAtIndexPath(UICollectionView& collectionView, const NSIndexPath& indexPath) override;
  std::optional<CGSize> sizeForItemAtIndexPath(UICollectionView& collectionView, UICollectionViewLayout& layout,
                                               const NSIndexPath& indexPath) override;
  void scrollViewDidScroll(UIScrollView& scrollView) override;
  void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
  // TaviRefreshViewDelegate:
  bool answersRefreshData() const override { return true; }
  bool answersLoadMoreData() const override { return true; }
  void refreshData(TaviRefreshView& sender, FinishHandler loadingFinishHandler) override;
  void loadMoreData(TaviRefreshView& sender, FinishHandler loadingFinishHandler) override;

private:
  void buildCollectionView();

  CommunityUserRef user_;
  std::shared_ptr<CommunityListRequest> albumRequest_;
  std::shared_ptr<UICollectionViewFlowLayout> layout_ = std::make_shared<UICollectionViewFlowLayout>();
  std::shared_ptr<UICollectionView> albumCollectionView_;
  QList<CommunityImage> imageModelsArray_;
  std::shared_ptr<TaviRefreshView> refreshViewController_;
  std::shared_ptr<UIActivityIndicatorView> indicatorView_ =
      std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
  bool haveNextPage_ = false;
  CGSize pictureSize_;
};
