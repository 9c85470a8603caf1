/*
 * Keeps two lists in step: the records as received, and one layout for each post that gets a row.
 * The handlers for stored, server and next-page results update both and then run the finish block,
 * without calling reloadData themselves; reloadFeedData rebuilds the layouts from the records and
 * reloads. Row count, heights and cells are read from the layouts alone, so a row number is no
 * index into dataArray_.
 */
#include "TaviFeedTableView.h"

#include "TaviCommunityText.h"
#include "TaviFeedsTableViewCell.h"
#include "TaviOperationNotifications.h"
#include "TaviShowToast.h"

#include "Foundation/NotificationCenter.h"

TaviFeedTableView::TaviFeedTableView(const CGRect& frame, UITableViewStyle style) : TaviTableView(frame, style) {}

void TaviFeedTableView::initDataWithFrame(const CGRect& frame) {
  TaviTableView::initDataWithFrame(frame);
  registerClass(
      [](const QString& identifier) { return std::make_shared<TaviFeedsTableViewCell>(identifier); },
      TaviFeedsTableViewCell::kReuseIdentifier);
  noDataTipLabel_->setText(taviCommunityText(QStringLiteral("no_feeds"), QStringLiteral("暂时没有消息咯")));
  // This resets the type, so setFeedType must come after this call and before the first layouts
  // are built.
  feedType_ = 0;
  setRowHeight(kRowHeight);
  setTableHeaderView(tableHeaderView());
  observeOperations();
}

// The callback holds a bare this, so it must not run once the table is gone. A second call would
// register the observers again, and one report would then rebuild the layouts twice.
void TaviFeedTableView::observeOperations() {
  for (const QString& name : {kTaviFeedDeletedFinishNotification, kTaviCommentOperationFinishNotification,
                              kTaviLikeOperationFinishNotification})
    operationSubscriptions_.push_back(NotificationCenter::defaultCenter().addObserverForName(
        name, nullptr, [this](const Notification&) { reloadFeedData(); }));
}

void TaviFeedTableView::setTableHeaderView(std::shared_ptr<UIView> view) {
  TaviTableView::setTableHeaderView(view);
  // The table's own empty header lies above the screen's top: the status view at its bottom is what a pull shows
  // first. Above it, a pull of the release distance would show its last line over the empty header.
  if (!view || !refreshController_ || view == pullHeader_) return;
  auto head = refreshController_->headView();
  CGRect frame = head->frame();
  // Moves the view without resizing it: at a height of 60 it spans -60 to 0.
  frame.moveTop(-frame.height());
  head->setFrame(frame);
}

qint64 TaviFeedTableView::numberOfRowsInSection(UITableView&, qint64) {
  // The footer's line shows only on the 7.x look, which this platform does not draw.
  bottomLine_->setHidden(true);
  return feedStyleList_.size();
}

std::shared_ptr<UITableViewCell> TaviFeedTableView::cellForRowAtIndexPath(UITableView& tableView,
                                                                          const NSIndexPath& indexPath) {
  auto cell = std::static_pointer_cast<TaviFeedsTableViewCell>(
      dequeueReusableCellWithIdentifier(TaviFeedsTableViewCell::kReuseIdentifier, indexPath));
  cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
  cell->setDelegate(clickActionDelegate_);
  // A row past the end gets a cell that is not filled here; heightForRowAtIndexPath gives such a
  // row height 0.
  if (indexPath.row() < feedStyleList_.size())
    cell->reloadFeedWithfeedStyle(feedStyleList_.at(indexPath.row()), &tableView, indexPath);
  return cell;
}

std::optional<CGFloat> TaviFeedTableView::heightForRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
  if (indexPath.row() >= feedStyleList_.size()) return 0;
  return feedStyleList_.at(indexPath.row())->totalHeight();
}

