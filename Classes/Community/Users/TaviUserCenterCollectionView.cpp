/*
 * Runs a paged grid of users that is its own data source, layout delegate and refresh delegate.
 * The refresh view watches the scrolling and calls back for a first or next page; the answer
 * updates the user list and the next-page flag, and a reload turns the list into tiles. Item
 * counts are padded with filler tiles, so code that maps an index path to a user must check it
 * against the list first. The refresh view's head and foot status views live inside the section
 * header and footer.
 */
#include "TaviUserCenterCollectionView.h"

#include "TaviPeopleStyle.h"
#include "TaviUserCollectionViewCell.h"

#include "Community/Feeds/TaviCommunityText.h"
#include "Community/Feeds/TaviLoadStatusView.h"
#include "Community/Feeds/TaviShowToast.h"
#include "Foundation/WeakSelf.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIDevice.h"

#include <cmath>

namespace {

const QString kGridHeaderIdentifier = QStringLiteral("header");
const QString kGridFooterIdentifier = QStringLiteral("footView");
constexpr double kGridTipWidth = 300;
constexpr double kGridTipHeight = 40;

// Four tiles take five gaps, one between each pair and one at either edge: a width of 320 gives
// (320 - 5 * 2) / 4 = 77.5.
double tileSide(double width) {
  return (width - (TaviUserCenterCollectionView::kTilesPerRow + 1) * TaviUserCenterCollectionView::kSpacing) /
         TaviUserCenterCollectionView::kTilesPerRow;
}

void gridNetworkActivity(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }

QList<CommunityUserRef> usersOf(const CommunityList& list) { return communityRecordsOf<CommunityUserRef>(list); }

// Moves the status view into the supplementary view unless it is already there.
void adopt(UICollectionReusableView& holder, const std::shared_ptr<UIView>& status, const CGRect& frame) {
  // Supplementary views are dequeued, so the holder may differ from the last one; adding the
  // status view to a new holder takes it out of the old one.
  if (status->superview() != &holder) holder.addSubview(status);
  status->setFrame(frame);
}

}  // namespace

std::shared_ptr<TaviUserCenterCollectionView> TaviUserCenterCollectionView::create(
    const CGRect& frame, std::shared_ptr<UICollectionViewFlowLayout> layout) {
  // Built in two steps because setUp hands out weak references to the grid, which needs a
  // shared_ptr to own it already; that is not yet so inside the constructor.
  auto grid = std::make_shared<TaviUserCenterCollectionView>(frame, std::move(layout));
  grid->setUp();
  return grid;
}

TaviUserCenterCollectionView::TaviUserCenterCollectionView(const CGRect& frame,
                                                           std::shared_ptr<UICollectionViewFlowLayout> layout)
    : UICollectionView(frame, layout) {
  const double side = tileSide(frame.width());
  itemSize_ = {side, side};
  // Read once, so the layout must carry its header height before the grid is made; a later change
  // to the layout does not reach the tip, the indicator or the header's status view.
  headerViewHeight_ = layout->headerReferenceSize().height();
  layout->setScrollDirection(UICollectionViewScrollDirection::Vertical);
  layout->setMinimumInteritemSpacing(kSpacing);
  layout->setMinimumLineSpacing(kSpacing);
  layout->setItemSize(itemSize_);
  layout->setFooterReferenceSize({frame.width(), kFooterHeight});
}

void TaviUserCenterCollectionView::setUp() {
  setDataSource(weakSelf(this));
  setDelegate(weakSelf(this));
  registerClass<TaviUserCollectionViewCell>(TaviUserCollectionViewCell::kReuseIdentifier);
  setBackgroundColor(Qt::white);
  tipLabel_->setFrame({0, 0, kGridTipWidth, kGridTipHeight});
  tipLabel_->setFont(TaviPeopleStyle::font(VLFontScale::kMediumTitle));
  tipLabel_->setBackgroundColor(Qt::transparent);
  tipLabel_->setTextAlignment(NSTextAlignment::Center);
  tipLabel_->setTextColor(VLPalette::kSecondaryText);
  tipLabel_->setHidden(true);
  tipLabel_->setCenter(centreBelowHeader());
  addSubview(tipLabel_);
  addSubview(indicatorView_);
  registerClassForSupplementaryViewOfKind<UICollectionReusableView>(UICollectionElementKindSectionHeader,
                                                                    kGridHeaderIdentifier);
  registerClassForSupplementaryViewOfKind<UICollectionReusableView>(UICollectionElementKindSectionFooter,
                                                                    kGridFooterIdentifier);
  refreshViewController_ = std::make_shared<TaviRefreshView>(CGRect{0, 0, frame().width(), 60}, this);
  refreshViewController_->setRefreshDelegate(weakSelf(this));
}

