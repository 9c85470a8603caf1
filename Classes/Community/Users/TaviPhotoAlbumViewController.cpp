/*
 * Drives a grid of pictures from one list request whose three fetches all end in imageModelsArray_
 * and a reload. viewDidLoad builds the request, then the collection view, then starts the stored
 * fetch, whose completion starts the server fetch. The refresh view watches the scrolling through
 * the two scroll callbacks and comes back through refreshData and loadMoreData, which wrap the
 * same fetches. The collection view gets its delegate and data source only in viewWillAppear, when
 * the refresh view that those callbacks dereference exists.
 */
#include "TaviPhotoAlbumViewController.h"

#include "TaviPhotoAlbumCollectionCell.h"

#include "Community/Feeds/TaviAddition.h"
#include "Community/Feeds/TaviBundleImage.h"
#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviGridViewerController.h"
#include "Community/Feeds/TaviImageView.h"
#include "Community/Feeds/TaviLoadStatusView.h"
#include "Foundation/WeakSelf.h"
#include "UIKit/UIApplication.h"

namespace {

// Used between cells, between rows and as the section inset, which the cell size in viewWillAppear
// relies on.
constexpr double kAlbumGap = 2;
constexpr double kAlbumStatusHeight = 60;
constexpr double kAlbumFooterHeight = 50;
const QString kAlbumHeaderIdentifier = QStringLiteral("header");
const QString kAlbumFooterIdentifier = QStringLiteral("footView");

void albumNetworkActivity(bool visible) {
  UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible);
}

}  // namespace

// The collection view is null when the view was never loaded. Since albumCollectionView() shares
// ownership, it can also outlive this screen, so it is detached here.
TaviPhotoAlbumViewController::~TaviPhotoAlbumViewController() {
  if (albumCollectionView_) {
    albumCollectionView_->setDelegate({});
    albumCollectionView_->setDataSource({});
  }
}

void TaviPhotoAlbumViewController::viewDidLoad() {
  TaviViewController::viewDidLoad();
  setBackButtonWithImage(*this);
  setTitleViewWithTitle(*this, taviCommunityText(QStringLiteral("My_album"), QStringLiteral("相册")));
  // The uid is read once, here, so setUser has to be called before the view loads; a later call
  // does not change the request.
  albumRequest_ = CommunityListRequest::userAlbum(user_ ? user_->uid : QString(), kPageSize);
  buildCollectionView();
  indicatorView_->setCenter(view()->bounds().center());
  // Added after the collection view so that the spinner lies above it.
  view()->addSubview(indicatorView_);
  // The server fetch starts only once the stored one has answered, so the stored list cannot
  // overwrite the newer one. It starts whether or not the stored fetch failed. The collection view
  // must exist by now because the answer reloads it.
  fecthCoreDataImageUrlList([weak = weakSelf(this)](const CommunityList&, const NSError&) {
    if (auto self = weak.lock()) self->fecthRemoteImageUrlList({});
  });
  // Takes a raw pointer to the collection view, so buildCollectionView has to run first.
  refreshViewController_ = std::make_shared<TaviRefreshView>(CGRect{0, 0, view()->bounds().width(), kAlbumStatusHeight},
                                                             albumCollectionView_.get());
  refreshViewController_->setRefreshDelegate(weakSelf(this));
  albumCollectionView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(
      UICollectionElementKindSectionHeader, kAlbumHeaderIdentifier);
  albumCollectionView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(
      UICollectionElementKindSectionFooter, kAlbumFooterIdentifier);
}

