/*
 * Loads a community list in two stages and keeps the table's indicators in step. loadAllData asks
 * the store first; its answer starts the server's first page, and pulls later fetch a fresh first
 * page or the next one. Each answer goes to handleDataDelegate_, by default the table itself,
 * which updates the rows and then runs a finish block that reloads. isLoadFinish_ is false while a
 * server fetch is pending and holds back pulls and scroll reports.
 */
#include "TaviTableView.h"

#include "TaviCommunityText.h"

#include "Foundation/NotificationCenter.h"
#include "Foundation/WeakSelf.h"
#include "Kits/CommunityActions.h"
#include "Other/TaviTools.h"
#include "Other/VLFontScale.h"
#include "Other/VLPalette.h"
#include "UIKit/UIApplication.h"
#include "UIKit/UIFont.h"

namespace {

void setNetworkActivity(bool visible) { UIApplication::sharedApplication().setNetworkActivityIndicatorVisible(visible); }

}  // namespace

// Setup waits for initDataWithFrame, which needs a shared pointer to the table and so cannot run
// in a constructor.
TaviTableView::TaviTableView(const CGRect& frame, UITableViewStyle style) : UITableView(frame, style) {}

void TaviTableView::initDataWithFrame(const CGRect& frame) {
  setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
  setSeparatorColor(VLPalette::Community::kHairline);
  auto self = sharedSelf(this);
  setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
  setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
  setScrollsToTop(false);
  setSeparatorInset(UIEdgeInsets());
  bottomLine_->setFrame(CGRect(0, 0, this->frame().width(), 0.5));
  bottomLine_->setBackgroundColor(VLPalette::Community::kHairline);
  // Has to exist before the header and footer are set below: both setters return early without it,
  // and the refresh views would not be attached.
  refreshController_ = std::make_shared<TaviRefreshView>(CGRect(0, 0, this->frame().width(), kHeaderHeight), this);
  refreshController_->setRefreshDelegate(std::static_pointer_cast<TaviRefreshViewDelegate>(self));
  pullHeader_ = std::make_shared<UIView>(CGRect(0, 0, frame.width(), kHeaderHeight));
  setTableHeaderView(pullHeader_);
  setTableFooterView(std::make_shared<UIView>(CGRect(0, 0, frame.width(), kFooterHeight)));
  // Overrides the placement just made by setTableHeaderView, so the indicator starts at the centre
  // of the whole frame, as the tip does. A header set later moves both to the middle of the space
  // beneath it.
  indicatorView_->setCenter(CGPoint(this->frame().width() / 2, this->frame().height() / 2));
  addSubview(indicatorView_);
  creatNoFeedTip();
  // Held weakly, so the table does not own itself through its own handler.
  handleDataDelegate_ = std::static_pointer_cast<TaviTableViewHandleDataDelegate>(self);
  // The callback captures a bare this, so the subscription must not outlive the table.
  communityInvalidSubscription_ = NotificationCenter::defaultCenter().addObserverForName(
      CommunityActions::kTaviCommunityInvalidErrorNotification, nullptr,
      [this](const Notification&) { clearAllData(); });
}

// Centres a 40-point label and hides it; it appears once a first page arrives without error and
// without rows. The system font steps in when the named one is not installed.
void TaviTableView::creatNoFeedTip() {
  const double width = frame().width();
  noDataTipLabel_->setFrame(CGRect(0, frame().height() / 2 - 20, width, 40));
  noDataTipLabel_->setBackgroundColor(Qt::transparent);
  noDataTipLabel_->setText(taviCommunityText(QStringLiteral("No_Data"), QStringLiteral("暂时没有数据咯")));
  noDataTipLabel_->setFont(
      UIFont::installedFontWithName(QStringLiteral("FZLanTingHei-L-GBK-M"), VLFontScale::kMediumTitle)
          .value_or(UIFont::systemFontOfSize(VLFontScale::kMediumTitle)));
  noDataTipLabel_->setTextColor(VLPalette::kSecondaryText);
  noDataTipLabel_->setTextAlignment(NSTextAlignment::Center);
  noDataTipLabel_->setHidden(true);
  addSubview(noDataTipLabel_);
}

void TaviTableView::clearAllData() {
  dataArray_.clear();
  reloadData();
}

void TaviTableView::setTableHeaderView(std::shared_ptr<UIView> view) {
  UITableView::setTableHeaderView(view);
  if (!view || !refreshController_) return;
  auto head = refreshController_->headView();
  // A new header takes the refresh view over from the old one.
  if (head->superview() != view.get()) {
    head->removeFromSuperview();
    view->addSubview(head);
  }
  refreshController_->setStartLocation(frame().y());
  const double headerHeight = view->frame().height();
  // Aligns the bottom edges: a head view 60 high in a header of 200 goes to y 140.
  head->setFrame(CGRect(head->frame().x(), headerHeight - head->frame().height(), frame().width(),
                        head->frame().height()));
  placeIndicatorAndLabel(headerHeight);
}