CGPoint TaviUserCenterCollectionView::centreBelowHeader() const {
  const double height = frame().height();
  // Half of what is left below the header, moved down by the header: a height of 500 with a header
  // of 200 gives 150 + 200 = 350.
  return {frame().width() / 2, (height - headerViewHeight_) / 2 + headerViewHeight_};
}

qint64 TaviUserCenterCollectionView::getUserCount() {
  // A tile under one point high (a grid not yet laid out) gives no filler tiles.
  const qint64 tileHeight = qint64(std::floor(itemSize_.height()));
  // Whole rows only, with the tile height rounded down. A 320 x 480 grid has 77.5-point tiles,
  // counted as 77, so 480 / 77 = 6 rows and 24 tiles; 3 users still give 24 items, 30 users give
  // 30. The check on tileHeight also prevents a division by zero.
  const qint64 screenful = tileHeight >= 1 ? kTilesPerRow * (qint64(std::floor(frame().height())) / tileHeight) : 0;
  // Counting also hides the tip when there are users. After an empty first page that kept an older
  // list, the tip is switched on, then goes away again when the reload asks for the count.
  if (!userList_.isEmpty()) tipLabel_->setHidden(true);
  return std::max<qint64>(screenful, userList_.size());
}

qint64 TaviUserCenterCollectionView::numberOfItemsInSection(UICollectionView&, qint64) { return getUserCount(); }

std::shared_ptr<UICollectionViewCell> TaviUserCenterCollectionView::cellForItemAtIndexPath(
    UICollectionView& collectionView, const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<TaviUserCollectionViewCell>(
      collectionView.dequeueReusableCellWithReuseIdentifier(TaviUserCollectionViewCell::kReuseIdentifier, indexPath));
  // Cells are reused, so each carries its current index path, and the tap block reads it from the
  // cell at the time of the tap.
  cell->setIndexPath(indexPath);
  const bool inList = indexPath.item() < userList_.size();
  // Positions past the end of the list are fillers and are shown with a null user.
  cell->showWithUser(inList ? userList_.at(indexPath.item()) : nullptr);
  cell->setClickAtUser([weak = weakSelf(this), cell = std::weak_ptr(cell)](const CommunityUserRef& user) {
    const auto self = weak.lock();
    const auto tile = cell.lock();
    if (self && tile) self->tapped(tile->indexPath(), user);
  });
  return cell;
}

void TaviUserCenterCollectionView::tapped(const NSIndexPath& indexPath, const CommunityUserRef& user) {
  const auto delegate = cellDelegate_.lock();
  if (!delegate || !delegate->answers(TaviClickAction::ClickOnUser)) return;
  // Drops taps on filler tiles, and on a tile whose position is no longer within the list.
  if (indexPath.item() >= userList_.size()) return;
  delegate->customObjClickOnUser(*this, user);
}

std::optional<CGSize> TaviUserCenterCollectionView::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                           const NSIndexPath&) {
  // Away from the iPad the side follows the grid's current width, and storing it keeps
  // getUserCount in step with the layout. On the iPad the size worked out at construction stays.
  if (UIDevice::currentDevice().userInterfaceIdiom() != UIUserInterfaceIdiom::Pad) {
    const double side = tileSide(frame().width());
    itemSize_ = {side, side};
  }
  return itemSize_;
}

std::shared_ptr<UICollectionReusableView> TaviUserCenterCollectionView::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const QString& kind, const NSIndexPath& indexPath) {
  const bool header = kind == UICollectionElementKindSectionHeader;
  auto view = collectionView.dequeueReusableSupplementaryViewOfKind(
      kind, header ? kGridHeaderIdentifier : kGridFooterIdentifier, indexPath);
  if (header) {
    const auto status = refreshViewController_->headView();
    const double height = status->frame().height();
    // Aligned to the bottom of the header: a header of 200 and a status view of 60 put it at 140.
    adopt(*view, status, {0, headerViewHeight_ - height, frame().width(), height});
  } else {
    const auto status = refreshViewController_->footView();
    adopt(*view, status, {0, 0, frame().width(), status->frame().height()});
  }
  return view;
}

void TaviUserCenterCollectionView::scrollViewDidScroll(UIScrollView& scrollView) {
  // The delegate gets the offset of the previous event along with the view, so lastPosition_ may
  // be updated only after this call.
  if (const auto delegate = scrollViewDelegate_.lock()) delegate->customScrollViewDidScroll(scrollView, lastPosition_);
  refreshViewController_->refreshScrollViewDidScroll(scrollView, haveNextPage_);
  lastPosition_ = scrollView.contentOffset();
}

