/*
 * Turns a drag past the header's height into a refresh and holds the content down while it lasts.
 * contentOffsetDidChange switches between Idle and Pulling during the drag, and draggingDidChange
 * begins the refresh if the finger lifts in Pulling. insetAdded_ holds what beginRefreshing added
 * to the top inset, so that pulledDistance can discount it and endRefreshing or detached can give
 * it back.
 */
#include "RefreshHeader.h"

#include <algorithm>

std::shared_ptr<RefreshHeader> RefreshHeader::headerWithRefreshingBlock(Action action) {
  auto header = std::make_shared<RefreshHeader>();
  header->setRefreshingAction(std::move(action));
  return header;
}

RefreshHeader::RefreshHeader(const CGRect& frame) : RefreshComponent(frame) {
  titles_ = {{RefreshState::Idle, QStringLiteral("下拉刷新")},
             {RefreshState::Pulling, QStringLiteral("松开刷新")},
             {RefreshState::Refreshing, QStringLiteral("正在刷新...")},
             {RefreshState::NoMoreData, QStringLiteral("下拉刷新")}};
}

void RefreshHeader::setAutomaticallyChangeAlpha(bool change) {
  automaticallyChangeAlpha_ = change;
  if (change && !isRefreshing()) setAlpha(std::clamp(pulledDistance() / kHeight, 0.0, 1.0));
  if (!change) setAlpha(1);
}

// With a top inset of 64 and an offset of -91, the pull is 91 - 64 = 27, half the header's height.
// During a refresh the inset is 118, but taking off insetAdded_ keeps the resting top at 64.
CGFloat RefreshHeader::pulledDistance() const {
  UIScrollView* scroll = scrollView();
  if (!scroll) return 0;
  const CGFloat restingTop = scroll->contentInset().top - insetAdded_;
  return -scroll->contentOffset().y() - restingTop;
}

void RefreshHeader::placeInScrollView() {
  if (UIScrollView* scroll = scrollView()) setFrame(CGRect(0, -kHeight, scroll->bounds().width(), kHeight));
}

void RefreshHeader::layoutSubviews() { placeInScrollView(); }

void RefreshHeader::attached() {
  placeInScrollView();
  if (automaticallyChangeAlpha_) setAlpha(0);
}

void RefreshHeader::detached(UIScrollView& scroll) {
  if (insetAdded_ != 0) {
    UIEdgeInsets inset = scroll.contentInset();
    inset.top -= insetAdded_;
    scroll.setContentInset(inset);
    insetAdded_ = 0;
  }
  // A header removed in mid-refresh must not stay Refreshing, or beginRefreshing would return at
  // once after it is added again.
  setState(RefreshState::Idle);
}

void RefreshHeader::contentOffsetDidChange(const CGPoint&, const CGPoint&) {
  UIScrollView* scroll = scrollView();
  if (!scroll || isRefreshing()) return;
  const CGFloat pulled = pulledDistance();
  if (automaticallyChangeAlpha_) setAlpha(std::clamp(pulled / kHeight, 0.0, 1.0));
  // The state follows the pull only under the finger, so movement after release cannot arm the
  // header.
  if (!scroll->isDragging()) return;
  if (state() == RefreshState::Idle && pulled >= kHeight) setState(RefreshState::Pulling);
  else if (state() == RefreshState::Pulling && pulled < kHeight) setState(RefreshState::Idle);
}

void RefreshHeader::draggingDidChange(bool dragging) {
  if (!dragging && state() == RefreshState::Pulling) beginRefreshing();
}

void RefreshHeader::beginRefreshing() {
  if (isRefreshing()) return;
  // Set before the inset and offset change, because contentOffsetDidChange ignores movement while
  // refreshing.
  setState(RefreshState::Refreshing);
  setAlpha(1);
  if (UIScrollView* scroll = scrollView()) {
    UIEdgeInsets inset = scroll->contentInset();
    inset.top += kHeight;
    insetAdded_ = kHeight;
    scroll->setContentInset(inset);
    // Released by the finger, the scroll view settles on the new top itself; from code, show the header.
    if (!scroll->isDragging() && !scroll->isDecelerating())
      scroll->setContentOffset(CGPoint(scroll->contentOffset().x(), -inset.top), true);
  }
  // Runs last, so an action that calls endRefreshing straight away finds the added inset and can
  // undo it.
  runAction();
}

void RefreshHeader::endRefreshing() {
  if (!isRefreshing()) return;
  setState(RefreshState::Idle);
  UIScrollView* scroll = scrollView();
  if (!scroll) return;
  UIEdgeInsets inset = scroll->contentInset();
  inset.top -= insetAdded_;
  insetAdded_ = 0;
  scroll->setContentInset(inset);
  // Also when the header's own opening animation is still under way (a quick answer): it must not go on to
  // open the header after the refresh ended.
  if (!scroll->isDragging()) {
    const CGPoint offset = scroll->contentOffset();
    // Only an offset above the resting top is moved: with a top of 64, -118 goes to -64, while a
    // list already scrolled to 200 stays there.
    scroll->setContentOffset(CGPoint(offset.x(), std::max(offset.y(), -inset.top)), true);
  }
  if (automaticallyChangeAlpha_) setAlpha(std::clamp(pulledDistance() / kHeight, 0.0, 1.0));
}