void TaviTableView::placeIndicatorAndLabel(double headerHeight) {
  // The middle of the area under the header: with a frame 600 high and a header of 100, y is 100 +
  // 250 = 350.
  const CGPoint centre(frame().width() / 2, headerHeight + (frame().height() - headerHeight) / 2);
  indicatorView_->setCenter(centre);
  noDataTipLabel_->setCenter(centre);
}

void TaviTableView::setTableFooterView(std::shared_ptr<UIView> view) {
  UITableView::setTableFooterView(view);
  if (!view || !refreshController_) return;
  auto foot = refreshController_->footView();
  if (foot->superview() != view.get()) {
    foot->removeFromSuperview();
    view->addSubview(foot);
  }
  bottomLine_->removeFromSuperview();
  view->addSubview(bottomLine_);
  // The line shows only on the 7.x look; this platform draws the 8 and later one.
  bottomLine_->setHidden(true);
  refreshController_->setStartLocation(frame().y());
  // The foot view sits at the footer's top edge, directly after the last row, and keeps its own
  // height.
  foot->setFrame(CGRect(foot->frame().x(), 0, frame().width(), foot->frame().height()));
}

// Plain fallback for tables that do not override it; it works without a registered class because a
// missing cell is created here.
std::shared_ptr<UITableViewCell> TaviTableView::cellForRowAtIndexPath(UITableView&, const NSIndexPath&) {
  auto cell = dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, kCellIdentifier);
  return cell;
}

void TaviTableView::willDisplayCell(UITableView&, UITableViewCell& cell, const NSIndexPath&) {
  setSeparatorInset(UIEdgeInsets());
  cell.setSeparatorInset(UIEdgeInsets());
}

void TaviTableView::loadAllData(StoredBlock stored, ServerBlock fromServer) {
  indicatorView_->startAnimating();
  fetchDataFromCoreData(std::move(stored), std::move(fromServer));
}

void TaviTableView::fetchDataFromCoreData(StoredBlock stored, ServerBlock fromServer) {
  if (!fetchRequest_) {
    indicatorView_->stopAnimating();
    return;
  }
  // The weak pointer lets the table go while the store is read; in that case neither callback
  // runs.
  fetchRequest_->fetchStoredResult([weak = weakSelf(this), stored = std::move(stored),
                                    fromServer = std::move(fromServer)](const CommunityList& list, const NSError& error) {
    if (auto self = weak.lock()) self->storedAnswered(list, error, stored, fromServer);
  });
}

void TaviTableView::storedAnswered(const CommunityList& list, const NSError& error, const StoredBlock& stored,
                                   const ServerBlock& fromServer) {
  if (stored) stored(list, error);
  if (!dataArray_.isEmpty()) indicatorView_->stopAnimating();
  // Starts before the stored rows are handed over, so on a first load dataArray_ is still empty
  // and the indicator is started again. The finish block below stops it when the store had rows.
  refreshNewDataFromServer(fromServer);
  auto handler = handleDataDelegate_.lock();
  if (!handler) return;
  handler->handleCoreDataDataWithData(list, error, [weak = weakSelf(this), hasRows = !list.isEmpty()] {
    auto self = weak.lock();
    if (!self) return;
    if (hasRows) self->indicatorView_->stopAnimating();
    self->reloadData();
  });
}

void TaviTableView::refreshNewDataFromServer(ServerBlock completion) {
  if (!fetchRequest_) {
    indicatorView_->stopAnimating();
    return;
  }
  // The indicator is for an empty table; with rows present, a refresh leaves them visible without
  // it.
  if (dataArray_.isEmpty()) {
    indicatorView_->startAnimating();
  } else {
    indicatorView_->stopAnimating();
  }
  // Until the answer sets it back, refreshData and loadMoreData turn pulls away. A direct call to
  // this method is not held back by the flag.
  isLoadFinish_ = false;
  setNetworkActivity(true);
  fetchRequest_->fetchFirstPage([weak = weakSelf(this), completion = std::move(completion)](
                                    const CommunityList& list, bool haveNextPage, const NSError& error) {
    if (auto self = weak.lock()) self->firstPageAnswered(list, haveNextPage, error, completion);
  });
}

// Common end of both page fetches, run before any callback so that they already see the new page
// state.
void TaviTableView::serverAnswered(bool haveNextPage) {
  setNetworkActivity(false);
  haveNextPage_ = haveNextPage;
  isLoadFinish_ = true;
}

