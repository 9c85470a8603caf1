/*
 * Moves the bounds origin, which is the content offset, by finger, wheel or timed motion. Finger
 * drags come from the pan recognizer through dragTouchDown and handlePan, wheel steps through
 * scrollByWheel; both pass through beginDragging and endDragging, which chooses a resting place
 * and hands it to startMotion. One motion runs at a time, stepped by a run loop timer until
 * finishMotion or stopScrolling. Offset changes go through applyContentOffset, which informs the
 * delegate and observers. A drag and the motion after it hold the loop in tracking mode, so each
 * way out has to release it.
 */
#include "UIScrollView.h"

#include "Foundation/WeakSelf.h"

#include "RefreshFooter.h"
#include "RefreshHeader.h"
#include "UIPinchGestureRecognizer.h"
#include "UIScrollViewDelayedTouchesBeganGestureRecognizer.h"
#include "UIScrollViewPanGestureRecognizer.h"
#include "UITouch.h"

#include <algorithm>
#include <cmath>

namespace {

// A finger's travel across the window as travel across the scroll view's content: a turned scroll view scrolls as
// turned.
CGPoint fingerTravel(const UIView& scrollView, const CGPoint& inWindow) {
  // Converting the zero point too and subtracting it cancels the view's position and offset,
  // leaving only its turn and scale.
  return scrollView.convertPointFromView(inWindow, nullptr) - scrollView.convertPointFromView(CGPoint(), nullptr);
}

constexpr double kFrameInterval = 1.0 / 60.0;
constexpr double kDragSlop = UIScrollViewPanGestureRecognizer::kSlop;
// Beyond an edge the content follows the finger at this fraction of its pace.
constexpr double kRubberBand = 0.5;
constexpr double kAnimationDuration = 0.3;
constexpr double kBounceBackDuration = 0.4;
// Only the last part of a drag counts for the speed at release.
constexpr double kVelocityWindow = 0.1;
// Points per second above which a paging drag goes on to the next page whatever its distance.
constexpr double kPagingFlickSpeed = 300.0;

// Scroll views that hold the loop in the tracking mode: one drag (or motion after it) each.
int trackingHolders = 0;

// Starts fast and slows towards the end: half the time covers 0.875 of the way.
double easeOut(double t) {
  const double u = 1.0 - std::clamp(t, 0.0, 1.0);
  return 1.0 - u * u * u;
}

CGPoint lerp(const CGPoint& a, const CGPoint& b, double t) { return a + (b - a) * t; }

// A hundredth of a point absorbs rounding in computed offsets, so no motion starts for a distance
// nobody can see.
bool nearlyEqual(const CGPoint& a, const CGPoint& b) {
  return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01;
}

}  // namespace

UIScrollView::UIScrollView(const CGRect& frame) : UIView(frame) {
  setClipsToBounds(true);
  pan_ = std::make_shared<UIScrollViewPanGestureRecognizer>(*this, [this](UIGestureRecognizer&) { handlePan(); });
  addGestureRecognizer(pan_);
  touchDelay_ = std::make_shared<UIScrollViewDelayedTouchesBeganGestureRecognizer>(*this);
  addGestureRecognizer(touchDelay_);
  // Two fingers zoom the delegate's view for zooming between the minimum and maximum scale.
  pinch_ = std::make_shared<UIPinchGestureRecognizer>(
      [this](UIGestureRecognizer& recognizer) { handlePinch(static_cast<UIPinchGestureRecognizer&>(recognizer)); });
  addGestureRecognizer(pinch_);
}

void UIScrollView::handlePinch(UIPinchGestureRecognizer& pinch) {
  if (!zoomingView()) return;
  // The pinch reports its scale relative to its start, so it multiplies the zoom held at that
  // moment: 2 at the start and a pinch of 1.5 give 3. Multiplying the current zoom instead would
  // compound with every move.
  if (pinch.state() == UIGestureRecognizerState::Began) pinchStartScale_ = zoomScale_;
  if (pinch.state() == UIGestureRecognizerState::Began || pinch.state() == UIGestureRecognizerState::Changed) {
    setZoomScale(pinchStartScale_ * pinch.scale());
  }
}

// A view destroyed in mid-drag must give up its share of trackingHolders, or the count would not
// return to zero and the loop would stay in tracking mode.
UIScrollView::~UIScrollView() {
  stopMotionTimer();
  setTrackingMode(false);
}

// ---------------------------------------------------------------------------------------------------------------
// Offset, size, insets

void UIScrollView::setContentOffset(const CGPoint& offset) { applyContentOffset(offset); }

