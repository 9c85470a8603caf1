/*
 * Shows a ranked list of posts in a table and keeps it ranked as answers arrive. The list given at
 * construction is drawn as it is. A pull or a successful like sends loadRefreshData, whose first
 * page replaces the list and whose next page is merged in and ranked again. Rows, badges, taps and
 * likes are all resolved by position in dataSource_, so each change to it is followed by
 * reloadData. The request callbacks use tableView_, which exists once viewDidLoad has run.
 */
#include "VLHotCommentViewController.h"

#include "VLFeedDetailViewController.h"
#include "VLTopicFeedPages.h"
#include "VLTopicFeedRanking.h"
#include "VLTopicFeedTableViewCell.h"


#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Other/VLFontScale.h"
#include "Other/VLNavigationBarStyle.h"
#include "Other/VLPalette.h"
#include "UIKit/RefreshHeader.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UINavigationItem.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UITableView.h"

#include <algorithm>

namespace {


}  // namespace

VLHotCommentViewController::VLHotCommentViewController(QList<CommunityFeedRef> data, QString topicId)
    : dataSource_(std::move(data)), topicId_(std::move(topicId)) {}

// sharedSelf hands out shared pointers to this object, so the controller must already be owned by
// one, as initWithData arranges.
void VLHotCommentViewController::viewDidLoad() {
  UIViewController::viewDidLoad();
  createNavigationView();
  view()->setBackgroundColor(VLPalette::kPaleBackground);
  tableView_ = std::make_shared<UITableView>(UIScreen::mainScreen().bounds(), UITableViewStyle::Plain);
  tableView_->setBackgroundColor(VLPalette::kPaleBackground);
  tableView_->setSeparatorStyle(UITableViewCellSeparatorStyle::None);
  tableView_->registerClass<VLTopicFeedTableViewCell>(kReuseIdentifier);
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(sharedSelf(this)));
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(sharedSelf(this)));
  // The controller owns the table, the table its header and the header this block. A strong
  // capture would close that ring and keep the screen alive after it is popped.
  auto header = RefreshHeader::headerWithRefreshingBlock([weak = weakSelf(this)] {
    if (auto list = weak.lock()) list->loadRefreshData();
  });
  header->setAutomaticallyChangeAlpha(true);
  tableView_->setRefreshHeader(header);
  view()->addSubview(tableView_);
}

void VLHotCommentViewController::createNavigationView() {
  VLNavigationBarStyle::setUpItem(*navigationItem(), kTitle, VLFontScale::kLargeTitle, [weak = weakSelf(this)] {
    if (auto list = weak.lock()) list->popHotComment();
  });
}

