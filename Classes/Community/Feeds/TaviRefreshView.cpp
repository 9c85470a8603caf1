/*
 * Turns the scroll position of one list into header and footer states and starts loading when a
 * drag ends far enough out. Scrolling only previews the outcome as pull or release; the end of the
 * drag measures the offset again and decides. A started request holds its status view in the
 * loading state, which blocks further starts, until the delegate runs the finish handler. That
 * handler settles both status views and returns the scroll view to its resting place.
 */
#include "TaviRefreshView.h"

#include "UIKit/UIScrollView.h"
#include "UIKit/UIViewAnimation.h"

TaviRefreshView::TaviRefreshView(const CGRect& frame, UIScrollView* scrollView) {
  setRefreshScrollView(scrollView);
  headView_ = loadStatusViewWithFrame(frame, true);
  footView_ = loadStatusViewWithFrame(frame, false);
}

void TaviRefreshView::setRefreshScrollView(UIScrollView* scrollView) {
  refreshScrollView_ = scrollView;
  // A null scroll view leaves the earlier resting place untouched.
  if (scrollView) startLocation_ = scrollView->frame().y();
}

std::shared_ptr<TaviLoadStatusView> TaviRefreshView::loadStatusViewWithFrame(const CGRect& frame, bool isPull) const {
  const double height = isPull ? TaviLoadStatusView::kPullHeight : TaviLoadStatusView::kFootHeight;
  // Either view ends 5 points above the bottom of the given frame, whatever its own height.
  auto view = std::make_shared<TaviLoadStatusView>(CGRect(0, frame.height() - height - 5, frame.width(), height));
  view->hidenVews();
  view->setIsPull(isPull);
  return view;
}

bool TaviRefreshView::isLoading() const {
  return headView_->loadStatus() == TaviLoadStatusView::kLoading ||
         footView_->loadStatus() == TaviLoadStatusView::kLoading;
}

bool TaviRefreshView::isBeginScrollBottom(const UIScrollView& scrollView) {
  // With content 1000 high in a view of 500, this turns true once the offset exceeds 500. Content
  // that fits the frame never counts.
  const double offsetY = scrollView.contentOffset().y();
  const double contentHeight = scrollView.contentSize().height();
  return offsetY > 0 && contentHeight > scrollView.frame().height() &&
         scrollView.bounds().height() > contentHeight - offsetY;
}

bool TaviRefreshView::isScrollToBottom(const UIScrollView& scrollView) {
  const double offsetY = scrollView.contentOffset().y();
  // For the same 1000 and 500 the offset must exceed 550: 1000 - 551 = 449 is below 450, while 550
  // itself is not enough.
  return offsetY > 0 && scrollView.contentSize().height() - offsetY < scrollView.bounds().height() - kLoadMorePullHeight;
}

void TaviRefreshView::refreshScrollViewDidScroll(UIScrollView& scrollView, bool haveNextPage) {
  headView_->setHaveNextPage(haveNextPage);
  footView_->setHaveNextPage(haveNextPage);
  scrollHead(scrollView);
  scrollFoot(scrollView, haveNextPage);
}

void TaviRefreshView::scrollHead(UIScrollView& scrollView) {
  const double offsetY = scrollView.contentOffset().y();
  if (offsetY < 0 && !isLoading()) {
    // Set on every scroll step, so easing back inside the threshold withdraws the release state.
    // An offset of -65 is still a pull, -66 a release.
    headView_->setLoadStatus(TaviLoadStatusView::kPull);
    if (offsetY < -beginPullHeight_) headView_->setLoadStatus(TaviLoadStatusView::kRelease);
    return;
  }
  const qint32 status = headView_->loadStatus();
  // While loading, the frame must stay at the refreshing inset; after finishing, the handler's
  // animation brings it back. Moving it here would cut either short.
  if (status == TaviLoadStatusView::kLoading || status == TaviLoadStatusView::kFinished) return;
  moveScrollViewTo(startLocation_, false);
  headView_->setLoadStatus(TaviLoadStatusView::kPull);
  headView_->setRotation(0, false);
}