void UIScrollView::setContentOffset(const CGPoint& offset, bool animated) {
  if (!animated) {
    // A running animation would overwrite the new offset at its next step, so it is ended first,
    // without reporting completion.
    if (motion_ == Motion::Animating) finishMotion(false);
    applyContentOffset(offset);
    return;
  }
  if (nearlyEqual(offset, contentOffset())) {
    // Already there: an animation heading elsewhere stops here, as the caller's newer wish says.
    if (motion_ == Motion::Animating) finishMotion(false);
    return;
  }
  startMotion(Motion::Animating, offset, kAnimationDuration);
}

// An unchanged offset notifies nobody, so an observer that sets the same offset again does not
// recurse. The bounds change first, so the delegate and observers already read the new offset.
void UIScrollView::applyContentOffset(const CGPoint& offset) {
  const CGPoint old = contentOffset();
  if (old == offset) return;
  CGRect b = bounds();
  b.moveTopLeft(offset);
  setBounds(b);
  contentOffsetDidChange();
  notifyDidScroll();
  offsetObservers_.notify(old, offset);
}

void UIScrollView::notifyDidScroll() {
  if (auto d = liveDelegate()) d->scrollViewDidScroll(*this);
}

void UIScrollView::setContentSize(const CGSize& size) {
  const CGSize old = contentSize_;
  if (old == size) return;
  // Stored before the observers run, so that the limits they read already fit the new size.
  contentSize_ = size;
  sizeObservers_.notify(old, size);
  // Content that shrank under a list at rest brings it back to its end, so that what is left shows.
  if (motion_ != Motion::None || tracking_ || dragging_) return;
  // In a view 600 high without insets, content shrinking to 900 under an offset of 1000 has its
  // end at 300, and the offset moves there.
  const CGPoint offset = contentOffset(), end = maximumContentOffset();
  if (offset.x() > end.x() || offset.y() > end.y())
    setContentOffset(CGPoint(std::min(offset.x(), end.x()), std::min(offset.y(), end.y())));
}

void UIScrollView::setContentInset(const UIEdgeInsets& inset) { contentInset_ = inset; }

CGPoint UIScrollView::minimumContentOffset() const { return CGPoint(-contentInset_.left, -contentInset_.top); }

// Content 1000 high with a bottom inset of 50 in a view 600 high ends at 450. Content too short to
// scroll gives the minimum offset, so the maximum never falls below it and the clamps that use
// both stay valid.
CGPoint UIScrollView::maximumContentOffset() const {
  const CGSize size = bounds().size();
  return CGPoint(std::max(-contentInset_.left, contentSize_.width() + contentInset_.right - size.width()),
                 std::max(-contentInset_.top, contentSize_.height() + contentInset_.bottom - size.height()));
}

CGPoint UIScrollView::clampedOffset(const CGPoint& offset) const {
  const CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
  return CGPoint(std::clamp(offset.x(), lo.x(), hi.x()), std::clamp(offset.y(), lo.y(), hi.y()));
}

bool UIScrollView::canScrollHorizontally() const {
  return alwaysBounceHorizontal_ || contentSize_.width() + contentInset_.left + contentInset_.right > bounds().width();
}

bool UIScrollView::canScrollVertically() const {
  return alwaysBounceVertical_ || contentSize_.height() + contentInset_.top + contentInset_.bottom > bounds().height();
}

// With a maximum of 400, a proposed 500 shows as 450. Without bouncing it stops at 400.
CGPoint UIScrollView::rubberBandedOffset(const CGPoint& proposed) const {
  const CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
  auto axis = [this](double value, double min, double max) {
    if (!bounces_) return std::clamp(value, min, max);
    if (value < min) return min - (min - value) * kRubberBand;
    if (value > max) return max + (value - max) * kRubberBand;
    return value;
  };
  return CGPoint(axis(proposed.x(), lo.x(), hi.x()), axis(proposed.y(), lo.y(), hi.y()));
}

// Moves as little as needed. With 0 to 600 visible, a rectangle from 700 to 800 needs offset 200.
// The left and top edges are checked last, so they win when the rectangle is larger than the view:
// 700 to 1500 first gives 900, then 700.
void UIScrollView::scrollRectToVisible(const CGRect& rect, bool animated) {
  const CGRect visible = bounds();
  CGPoint target = visible.topLeft();
  if (rect.right() > visible.right()) target.rx() = rect.right() - visible.width();
  if (rect.left() < target.x()) target.rx() = rect.left();
  if (rect.bottom() > visible.bottom()) target.ry() = rect.bottom() - visible.height();
  if (rect.top() < target.y()) target.ry() = rect.top();
  setContentOffset(clampedOffset(target), animated);
}