void TaviUserCenterCollectionView::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
  if (const auto delegate = scrollViewDelegate_.lock()) delegate->customScrollViewDidEnd(scrollView, lastPosition_);
  lastPosition_ = scrollView.contentOffset();
}

void TaviUserCenterCollectionView::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
  refreshViewController_->refreshScrollViewDidEndDragging(scrollView, haveNextPage_);
}

void TaviUserCenterCollectionView::refreshData(TaviRefreshView&, FinishHandler loadingFinishHandler) {
  refreshDataFromServer([loadingFinishHandler](const QList<CommunityUserRef>&, const NSError& error) {
    if (loadingFinishHandler) loadingFinishHandler(error);
  });
}

void TaviUserCenterCollectionView::loadMoreData(TaviRefreshView&, FinishHandler loadingFinishHandler) {
  fecthNextPageFromServer([loadingFinishHandler](const QList<CommunityUserRef>&, const NSError& error) {
    if (loadingFinishHandler) loadingFinishHandler(error);
  });
}

void TaviUserCenterCollectionView::refreshUsersList() {
  // Placed at each load rather than in setUp, so it follows the grid's current height.
  indicatorView_->setCenter(centreBelowHeader());
  indicatorView_->startAnimating();
  refreshDataFromServer({});
}

void TaviUserCenterCollectionView::refreshDataFromServer(PageCompletion completion) {
  if (!fecthRequest_) {
    indicatorView_->stopAnimating();
    return;
  }
  gridNetworkActivity(true);
  // The first page's answer keeps the grid until it arrives.
  fecthRequest_->fetchFirstPage([self = sharedSelf(this), completion](const CommunityList& list, bool hasNext,
                                                                      const NSError& error) {
    gridNetworkActivity(false);
    self->indicatorView_->stopAnimating();
    self->haveNextPage_ = hasNext;
    const QList<CommunityUserRef> users = usersOf(list);
    // Runs before the answer is stored, so a completion that reads userList() still sees the
    // previous list; it should use the users passed to it.
    if (completion) completion(users, error);
    self->firstPageAnswered(users, error);
  });
}

void TaviUserCenterCollectionView::firstPageAnswered(const QList<CommunityUserRef>& users, const NSError& error) {
  if (!error.isNull()) {
    const QList<CommunityUserRef> stored = storedFallback();
    // With nothing stored, the list already on screen stays.
    if (!stored.isEmpty()) userList_ = stored;
    TaviShowToast::showFetchResultTipWithError(error);
    tipLabel_->setHidden(true);
  } else if (!users.isEmpty()) {
    userList_ = users;
    tipLabel_->setHidden(true);
  } else {
    tipLabel_->setHidden(false);
    showNoticeWithFecthClass(fecthRequest_->kind());
  }
  reloadData();
}

QList<CommunityUserRef> TaviUserCenterCollectionView::storedFallback() const {
  if (!user_) return {};
  // Any kind other than Following falls back to the stored fans.
  return fecthRequest_->kind() == CommunityListRequest::Kind::Following ? user_->storedFollowing : user_->storedFans;
}

void TaviUserCenterCollectionView::fecthNextPageFromServer(PageCompletion completion) {
  if (!fecthRequest_) {
    indicatorView_->stopAnimating();
    return;
  }
  gridNetworkActivity(true);
  fecthRequest_->fetchNextPage([weak = weakSelf(this), completion](const CommunityList& list, bool hasNext,
                                                                   const NSError& error) {
    // Comes before the check on the grid, so the activity indicator is switched off even when the
    // grid has gone and the page is dropped.
    gridNetworkActivity(false);
    const auto self = weak.lock();
    if (!self) return;
    self->indicatorView_->stopAnimating();
    self->haveNextPage_ = hasNext;
    const QList<CommunityUserRef> users = usersOf(list);
    if (completion) completion(users, error);
    // The page goes after the users already listed, which stay in place even when the answer
    // carries an error.
    self->userList_.append(users);
    self->reloadData();
  });
}

// Other kinds leave the label's text as it was.
void TaviUserCenterCollectionView::showNoticeWithFecthClass(CommunityListRequest::Kind kind) {
  if (kind == CommunityListRequest::Kind::Fans)
    tipLabel_->setText(taviCommunityText(QStringLiteral("No_Followers"), QStringLiteral("内容为空")));
  else if (kind == CommunityListRequest::Kind::Following)
    tipLabel_->setText(taviCommunityText(QStringLiteral("No_FocusPeople"), QStringLiteral("内容为空")));
}