void VLHotCommentViewController::popHotComment() {
  if (auto navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// Requests

void VLHotCommentViewController::loadRefreshData() {
  // The callbacks hold the controller strongly, so an answer that comes after the screen was
  // popped still finds its table. The three cover the first page, the next page and a failure,
  // which just stops the header and leaves the rows.
  auto self = sharedSelf(this);
  VLTopicFeedPages::load(
      topicId_, VLTopicFeedPages::kAllPostsCount,
      [self](const QList<CommunityFeedRef>& posts) { self->showRefreshed(posts); },
      [self](const QList<CommunityFeedRef>& posts) { self->appendRefreshed(posts); },
      [self] { self->endRefreshing(); });
}

void VLHotCommentViewController::endRefreshing() {
  if (auto header = tableView_->refreshHeader()) header->endRefreshing();
}

void VLHotCommentViewController::showRefreshed(const QList<CommunityFeedRef>& posts) {
  // The first page replaces the list, so posts that have dropped out of the ranking disappear
  // here.
  dataSource_ = VLTopicFeedRanking::mostLiked(posts, VLTopicFeedRanking::kHotCount);
  endRefreshing();
  tableView_->reloadData();
}

void VLHotCommentViewController::appendRefreshed(const QList<CommunityFeedRef>& posts) {
  if (posts.isEmpty()) return;
  // Ranks the shown posts and the new page together and cuts to kHotCount again. A next-page post
  // with 9 likes thus moves ahead of a shown one with 7 instead of landing at the end.
  dataSource_ = VLTopicFeedRanking::mostLiked(dataSource_ + posts, VLTopicFeedRanking::kHotCount);
  tableView_->reloadData();
}

void VLHotCommentViewController::loadMoreData() {
  auto self = sharedSelf(this);
  // The page size is the number of posts on show, so the first page covers what is already listed
  // and its callback drops it. The next page goes to appendMore, and a failure changes nothing.
  VLTopicFeedPages::load(
      topicId_, dataSource_.size(), [](const QList<CommunityFeedRef>&) {},
      [self](const QList<CommunityFeedRef>& posts) { self->appendMore(posts); }, [] {});
}

void VLHotCommentViewController::appendMore(const QList<CommunityFeedRef>& posts) {
  if (posts.isEmpty()) return;
  dataSource_.append(posts);
  // Most commented first; the stable sort leaves posts with equal counts in their previous order,
  // so they don't swap places between loads. The list is not cut to kHotCount here.
  std::stable_sort(dataSource_.begin(), dataSource_.end(), [](const CommunityFeedRef& a, const CommunityFeedRef& b) {
    return a->commentsCount > b->commentsCount;
  });
  tableView_->reloadData();
}

// Rows

CommunityFeedRef VLHotCommentViewController::feedAt(const NSIndexPath& indexPath) const {
  // Null for a row outside the list, which can happen when a path was taken before a reload
  // shortened it. makeComment and thumbUp then do nothing.
  return indexPath.row() >= 0 && indexPath.row() < dataSource_.size() ? dataSource_.at(indexPath.row()) : nullptr;
}

std::shared_ptr<UITableViewCell> VLHotCommentViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                   const NSIndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<VLTopicFeedTableViewCell>(
      tableView.dequeueReusableCellWithIdentifier(kReuseIdentifier));
  if (!cell) cell = std::make_shared<VLTopicFeedTableViewCell>(UITableViewCellStyle::Default, kReuseIdentifier);
  // Set at each fill because a dequeued cell may come from another row or have just been created.
  cell->setDelegate(std::static_pointer_cast<VLTopicFeedTableViewCellDelegate>(sharedSelf(this)));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  // Rows count from 0 and badges from 1, so row 0 gets badge 1.
  VLTopicFeedRanking::setBadge(*cell, int(indexPath.row()) + 1);
  cell->setCellWith(feedAt(indexPath), indexPath);
  return cell;
}

std::optional<CGFloat> VLHotCommentViewController::heightForRowAtIndexPath(UITableView& tableView,
                                                                           const NSIndexPath& indexPath) {
  // Fills a cell just as for display and reads the height its frame has afterwards, so the
  // measured height follows the same layout as the drawn row. Anything added to
  // cellForRowAtIndexPath also runs for each measurement.
  return cellForRowAtIndexPath(tableView, indexPath)->frame().height();
}

// Actions

void VLHotCommentViewController::didSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  makeComment(indexPath);
}

void VLHotCommentViewController::makeComment(const NSIndexPath& indexPath) {
  const CommunityFeedRef feed = feedAt(indexPath);
  if (!feed) return;
  if (auto navigation = navigationController())
    navigation->pushViewController(VLFeedDetailViewController::initWithFeed(feed, true), true);
}

void VLHotCommentViewController::thumbUp(const NSIndexPath& indexPath, bool isFeedLike) {
  const CommunityFeedRef feed = feedAt(indexPath);
  if (!feed) return;
  auto self = sharedSelf(this);
  CommunityActions::likeFeed(feed, isFeedLike, [self](const CommunityFeedRef&, const NSError& error) {
    // A like can change the order, so the list is asked for again instead of patching the row.
    // After an error the rows stay as they are.
    if (error.isNull()) self->loadRefreshData();
  });
}
