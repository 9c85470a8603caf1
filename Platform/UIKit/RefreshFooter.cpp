/*
 * Decides from the scroll view's movements when to load more, and keeps room for the footer below
 * the content. Content taller than the view is judged by offset in contentOffsetDidChange, shorter
 * content by the end of a drag in draggingDidChange; both lead to beginRefreshing. insetApplied_
 * records whether the bottom inset holds the footer's height, so that it is added and taken back
 * once.
 */
#include "RefreshFooter.h"

std::shared_ptr<RefreshFooter> RefreshFooter::footerWithRefreshingBlock(Action action) {
  auto footer = std::make_shared<RefreshFooter>();
  footer->setRefreshingAction(std::move(action));
  return footer;
}

RefreshFooter::RefreshFooter(const CGRect& frame) : RefreshComponent(frame) {
  titles_ = {{RefreshState::Idle, QStringLiteral("上拉加载更多")},
             {RefreshState::Pulling, QStringLiteral("上拉加载更多")},
             {RefreshState::Refreshing, QStringLiteral("正在加载...")},
             {RefreshState::NoMoreData, QStringLiteral("没有更多数据了")}};
}

void RefreshFooter::placeInScrollView() {
  if (UIScrollView* scroll = scrollView())
    setFrame(CGRect(0, scroll->contentSize().height(), scroll->bounds().width(), kHeight));
}

// Repeated calls are harmless: hiding twice takes 44 off once. Without a scroll view nothing is
// recorded, and attached() applies the room later.
void RefreshFooter::applyInset(bool takeRoom) {
  UIScrollView* scroll = scrollView();
  if (!scroll || takeRoom == insetApplied_) return;
  UIEdgeInsets inset = scroll->contentInset();
  inset.bottom += takeRoom ? kHeight : -kHeight;
  scroll->setContentInset(inset);
  insetApplied_ = takeRoom;
}

// Callers check scrollView() first, as it is dereferenced here. Content exactly as tall as the
// view counts as not filling it.
bool RefreshFooter::contentFillsView() const {
  UIScrollView* scroll = scrollView();
  return scroll->contentInset().top + scroll->contentSize().height() > scroll->bounds().height();
}

void RefreshFooter::layoutSubviews() { placeInScrollView(); }

void RefreshFooter::attached() {
  placeInScrollView();
  applyInset(!isHidden());
}

// stopObserving() has already cleared scrollView(), so applyInset() would do nothing here; the
// room is taken back through the reference passed in.
void RefreshFooter::detached(UIScrollView& scroll) {
  if (insetApplied_) {
    UIEdgeInsets inset = scroll.contentInset();
    inset.bottom -= kHeight;
    scroll.setContentInset(inset);
    insetApplied_ = false;
  }
}

void RefreshFooter::setHidden(bool hidden) {
  UIView::setHidden(hidden);
  applyInset(!hidden);
  if (hidden && isRefreshing()) setState(RefreshState::Idle);
}

void RefreshFooter::contentSizeDidChange() { placeInScrollView(); }

void RefreshFooter::contentOffsetDidChange(const CGPoint& oldOffset, const CGPoint& newOffset) {
  UIScrollView* scroll = scrollView();
  if (!scroll || !waitsForPull() || !contentFillsView()) return;
  if (newOffset.y() <= oldOffset.y()) return;
  // Begins once the whole footer is in view.
  const CGFloat visibleBottom = newOffset.y() + scroll->bounds().height();
  // With content 1000 high in a view of 600, loading begins at offset 444: 444 + 600 reaches 1000
  // + 44.
  if (visibleBottom >= scroll->contentSize().height() + kHeight) beginRefreshing();
}

void RefreshFooter::draggingDidChange(bool dragging) {
  UIScrollView* scroll = scrollView();
  if (dragging || !scroll || !waitsForPull() || contentFillsView()) return;
  // A list shorter than the view loads more when pulled up and let go. Its offset cannot say so: a list that does
  // not bounce stays where it is.
  if (scroll->dragTravel().y() > 0) beginRefreshing();
}

void RefreshFooter::beginRefreshing() {
  if (isRefreshing() || isHidden()) return;
  // The state changes before the action runs, so an action that ends the refresh at once finds it
  // in progress.
  setState(RefreshState::Refreshing);
  runAction();
}

void RefreshFooter::endRefreshing() {
  // An end arriving after NoMoreData leaves that state in place.
  if (state() == RefreshState::Refreshing) setState(RefreshState::Idle);
}

void RefreshFooter::endRefreshingWithNoMoreData() { setState(RefreshState::NoMoreData); }

void RefreshFooter::resetNoMoreData() {
  if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
}