// Both groups keep their order: A, B pinned, C, D pinned becomes B, D, A, C. Null posts and
// records of other kinds go with the unpinned.
CommunityList TaviFeedTableView::pinnedFirst(const CommunityList& data) {
  CommunityList pinned;
  CommunityList others;
  for (const CommunityRecord& record : data) {
    const auto* feed = std::get_if<CommunityFeedRef>(&record);
    (feed && *feed && (*feed)->isTop ? pinned : others).append(record);
  }
  return pinned + others;
}

void TaviFeedTableView::handleCoreDataDataWithData(const CommunityList& data, const NSError&,
                                                   FinishBlock dataHandleFinish) {
  // Stored results without a post leave the present rows alone; the finish block still runs.
  if (!communityRecordsOf<CommunityFeedRef>(data).isEmpty()) {
    dataArray_ = pinnedFirst(data);
    feedStyleList_ = transFormToFeedStylesWithFeedDatas(feeds());
  }
  if (dataHandleFinish) dataHandleFinish();
}

void TaviFeedTableView::handleServerDataWithData(const CommunityList& data, const NSError& error,
                                                 FinishBlock dataHandleFinish) {
  if (!error.isNull()) {
    TaviShowToast::showFetchResultTipWithError(error);
  } else {
    // An empty page without an error replaces the list too and so leaves no rows.
    dataArray_ = data;
    feedStyleList_ = transFormToFeedStylesWithFeedDatas(feeds());
  }
  if (dataHandleFinish) dataHandleFinish();
}

void TaviFeedTableView::handleLoadMoreDataWithData(const CommunityList& data, const NSError& error,
                                                   FinishBlock dataHandleFinish) {
  const QList<CommunityFeedRef> added = communityRecordsOf<CommunityFeedRef>(data);
  if (!error.isNull()) {
    TaviShowToast::showFetchResultTipWithError(error);
  } else if (added.isEmpty()) {
    TaviShowToast::showNoMore();
  } else {
    dataArray_.append(data);
    // Only the new page is laid out; the earlier layouts are kept.
    feedStyleList_.append(transFormToFeedStylesWithFeedDatas(added));
  }
  if (dataHandleFinish) dataHandleFinish();
}

QList<std::shared_ptr<TaviFeedStyle>> TaviFeedTableView::transFormToFeedStylesWithFeedDatas(
    const QList<CommunityFeedRef>& feeds) const {
  QList<std::shared_ptr<TaviFeedStyle>> styles;
  for (const CommunityFeedRef& feed : feeds) {
    // Skipped posts shift the rows: in a list of type 0, statuses 0, 2, 1 give two rows, and row 1
    // is the third post.
    if (!feed || (feedType_ != TaviFeedStyle::kFeedTypeFavourites && feed->status > 1)) continue;
    if (auto style = TaviFeedStyle::feedStyleWithFeed(feed, float(frame().width()), feedType_)) styles.append(style);
  }
  return styles;
}

void TaviFeedTableView::reloadRowAtIndex(const NSIndexPath& indexPath) {
  // Draws the row again from the layout it already has; a post whose text or pictures changed
  // needs a new layout first.
  if (cellForRowAtIndexPath(indexPath)) reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimation::None);
}

void TaviFeedTableView::insertFeedStyleToDataArrayWithFeed(const CommunityFeedRef& feed) {
  if (!feed) return;
  qsizetype place = 0;
  // Counts the unbroken run of pinned posts at the start: pinned, pinned, plain, pinned gives
  // place 2.
  while (place < dataArray_.size()) {
    const auto* shown = std::get_if<CommunityFeedRef>(&dataArray_.at(place));
    if (!shown || !*shown || !(*shown)->isTop) break;
    ++place;
  }
  dataArray_.insert(place, feed);
  reloadFeedData();
}

void TaviFeedTableView::reloadFeedData() {
  // The layouts must be new before reloadData asks for the row count and heights.
  feedStyleList_ = transFormToFeedStylesWithFeedDatas(feeds());
  reloadData();
}