void TaviTableView::firstPageAnswered(const CommunityList& list, bool haveNextPage, const NSError& error,
                                      const ServerBlock& completion) {
  serverAnswered(haveNextPage);
  if (completion) completion(list, haveNextPage, error);
  if (loadSeverDataCompletionHandler_) loadSeverDataCompletionHandler_(list, haveNextPage, error);
  // dataArray_ still holds the old rows here, so both lists are tested: the foot view is hidden
  // when neither has rows, and a failed refresh of a filled table keeps it.
  refreshController_->footView()->setHidden(dataArray_.isEmpty() && list.isEmpty());
  auto handler = handleDataDelegate_.lock();
  if (!handler) return;
  // A handler has to run this block, since the indicator's stop, the reload and the tip's update
  // all happen in it.
  handler->handleServerDataWithData(
      list, error, [weak = weakSelf(this), failed = !error.isNull(), hasRows = !list.isEmpty()] {
        auto self = weak.lock();
        if (!self) return;
        self->indicatorView_->stopAnimating();
        self->reloadData();
        // The tip means a successful but empty answer; a failure hides it even when the table has
        // no rows.
        self->noDataTipLabel_->setHidden(failed || hasRows);
        // The footer's texts would only hang under a list that does not reach the bottom.
        if (self->contentSize().height() < self->frame().height()) self->refreshController_->footView()->hidenVews();
      });
}

void TaviTableView::loadNextPageDataFromServer(ServerBlock completion) {
  if (!fetchRequest_) {
    indicatorView_->stopAnimating();
    return;
  }
  isLoadFinish_ = false;
  setNetworkActivity(true);
  // Unlike the first-page fetch, this holds the table strongly, so it lives until the answer has
  // been handled.
  fetchRequest_->fetchNextPage([self = sharedSelf(this), completion = std::move(completion)](
                                   const CommunityList& list, bool haveNextPage, const NSError& error) {
    self->serverAnswered(haveNextPage);
    if (completion) completion(list, haveNextPage, error);
    auto handler = self->handleDataDelegate_.lock();
    if (handler) handler->handleLoadMoreDataWithData(list, error, [self] { self->reloadData(); });
  });
}

void TaviTableView::refreshData(TaviRefreshView&, FinishHandler loadingFinishHandler) {
  if (!fetchRequest_ || !isLoadFinish_) {
    // The pull has to be ended even when nothing is fetched; the null error reports no failure.
    loadingFinishHandler(NSError());
    return;
  }
  refreshNewDataFromServer([loadingFinishHandler](const CommunityList&, bool, const NSError& error) {
    loadingFinishHandler(error);
  });
}

void TaviTableView::loadMoreData(TaviRefreshView&, FinishHandler loadingFinishHandler) {
  // The same flag as in refreshData, so a pulled refresh and a pulled next page do not overlap.
  if (!fetchRequest_ || !isLoadFinish_) {
    loadingFinishHandler(NSError());
    return;
  }
  loadNextPageDataFromServer([loadingFinishHandler](const CommunityList&, bool, const NSError& error) {
    loadingFinishHandler(error);
  });
}

void TaviTableView::scrollViewDidScroll(UIScrollView& scrollView) {
  refreshController_->refreshScrollViewDidScroll(scrollView, haveNextPage_);
  // The refresh views follow each scroll, but the outside delegate hears of it only once no fetch
  // is pending.
  if (!isLoadFinish_) return;
  if (auto delegate = scrollViewDelegate_.lock()) {
    indicatorView_->stopAnimating();
    // lastPosition_ is where the last drag or glide ended, so the delegate can tell direction and
    // distance: from y 100 to 160 is 60 further down.
    delegate->customScrollViewDidScroll(scrollView, lastPosition_);
  }
}

void TaviTableView::scrollViewDidEndDragging(UIScrollView& scrollView, bool) {
  refreshController_->refreshScrollViewDidEndDragging(scrollView, haveNextPage_);
  if (auto delegate = scrollViewDelegate_.lock()) delegate->customScrollViewEndDrag(scrollView, lastPosition_);
  // Stored after the delegate call, which therefore still receives the previous resting point.
  lastPosition_ = scrollView.contentOffset();
}

void TaviTableView::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
  // Here the delegate receives the new resting point; storing it again afterwards picks up any
  // offset the delegate itself has set.
  lastPosition_ = scrollView.contentOffset();
  if (auto delegate = scrollViewDelegate_.lock()) delegate->customScrollViewDidEnd(scrollView, lastPosition_);
  lastPosition_ = scrollView.contentOffset();
}

void TaviTableView::handleCoreDataDataWithData(const CommunityList& data, const NSError&, FinishBlock finish) {
  // An empty store must not wipe rows that are already there.
  if (!data.isEmpty()) dataArray_ = data;
  if (finish) finish();
}

void TaviTableView::handleServerDataWithData(const CommunityList& data, const NSError& error, FinishBlock finish) {
  // An empty answer without error does clear the list; after a failure the old rows stay.
  if (error.isNull()) dataArray_ = data;
  if (finish) finish();
}

void TaviTableView::handleLoadMoreDataWithData(const CommunityList& data, const NSError& error, FinishBlock finish) {
  // With 20 rows present, a page of 20 makes 40, and a failed one leaves 20. The finish block runs
  // either way.
  if (error.isNull()) dataArray_.append(data);
  if (finish) finish();
}