void TaviPhotoAlbumViewController::buildCollectionView() {
  const CGRect bounds = view()->bounds();
  layout_->setScrollDirection(UICollectionViewScrollDirection::Vertical);
  layout_->setMinimumInteritemSpacing(kAlbumGap);
  layout_->setMinimumLineSpacing(kAlbumGap);
  layout_->setSectionInset({kAlbumGap, kAlbumGap, kAlbumGap, kAlbumGap});
  // The header height equals the distance the collection view is shifted up below, so both use
  // kAlbumStatusHeight. In a view 480 high the frame runs from -60 to 480, and the bottom edges
  // still meet.
  layout_->setHeaderReferenceSize({bounds.width(), kAlbumStatusHeight});
  layout_->setFooterReferenceSize({bounds.width(), kAlbumFooterHeight});
  // The section header lies above the visible area until a pull shows it.
  albumCollectionView_ = std::make_shared<UICollectionView>(
      CGRect(0, -kAlbumStatusHeight, bounds.width(), bounds.height() + kAlbumStatusHeight), layout_);
  albumCollectionView_->setBackgroundColor(Qt::white);
  albumCollectionView_->registerClass<TaviPhotoAlbumCollectionCell>(TaviPhotoAlbumCollectionCell::kReuseIdentifier);
  view()->addSubview(albumCollectionView_);
}

void TaviPhotoAlbumViewController::viewWillAppear(bool animated) {
  TaviViewController::viewWillAppear(animated);
  albumCollectionView_->setDelegate(weakSelf(this));
  albumCollectionView_->setDataSource(weakSelf(this));
  // Three cells leave four gaps: the two side insets and two between cells. At a width of 320 the
  // side is (320 - 8) / 3 = 104, and 3 * 104 + 4 * 2 fills the row exactly.
  const double side = (view()->bounds().width() - 4 * kAlbumGap) / 3;
  pictureSize_ = {side, side};
  layout_->setItemSize(pictureSize_);
  albumCollectionView_->reloadData();
}

void TaviPhotoAlbumViewController::fecthCoreDataImageUrlList(AlbumCompletion completion) {
  indicatorView_->startAnimating();
  albumRequest_->fetchStoredResult([weak = weakSelf(this), completion](const CommunityList& list,
                                                                       const NSError& error) {
    const auto self = weak.lock();
    if (!self) return;
    if (error.isNull()) self->imageModelsArray_ = imageModelsWithData(list);
    // With nothing stored the spinner keeps turning until the server fetch stops it.
    if (!list.isEmpty()) self->indicatorView_->stopAnimating();
    self->albumCollectionView_->reloadData();
    if (completion) completion(list, error);
  });
}

void TaviPhotoAlbumViewController::fecthRemoteImageUrlList(AlbumCompletion completion) {
  albumNetworkActivity(true);
  albumRequest_->fetchFirstPage([weak = weakSelf(this), completion](const CommunityList& list, bool hasNext,
                                                                    const NSError& error) {
    // Done before the check on self, so the indicator goes off even when the screen is gone.
    albumNetworkActivity(false);
    const auto self = weak.lock();
    if (!self) return;
    self->indicatorView_->stopAnimating();
    self->haveNextPage_ = hasNext;
    if (error.isNull()) self->imageModelsArray_ = imageModelsWithData(list);
    self->albumCollectionView_->reloadData();
    if (completion) completion(list, error);
  });
}

// Appends instead of replacing, so the pictures already shown keep their indexes.
void TaviPhotoAlbumViewController::fecthNextPage(AlbumCompletion completion) {
  albumRequest_->fetchNextPage([weak = weakSelf(this), completion](const CommunityList& list, bool hasNext,
                                                                   const NSError& error) {
    const auto self = weak.lock();
    if (!self) return;
    self->haveNextPage_ = hasNext;
    if (error.isNull()) self->imageModelsArray_.append(imageModelsWithData(list));
    self->albumCollectionView_->reloadData();
    if (completion) completion(list, error);
  });
}

// Null entries are skipped, and an entry may hold several pictures or none: posts with 3, 0 and 2
// pictures give 5. The number of pictures therefore says nothing about the number of pages loaded.
QList<CommunityImage> TaviPhotoAlbumViewController::imageModelsWithData(const CommunityList& entries) {
  QList<CommunityImage> pictures;
  for (const CommunityFeedRef& entry : communityRecordsOf<CommunityFeedRef>(entries))
    if (entry) pictures.append(entry->images);
  return pictures;
}