void TaviRefreshView::scrollFoot(UIScrollView& scrollView, bool haveNextPage) {
  // Requires a finger on the list, so coasting past the end does not offer a release.
  if (isBeginScrollBottom(scrollView) && scrollView.isDragging() && !isLoading() && haveNextPage) {
    footView_->setLoadStatus(TaviLoadStatusView::kPull);
    if (isScrollToBottom(scrollView)) footView_->setLoadStatus(TaviLoadStatusView::kRelease);
    return;
  }
  const qint32 status = footView_->loadStatus();
  // The drag is over or no longer past the end, so an offered release is withdrawn. Without a next
  // page the footer goes to finished instead.
  if (status == TaviLoadStatusView::kPull || status == TaviLoadStatusView::kRelease) {
    if (haveNextPage) {
      footView_->setLoadStatus(TaviLoadStatusView::kPull);
      footView_->setRotation(0, false);
    } else {
      footView_->setLoadStatus(TaviLoadStatusView::kFinished);
    }
    return;
  }
  if (scrollView.contentOffset().y() <= 0) {
    footView_->hidenVews();
  } else if (!haveNextPage) {
    footView_->setLoadStatus(TaviLoadStatusView::kFinished);
  }
}

void TaviRefreshView::refreshScrollViewDidEndDragging(UIScrollView& scrollView, bool haveNextPage) {
  headView_->setHaveNextPage(haveNextPage);
  footView_->setHaveNextPage(haveNextPage);
  // Refreshing needs a negative offset and loading more a positive one, so one drag meets at most
  // one of the two position tests.
  if (!isLoading() && scrollView.contentOffset().y() < -beginPullHeight_) startRefresh(scrollView);
  if (isScrollToBottom(scrollView) && !isLoading() && haveNextPage) {
    startLoadMore();
    return;
  }
  if (!haveNextPage) footView_->setLoadStatus(TaviLoadStatusView::kFinished);
}

void TaviRefreshView::startRefresh(UIScrollView& scrollView) {
  auto delegate = refreshDelegate_.lock();
  if (!delegate || !delegate->answersRefreshData()) {
    headView_->setLoadStatus(TaviLoadStatusView::kFinished);
    return;
  }
  // Status and inset come before the request because a delegate may finish at once. Set
  // afterwards, they would overwrite the finished state and leave the controller loading for good.
  headView_->setLoadStatus(TaviLoadStatusView::kLoading);
  moveScrollViewTo(startLocation_ + kRefreshingInset, false);
  delegate->refreshData(*this, finishHandler(true));
}

void TaviRefreshView::startLoadMore() {
  auto delegate = refreshDelegate_.lock();
  if (!delegate || !delegate->answersLoadMoreData()) {
    footView_->setLoadStatus(TaviLoadStatusView::kFinished);
    return;
  }
  // Set before the call for the same reason as in startRefresh.
  footView_->setLoadStatus(TaviLoadStatusView::kLoading);
  delegate->loadMoreData(*this, finishHandler(false));
}

TaviRefreshViewDelegate::FinishHandler TaviRefreshView::finishHandler(bool refresh) {
  // Holds the controller weakly, so a late answer after the list is gone does nothing. This works
  // only while a shared_ptr owns the controller; otherwise the weak pointer is empty and loading
  // never ends.
  return [weak = weak_from_this(), refresh](const NSError&) {
    auto self = weak.lock();
    if (!self) return;
    (refresh ? self->headView_ : self->footView_)->setLoadStatus(TaviLoadStatusView::kFinished);
    (refresh ? self->footView_ : self->headView_)->setLoadStatus(TaviLoadStatusView::kPull);
    self->moveScrollViewTo(self->startLocation_, true);
  };
}

// Shifts the frame, not the content offset, and keeps x and size.
void TaviRefreshView::moveScrollViewTo(double y, bool animated) {
  UIScrollView* scrollView = refreshScrollView_;
  if (!scrollView) return;
  const auto move = [scrollView, y] {
    CGRect frame = scrollView->frame();
    frame.moveTop(y);
    scrollView->setFrame(frame);
  };
  if (animated) {
    UIViewAnimation::animateWithDuration(kReturnDuration, move);
  } else {
    move();
  }
}