bool UIScrollView::scrollToTop() {
  if (!scrollsToTop_) return false;
  auto d = liveDelegate();
  if (d && !d->scrollViewShouldScrollToTop(*this)) return false;
  // Set without animation, so the offset is already at the top when the delegate is told.
  setContentOffset(CGPoint(contentOffset().x(), -contentInset_.top), false);
  if (d) d->scrollViewDidScrollToTop(*this);
  return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Wheel and touchpad

bool UIScrollView::canScrollByWheel(const CGPoint& delta) const {
  // A finger on the view keeps the wheel out, while a wheel scroll already under way passes, since
  // it set tracking_ itself.
  if (!scrollEnabled_ || (tracking_ && !wheelScrolling_) || delta.isNull()) return false;
  // Room to move, not the bounce flags: a text view that bounces but fits leaves the wheel to what holds it.
  const CGPoint lo = minimumContentOffset(), hi = maximumContentOffset();
  const bool vertical = std::abs(delta.y()) >= std::abs(delta.x());
  if (vertical ? hi.y() > lo.y() : hi.x() > lo.x()) return true;
  // A short list loads its next page on a pull up, as under a finger.
  return vertical && delta.y() > 0 && refreshFooter_ && refreshFooter_->waitsForPull();
}

// The first step opens a drag just as a finger would, and later steps only add to it.
// endWheelScrolling has to follow, or the view stays in its dragging state and the loop in
// tracking mode.
void UIScrollView::scrollByWheel(const CGPoint& delta) {
  if (!wheelScrolling_) {
    if (!canScrollByWheel(delta)) return;
    if (motion_ != Motion::None && motion_ != Motion::Zooming) stopScrolling();
    wheelScrolling_ = true;
    tracking_ = true;
    // pagingTarget measures its limit of one page from this offset.
    offsetAtTouchStart_ = contentOffset();
    lock_ = Lock::None;
    beginDragging();
  }
  dragTravel_ += delta;
  applyContentOffset(wheelOffset(delta));
}

// The start edge stops the wheel dead, while the far edge can be pulled past at half pace up to
// kWheelPullLimit. With the end at 400, a step of 50 from 380 goes 30 beyond and shows 415, if the
// limit allows. The next step of 10 turns those 15 back into 30, adds 10 and shows 420.
CGPoint UIScrollView::wheelOffset(const CGPoint& delta) const {
  auto axis = [](double offset, double delta, double lo, double hi, bool pulls) {
    if (hi <= lo && !pulls) return offset;
    // The wheel's travel past the end: the content sits there at half of it, as under a finger.
    const double beyond = (offset > hi ? (offset - hi) / kRubberBand : offset - hi) + delta;
    if (beyond <= 0) return std::max(hi + beyond, lo);
    return pulls ? hi + std::min(beyond * kRubberBand, double(kWheelPullLimit)) : hi;
  };
  const CGPoint offset = contentOffset(), lo = minimumContentOffset(), hi = maximumContentOffset();
  return CGPoint(axis(offset.x(), delta.x(), lo.x(), hi.x(), bounces_ && canScrollHorizontally()),
                 axis(offset.y(), delta.y(), lo.y(), hi.y(), bounces_ && canScrollVertically()));
}

void UIScrollView::endWheelScrolling() {
  if (!wheelScrolling_) return;
  wheelScrolling_ = false;
  tracking_ = false;
  // No speed is passed on, so the content only settles: back from a pull, or onto a page.
  endDragging(CGPoint());
}

// ---------------------------------------------------------------------------------------------------------------
// Observers and refresh controls

Subscription UIScrollView::addContentOffsetObserver(OffsetObserver observer) {
  return offsetObservers_.add(std::move(observer));
}

Subscription UIScrollView::addContentSizeObserver(SizeObserver observer) {
  return sizeObservers_.add(std::move(observer));
}

Subscription UIScrollView::addDraggingObserver(DraggingObserver observer) {
  return draggingObservers_.add(std::move(observer));
}

void UIScrollView::setRefreshHeader(std::shared_ptr<RefreshHeader> header) {
  // Setting the same header again must not take it out of the view and put it back.
  if (refreshHeader_ == header) return;
  if (refreshHeader_) refreshHeader_->removeFromSuperview();
  refreshHeader_ = std::move(header);
  if (refreshHeader_) insertSubview(refreshHeader_, 0);
}

void UIScrollView::setRefreshFooter(std::shared_ptr<RefreshFooter> footer) {
  if (refreshFooter_ == footer) return;
  if (refreshFooter_) refreshFooter_->removeFromSuperview();
  refreshFooter_ = std::move(footer);
  if (refreshFooter_) addSubview(refreshFooter_);
}

// ---------------------------------------------------------------------------------------------------------------
// Touches

std::shared_ptr<UIPanGestureRecognizer> UIScrollView::panGestureRecognizer() const { return pan_; }

// The pan recognizer sees the touch first, wherever in the scroll view it landed.
void UIScrollView::dragTouchDown(UITouch& touch, const CGPoint& location) {
  // Only motion left over from a drag counts as caught. A touch that interrupts an animated
  // setContentOffset stops it too, but may still become a tap.
  const bool caught = motion_ == Motion::Decelerating || motion_ == Motion::Paging || motion_ == Motion::Bouncing;
  if (motion_ != Motion::None && motion_ != Motion::Zooming) stopScrolling();
  tracking_ = true;
  caughtMotion_ = caught;
  touchStart_ = location;
  // Read after the motion has stopped, as followFinger measures the whole drag from this offset.
  offsetAtTouchStart_ = contentOffset();
  lock_ = Lock::None;
  samples_ = {{RunLoop::main().now(), location}};
  // A touch that stops moving content belongs to the scroll view: the content never sees it.
  if (caught) touch.setCancelledForView(true);
}

void UIScrollView::dragTouchMoved(const CGPoint& location) {
  const double now = RunLoop::main().now();
  // Two samples stay however old they are, since a speed needs both; currentVelocity does its own
  // check for a finger that rested.
  samples_.push_back({now, location});
  while (samples_.size() > 2 && now - samples_.front().time > kVelocityWindow) samples_.erase(samples_.begin());
}

// Shifts the start and the samples by the same amount, so that neither the offset nor the measured
// speed jumps when the tracked point does.
void UIScrollView::dragAnchorMoved(const CGPoint& by) {
  touchStart_ += by;
  for (auto& sample : samples_) sample.location += by;
}

bool UIScrollView::canBeginDragging(const CGPoint& travel, const UITouch& touch) const {
  if (!scrollEnabled_) return false;
  // The axis the finger mostly travels along decides: a vertical list lets a sideways swipe go to its pager.
  const CGPoint along = fingerTravel(*this, travel);
  const double dx = std::abs(along.x()), dy = std::abs(along.y());
  // In a list that scrolls only vertically, a travel of (3, 12) begins a drag and (12, 3) is
  // refused. An exact diagonal counts for both axes.
  const bool alongX = dx >= dy && canScrollHorizontally();
  const bool alongY = dy >= dx && canScrollVertically();
  if (!alongX && !alongY) return false;
  if (!shouldBeginDragAt(convertPointFromView(touchStart_, nullptr))) return false;
  UIView* content = touch.view();
  // Content that already received the touch has a say: the drag takes it over only if cancelling
  // is allowed and the content agrees.
  if (content && content != this && touch.isDeliveredToView() && !touch.isCancelledForView())
    return canCancelContentTouches_ && touchesShouldCancelInContentView(content);
  return true;
}

bool UIScrollView::isOwnPinch(const UIGestureRecognizer& recognizer) const { return &recognizer == pinch_.get(); }

void UIScrollView::dragRefused() { touchDelay_->releaseTouches(); }

void UIScrollView::dragTouchesReset() {
  // A drag under way clears the flag itself when handlePan sees it end or cancelled.
  if (!dragging_) tracking_ = false;
}

void UIScrollView::handlePan() {
  const CGPoint location = pan_->locationInView(nullptr);
  switch (pan_->state()) {
    case UIGestureRecognizerState::Began: {
      const CGPoint delta = fingerTravel(*this, location - touchStart_);
      // The lock is chosen once, at the start of the drag, and holds until the next touch. Equal
      // travel on both axes locks to vertical.
      if (directionalLockEnabled_ && canScrollHorizontally() && canScrollVertically())
        lock_ = std::abs(delta.x()) > std::abs(delta.y()) ? Lock::Horizontal : Lock::Vertical;
      // Comes before the first move, so the delegate hears that dragging begins before it hears of
      // scrolling, and dragTravel_ is cleared before followFinger sets it.
      beginDragging();
      followFinger(location);
      break;
    }
    case UIGestureRecognizerState::Changed: followFinger(location); break;
    case UIGestureRecognizerState::Ended:
      tracking_ = false;
      endDragging(currentVelocity());
      break;
    case UIGestureRecognizerState::Cancelled:
      tracking_ = false;
      // A cancelled drag throws nothing but still settles inside the limits or on a page.
      endDragging(CGPoint());
      break;
    default: break;
  }
}

// Works from the start of the touch, not from the previous move, so the rubber band is not applied
// on top of itself. A finger 30 points up from a start offset of 100 gives 130. An axis that is
// locked or cannot scroll keeps its starting offset.
void UIScrollView::followFinger(const CGPoint& location) {
  const CGPoint delta = fingerTravel(*this, location - touchStart_);
  CGPoint proposed = offsetAtTouchStart_ - delta;
  if (lock_ == Lock::Vertical || !canScrollHorizontally()) proposed.rx() = offsetAtTouchStart_.x();
  if (lock_ == Lock::Horizontal || !canScrollVertically()) proposed.ry() = offsetAtTouchStart_.y();
  // Records the travel before the rubber band shortens it.
  dragTravel_ = proposed - offsetAtTouchStart_;
  applyContentOffset(rubberBandedOffset(proposed));
}

// Touches that reach the scroll view itself: on it, or passed up by content that does not handle them.
void UIScrollView::touchesBegan(const UITouchList& touches, UIEvent* event) {
  if (touches.empty() || tapTracking_) return;
  // Held back touches arrive late: the tap is where the finger landed.
  const CGPoint landed = touches.front()->initialLocationInWindow();
  // Without the pan recognizer (disabled, or refused by its delegate) the touch starts here.
  if (!pan_->isTracking(touches.front().get())) {
    tracking_ = true;
    caughtMotion_ = false;
    // The landing point stands in for the one dragTouchDown would have stored, and touchesMoved
    // measures from it.
    touchStart_ = landed;
  }
  tapTracking_ = true;
  // A touch that stopped a motion is no tap; touchesEnded checks the same flag.
  if (!caughtMotion_) tapDidBegin(convertPointFromView(landed, nullptr));
}

void UIScrollView::touchesMoved(const UITouchList& touches, UIEvent* event) {
  if (touches.empty() || !tapTracking_ || dragging_ || caughtMotion_ || !scrollEnabled_) return;
  const CGPoint delta = touches.front()->locationInWindow() - touchStart_;
  // Setting the flag also makes later moves return early, so the tap is cancelled once, and stops
  // touchesEnded from reporting a tap.
  if (std::hypot(delta.x(), delta.y()) >= kDragSlop) {
    // A finger moving along an axis that cannot scroll is no tap either.
    caughtMotion_ = true;
    tapDidCancel();
  }
}

void UIScrollView::touchesEnded(const UITouchList& touches, UIEvent* event) {
  if (!tapTracking_) return;
  tapTracking_ = false;
  // While the pan recognizer follows this touch, tracking_ is left for the recognizer's callbacks
  // to clear.
  if (!pan_->isTracking(touches.empty() ? nullptr : touches.front().get())) tracking_ = false;
  if (!dragging_ && !caughtMotion_ && !touches.empty())
    tapDidEnd(convertPointFromView(touches.front()->locationInWindow(), nullptr));
}

void UIScrollView::touchesCancelled(const UITouchList& touches, UIEvent* event) {
  if (!tapTracking_) return;
  tapTracking_ = false;
  if (!pan_->isTracking(touches.empty() ? nullptr : touches.front().get())) tracking_ = false;
  tapDidCancel();
}

// Speed is the travel from the oldest to the newest sample over their time, with the sign turned
// because content moves against the finger: 50 points up in 0.1 s gives +500 points per second.
CGPoint UIScrollView::currentVelocity() const {
  if (samples_.size() < 2) return {};
  const double now = RunLoop::main().now();
  const VelocitySample& last = samples_.back();
  // A finger that rested before lifting throws nothing.
  if (now - last.time > kVelocityWindow) return {};
  const VelocitySample& first = samples_.front();
  const double dt = last.time - first.time;
  if (dt <= 0) return {};
  CGPoint v = -fingerTravel(*this, last.location - first.location) / dt;
  // An axis the drag could not move gets no throw either.
  if (lock_ == Lock::Vertical || !canScrollHorizontally()) v.rx() = 0;
  if (lock_ == Lock::Horizontal || !canScrollVertically()) v.ry() = 0;
  return v;
}

void UIScrollView::beginDragging() {
  dragging_ = true;
  dragTravel_ = CGPoint();
  // The touch has become a drag, so a tap begun by the same finger is withdrawn before the
  // delegate and observers hear of it.
  tapDidCancel();
  setTrackingMode(true);
  if (auto d = liveDelegate()) d->scrollViewWillBeginDragging(*this);
  draggingObservers_.notify(true);
}

// Settles where the content comes to rest, lets the delegate change that, and starts the motion
// that leads there. Tracking mode is released here only when nothing is left to move; otherwise
// the motion holds it until it finishes or is stopped.
void UIScrollView::endDragging(const CGPoint& velocity) {
  dragging_ = false;
  // Refresh controls change the insets on release; the resting place must see the new ones.
  draggingObservers_.notify(false);
  const CGPoint computed = pagingEnabled_ ? pagingTarget(velocity) : decelerationTarget(velocity);
  CGPoint target = computed;
  auto d = liveDelegate();
  // The delegate gets the speed in points per millisecond and may rewrite the target. The computed
  // one is kept to tell whether it did.
  if (d) d->scrollViewWillEndDragging(*this, velocity / 1000.0, &target);
  const bool willDecelerate = !nearlyEqual(target, contentOffset());
  if (d) d->scrollViewDidEndDragging(*this, willDecelerate);
  if (!willDecelerate) {
    // Removes the last hundredth of a point, so the content rests exactly on the target.
    applyContentOffset(target);
    setTrackingMode(false);
    return;
  }
  if (d) d->scrollViewWillBeginDecelerating(*this);
  const CGPoint offset = contentOffset();
  const bool outside = clampedOffset(offset) != offset;
  if (pagingEnabled_) {
    startMotion(Motion::Paging, target, kAnimationDuration);
  } else if (outside || target != computed) {
    // Decay follows from the release speed and ends only at the computed target. A target the
    // delegate changed, or a start beyond the edge, therefore needs an eased move.
    startMotion(Motion::Bouncing, target, outside ? kBounceBackDuration : kAnimationDuration);
  } else {
    // Has to be set before startMotion, which derives the duration from it.
    motionVelocity_ = velocity;
    startMotion(Motion::Decelerating, target, 0);
  }
}

CGPoint UIScrollView::pagingTarget(const CGPoint& velocity) const {
  const CGSize page = bounds().size();
  auto axis = [](double offset, double start, double speed, double pageLength, double lo, double hi) {
    // A view without extent has no pages, and dividing by its length would fail.
    if (pageLength <= 0) return std::clamp(offset, lo, hi);
    const double position = offset / pageLength;
    // With pages of 320, a drag from 320 to 400 stands at position 1.25. Released slowly it rounds
    // back to page 1 at 320; released at 500 points per second it goes up to page 2 at 640.
    const double startPage = std::round(start / pageLength);
    double target;
    // The small margin keeps an offset a hair past a page boundary from counting as a new page:
    // 2.0005 still gives 2.
    if (speed > kPagingFlickSpeed) target = std::ceil(position - 0.001);
    else if (speed < -kPagingFlickSpeed) target = std::floor(position + 0.001);
    else target = std::round(position);
    // One drag turns at most one page.
    target = std::clamp(target, startPage - 1, startPage + 1);
    return std::clamp(target * pageLength, lo, hi);
  };
  const CGPoint offset = contentOffset(), lo = minimumContentOffset(), hi = maximumContentOffset();
  return CGPoint(axis(offset.x(), offsetAtTouchStart_.x(), velocity.x(), page.width(), lo.x(), hi.x()),
                 axis(offset.y(), offsetAtTouchStart_.y(), velocity.y(), page.height(), lo.y(), hi.y()));
}

CGPoint UIScrollView::decelerationTarget(const CGPoint& velocity) const {
  // The speed decays by the rate every millisecond: the distance left to travel is v * rate / (1 - rate) per ms.
  const double factor = decelerationRate_ / (1.0 - decelerationRate_) / 1000.0;
  // With a rate of 0.998 the factor is 0.499, so a release at 1000 points per second aims 499
  // points further on, or at the edge if that is nearer.
  return clampedOffset(contentOffset() + velocity * factor);
}

// ---------------------------------------------------------------------------------------------------------------
// Motion on the run loop's clock

void UIScrollView::startMotion(Motion motion, const CGPoint& target, double duration) {
  // Only one motion can own the timer and the motion fields. An animation or deceleration cut off
  // here does not report its completion.
  if (motion_ != Motion::None) finishMotion(false);
  motion_ = motion;
  motionFrom_ = contentOffset();
  motionTo_ = target;
  motionStart_ = RunLoop::main().now();
  motionDuration_ = duration;
  if (motion == Motion::Decelerating) {
    // Time until less than half a point of travel is left.
    const double factor = decelerationRate_ / (1.0 - decelerationRate_) / 1000.0;
    const double distance = std::max(std::abs(motionVelocity_.x()), std::abs(motionVelocity_.y())) * factor;
    // Solves distance * rate^ms = 0.5 for the time. A distance of 499 at a rate of 0.998 takes
    // about 3450 ms.
    motionDuration_ = distance > 0.5 ? std::log(0.5 / distance) / std::log(decelerationRate_) / 1000.0 : 0;
    // A very slow decay is cut at four seconds, when stepMotion puts the content on its target.
    motionDuration_ = std::min(motionDuration_, 4.0);
  }
  if (motion != Motion::Animating && motion != Motion::Zooming) decelerating_ = true;
  if (motion == Motion::Zooming) zooming_ = true;
  const auto weak = weakSelf(this);
  if (weak.expired()) {
    // Not shared-owned: nothing could keep a timer safe, so the motion lands at once.
    if (motion != Motion::Zooming) applyContentOffset(target);
    finishMotion(true);
    return;
  }
  auto step = std::make_shared<std::function<void()>>();
  *step = [this, weak, step] {
    // Keeps the view alive through the step, whose delegate calls may drop the last other
    // reference.
    auto alive = weak.lock();
    if (!alive) return;
    motionTimer_.reset();
    stepMotion();
    // A step reads its motion from the members, so the chain carries on with a bounce that
    // finishMotion started during the last step.
    if (motion_ != Motion::None) motionTimer_ = RunLoop::main().schedule(kFrameInterval, TimerModes::Common, *step);
  };
  // Common mode, because the motion after a drag runs while the loop is in tracking mode.
  motionTimer_ = RunLoop::main().schedule(kFrameInterval, TimerModes::Common, [step] { (*step)(); });
}

void UIScrollView::stepMotion() {
  // Each position is computed from the time since the start, not added up frame by frame, so a
  // late timer skips ahead without bending the path.
  const double elapsed = RunLoop::main().now() - motionStart_;
  const bool done = elapsed >= motionDuration_;
  if (motion_ == Motion::Zooming) {
    // Scale and offset share one progress value, so they arrive together.
    const double t = done ? 1.0 : easeOut(elapsed / motionDuration_);
    applyZoomScale(zoomFrom_ + (zoomTo_ - zoomFrom_) * t);
    applyContentOffset(lerp(motionFrom_, motionTo_, t));
  } else if (motion_ == Motion::Decelerating && !done) {
    const double factor = decelerationRate_ / (1.0 - decelerationRate_) / 1000.0;
    // The share of the full distance covered so far: at a rate of 0.998 about half of it is done
    // after 346 ms.
    const double travelled = 1.0 - std::pow(decelerationRate_, elapsed * 1000.0);
    const CGPoint free = motionFrom_ + motionVelocity_ * factor * travelled;
    applyContentOffset(clampedOffset(free));
    // The decay has run into an edge, so it ends there instead of waiting out its time against it.
    if (clampedOffset(free) != free) {
      finishMotion(true);
      return;
    }
  } else {
    applyContentOffset(done ? motionTo_ : lerp(motionFrom_, motionTo_, easeOut(elapsed / motionDuration_)));
  }
  if (done) finishMotion(true);
}

void UIScrollView::finishMotion(bool completed) {
  const Motion motion = motion_;
  // Cleared before any callback, so a delegate may start a new motion from inside one.
  motion_ = Motion::None;
  stopMotionTimer();
  if (motion == Motion::None) return;
  auto d = liveDelegate();
  if (motion == Motion::Animating) {
    // Only an animation that ran its course is reported. It never took tracking mode, so there is
    // nothing to release.
    if (completed && d) d->scrollViewDidEndScrollingAnimation(*this);
    return;
  }
  if (motion == Motion::Zooming) {
    zooming_ = false;
    // Unlike the other motions, a zoom reports its end even when it was cut short.
    if (d) d->scrollViewDidEndZooming(*this, zoomingView().get(), zoomScale_);
    return;
  }
  // Paging and bouncing already aim at their resting place; leaving them out also keeps one bounce
  // from starting another.
  if (completed && motion != Motion::Paging && motion != Motion::Bouncing) {
    // Decayed to a stop out of range: settle back inside before the end is reported.
    const CGPoint rest = clampedOffset(contentOffset());
    if (rest != contentOffset()) {
      // Returning here leaves decelerating_ and tracking mode in place, so the delegate hears of
      // one end, after the bounce.
      startMotion(Motion::Bouncing, rest, kBounceBackDuration);
      return;
    }
  }
  decelerating_ = false;
  setTrackingMode(false);
  if (completed && d) d->scrollViewDidEndDecelerating(*this);
}

// Halts the content where it stands and, unlike finishMotion, calls no delegate method and starts
// no bounce.
void UIScrollView::stopScrolling() {
  if (motion_ == Motion::None) return;
  motion_ = Motion::None;
  stopMotionTimer();
  decelerating_ = false;
  zooming_ = false;
  setTrackingMode(false);
}

void UIScrollView::stopMotionTimer() {
  motionTimer_.reset();
}

// Each view counts once, however often it calls this. The first holder switches the loop to
// tracking and the last to let go switches it back, so with two views moving, the first to stop
// changes nothing.
void UIScrollView::setTrackingMode(bool tracking) {
  if (tracking == holdsTrackingMode_) return;
  holdsTrackingMode_ = tracking;
  if (tracking) {
    if (trackingHolders++ == 0) RunLoop::main().setCurrentMode(RunLoopMode::Tracking);
  } else if (--trackingHolders <= 0) {
    trackingHolders = 0;
    RunLoop::main().setCurrentMode(RunLoopMode::Default);
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Zoom

std::shared_ptr<UIView> UIScrollView::zoomingView() {
  auto d = liveDelegate();
  return d ? d->viewForZoomingInScrollView(*this) : nullptr;
}

void UIScrollView::applyZoomScale(CGFloat scale) {
  auto view = zoomingView();
  if (!view) return;
  zoomScale_ = scale;
  const CGSize size = view->bounds().size();
  view->setTransform(CGAffineTransformMakeScale(scale, scale));
  // The transform scales about the centre, so the centre goes to half the scaled size to keep the
  // top left corner at zero: 100 x 200 at scale 2 is centred at (100, 200).
  view->setCenter(CGPoint(size.width() * scale / 2, size.height() * scale / 2));
  // For content at rest this may already pull the offset back into range, so callers set their own
  // offset afterwards.
  setContentSize(size * scale);
  if (auto d = liveDelegate()) d->scrollViewDidZoom(*this);
}

void UIScrollView::setZoomScale(CGFloat scale, bool animated) {
  auto view = zoomingView();
  if (!view) return;
  // The inner maximum keeps the clamp valid when the maximum scale is set below the minimum.
  const CGFloat target = std::clamp(scale, minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  // Keep the content point at the middle of the view where it is.
  const CGSize half = bounds().size() / 2;
  // The middle in unscaled content points: in a view 300 wide at offset 0 and scale 1 it is 150.
  // At scale 2 that point lies at 300, so the offset becomes 150.
  const CGPoint middle = (contentOffset() + CGPoint(half.width(), half.height())) / zoomScale_;
  const CGPoint offset =
      zoomedOffset(middle * target - CGPoint(half.width(), half.height()), view->bounds().size() * target);
  if (animated) {
    startZoomAnimation(target, offset, kAnimationDuration);
    return;
  }
  applyZoomScale(target);
  applyContentOffset(offset);
}

// Works like clampedOffset but for the size the content will have, since contentSize_ still holds
// the old one when the target is chosen.
CGPoint UIScrollView::zoomedOffset(const CGPoint& proposed, const CGSize& zoomedContent) const {
  const CGPoint hi(std::max(-contentInset_.left, zoomedContent.width() + contentInset_.right - bounds().width()),
                   std::max(-contentInset_.top, zoomedContent.height() + contentInset_.bottom - bounds().height()));
  return CGPoint(std::clamp(proposed.x(), -contentInset_.left, hi.x()),
                 std::clamp(proposed.y(), -contentInset_.top, hi.y()));
}

void UIScrollView::zoomToRect(const CGRect& rect, bool animated) {
  auto view = zoomingView();
  if (!view || rect.width() <= 0 || rect.height() <= 0) return;
  // The smaller ratio lets the whole rectangle fit: 100 x 100 in a view of 300 x 600 gives 3, not
  // 6.
  const CGFloat scale = std::clamp(std::min(bounds().width() / rect.width(), bounds().height() / rect.height()),
                                   minimumZoomScale_, std::max(minimumZoomScale_, maximumZoomScale_));
  // The rectangle is in the zoomed view's unscaled coordinates; its centre is scaled and brought
  // to the middle of the scroll view, as far as the limits allow.
  const CGPoint offset = zoomedOffset(rect.center() * scale - CGPoint(bounds().width() / 2, bounds().height() / 2),
                                      view->bounds().size() * scale);
  if (animated) {
    startZoomAnimation(scale, offset, kAnimationDuration);
    return;
  }
  applyZoomScale(scale);
  applyContentOffset(offset);
}

void UIScrollView::startZoomAnimation(CGFloat scale, const CGPoint& offset, double duration) {
  if (auto d = liveDelegate()) d->scrollViewWillBeginZooming(*this, zoomingView().get());
  // Starts from the scale now showing, so a zoom that begins in the middle of another does not
  // jump.
  zoomFrom_ = zoomScale_;
  zoomTo_ = scale;
  startMotion(Motion::Zooming, offset, duration);
}