// The handler runs after the array and the grid are updated, and it gets the error so that the
// refresh view learns of a failure too. It is not called if the screen is gone by then.
void TaviPhotoAlbumViewController::refreshData(TaviRefreshView&, FinishHandler loadingFinishHandler) {
  fecthRemoteImageUrlList([loadingFinishHandler](const CommunityList&, const NSError& error) {
    if (loadingFinishHandler) loadingFinishHandler(error);
  });
}

void TaviPhotoAlbumViewController::loadMoreData(TaviRefreshView&, FinishHandler loadingFinishHandler) {
  fecthNextPage([loadingFinishHandler](const CommunityList&, const NSError& error) {
    if (loadingFinishHandler) loadingFinishHandler(error);
  });
}

qint64 TaviPhotoAlbumViewController::numberOfItemsInSection(UICollectionView&, qint64) {
  // Seven pictures still give 20 cells, 13 of them empty, while 45 give 45. The explicit qint64
  // brings the list's size and the int constant to one type, as std::max requires.
  return std::max<qint64>(imageModelsArray_.size(), kMinimumCells);
}

std::shared_ptr<UICollectionViewCell> TaviPhotoAlbumViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<TaviPhotoAlbumCollectionCell>(collectionView.dequeueReusableCellWithReuseIdentifier(
      TaviPhotoAlbumCollectionCell::kReuseIdentifier, indexPath));
  const auto imageView = cell->imageView();
  if (indexPath.item() < imageModelsArray_.size()) {
    imageView->setImageURL(imageModelsArray_.at(indexPath.item()).thumbnail,
                           taviBundleImage(QStringLiteral("image-placeholder")));
  } else {
    // A reused cell may still hold an earlier picture, so an empty one has to be cleared
    // explicitly.
    imageView->setImageURL(QString(), nullptr);
  }
  return cell;
}

std::shared_ptr<UICollectionReusableView> TaviPhotoAlbumViewController::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const QString& kind, const NSIndexPath& indexPath) {
  const bool header = kind == UICollectionElementKindSectionHeader;
  auto holder =
      collectionView.dequeueReusableSupplementaryViewOfKind(kind, header ? kAlbumHeaderIdentifier : kAlbumFooterIdentifier, indexPath);
  const std::shared_ptr<UIView> status =
      header ? std::static_pointer_cast<UIView>(refreshViewController_->headView())
             : std::static_pointer_cast<UIView>(refreshViewController_->footView());
  // The refresh view has one head view and one foot view, while the holders are reused. The status
  // view therefore moves to whichever holder is current and is left alone if already there.
  if (status->superview() != holder.get()) holder->addSubview(status);
  const double height = status->frame().height();
  // The head view rests on the bottom edge of its holder, next to the first row; one 40 high in
  // the 60 high header starts at 20. The foot view starts at the top, right below the last row.
  status->setFrame({0, header ? holder->frame().height() - height : 0, collectionView.frame().width(), height});
  return holder;
}

void TaviPhotoAlbumViewController::didSelectItemAtIndexPath(UICollectionView&, const NSIndexPath& indexPath) {
  auto viewer = TaviGridViewerController::make(imageModelsArray_, indexPath.item());
  viewer->setCacheSecondes(kCacheSeconds);
  presentViewController(viewer, true);
}

std::optional<CGSize> TaviPhotoAlbumViewController::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                           const NSIndexPath&) {
  // Must agree with the layout's itemSize; viewWillAppear sets both from the same value.
  return pictureSize_;
}

void TaviPhotoAlbumViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  // haveNextPage_ is false until a server page has answered, so no further page is announced
  // before that.
  refreshViewController_->refreshScrollViewDidScroll(scrollView, haveNextPage_);
}

void TaviPhotoAlbumViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
  refreshViewController_->refreshScrollViewDidEndDragging(scrollView, haveNextPage_);
}
