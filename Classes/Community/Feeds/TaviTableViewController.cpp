/*
 * Hosts one community table and stands between it and its users: the table runs the requests,
 * while the answers come back through the three data hooks into this screen's own list, from which
 * the row count is read. Scrolling is passed back to the table's pull controller together with the
 * table's next-page flag. The delegate and data source links are made on load and on each
 * appearance, and dropped on disappearance.
 */
#include "TaviTableViewController.h"

#include "Foundation/WeakSelf.h"

void TaviTableViewController::setFetchRequest(std::shared_ptr<CommunityListRequest> request) {
  // The request is kept here as well because it may be set before the view loads; viewDidLoad then
  // hands it to the new table.
  fetchRequest_ = std::move(request);
  if (tableView_) tableView_->setFetchRequest(fetchRequest_);
}

void TaviTableViewController::viewDidLoad() {
  TaviViewController::viewDidLoad();
  setEdgesForExtendedLayout(UIRectEdge::None);
  const CGRect bounds = view()->bounds();
  tableView_ = TaviTableView::create(CGRect(0, -kPullRoom, bounds.width(), bounds.height() + kPullRoom));
  // tableView_ must be assigned before this call: once attached, the scroll callbacks use it
  // without a null check, and the offset set below may already trigger them.
  attachTable();
  tableView_->setHandleDataDelegate(std::static_pointer_cast<TaviTableViewHandleDataDelegate>(sharedSelf(this)));
  view()->addSubview(tableView_);
  tableView_->setFetchRequest(fetchRequest_);
  // At rest the pull header stays above the screen's top edge: it shows only while the list is pulled.
  tableView_->setContentOffset(CGPoint(0, 0), true);
}

void TaviTableViewController::viewDidLayoutSubviews() {
  TaviViewController::viewDidLayoutSubviews();
  if (!tableView_) return;
  const CGRect bounds = view()->bounds();
  // The table's y is kept, so with the initial -60 a 600-point view gets a 660-point table that
  // ends exactly at the view's bottom.
  tableView_->setFrame(CGRect(0, tableView_->frame().y(), bounds.width(), bounds.height() + kPullRoom));
}

void TaviTableViewController::attachTable() {
  auto self = sharedSelf(this);
  tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
  tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
}

void TaviTableViewController::viewWillAppear(bool animated) {
  TaviViewController::viewWillAppear(animated);
  // Restores the links that viewWillDisappear cleared; without this a screen that is returned to
  // would have no rows or scrolling callbacks.
  if (tableView_) attachTable();
}

void TaviTableViewController::viewWillDisappear(bool animated) {
  TaviViewController::viewWillDisappear(animated);
  if (!tableView_) return;
  tableView_->setDelegate({});
  tableView_->setDataSource({});
}

std::shared_ptr<UITableViewCell> TaviTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                               const NSIndexPath&) {
  auto cell = tableView.dequeueReusableCellWithIdentifier(TaviTableView::kCellIdentifier);
  if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, TaviTableView::kCellIdentifier);
  return cell;
}

void TaviTableViewController::willDisplayCell(UITableView& tableView, UITableViewCell& cell, const NSIndexPath&) {
  tableView.setSeparatorInset(UIEdgeInsets());
  cell.setSeparatorInset(UIEdgeInsets());
}

void TaviTableViewController::scrollViewDidScroll(UIScrollView& scrollView) {
  tableView_->refreshController()->refreshScrollViewDidScroll(scrollView, tableView_->haveNextPage());
}

void TaviTableViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
  tableView_->refreshController()->refreshScrollViewDidEndDragging(scrollView, tableView_->haveNextPage());
}

void TaviTableViewController::handleCoreDataDataWithData(const CommunityList& data, const NSError& error,
                                                         FinishBlock dataHandleFinish) {
  // A failed answer leaves the earlier rows in place, but finish still runs so that the table can
  // end its cycle.
  if (error.isNull()) dataArray_ = data;
  finish(dataHandleFinish);
}

void TaviTableViewController::handleServerDataWithData(const CommunityList& data, const NSError& error,
                                                       FinishBlock dataHandleFinish) {
  if (error.isNull()) dataArray_ = data;
  finish(dataHandleFinish);
}

void TaviTableViewController::handleLoadMoreDataWithData(const CommunityList& data, const NSError& error,
                                                         FinishBlock dataHandleFinish) {
  // A next page is added behind the rows already held, whereas the stored and first-page answers
  // replace them.
  if (error.isNull()) dataArray_.append(data);
  finish(dataHandleFinish);
}

void TaviTableViewController::finish(const FinishBlock& dataHandleFinish) {
  if (dataHandleFinish) {
    dataHandleFinish();
  } else {
    tableView_->reloadData();
  }
}
