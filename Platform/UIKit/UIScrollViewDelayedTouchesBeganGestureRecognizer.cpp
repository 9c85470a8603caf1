/*
 * Holds and frees a scroll view's content touches by its own state: while it stays Possible the
 * touches wait, and failing lets them go, on a main run loop timer or at once when the scroll view
 * doesn't delay content touches.
 */
#include "UIKit/UIScrollViewDelayedTouchesBeganGestureRecognizer.h"

#include "Foundation/WeakSelf.h"

#include "UIKit/UIScrollView.h"

UIScrollViewDelayedTouchesBeganGestureRecognizer::UIScrollViewDelayedTouchesBeganGestureRecognizer(
    UIScrollView& scrollView)
    : scrollView_(scrollView) {
  setDelaysTouchesBegan(true);
  setCancelsTouchesInView(false);
  setDelaysTouchesEnded(false);
}

void UIScrollViewDelayedTouchesBeganGestureRecognizer::touchesBegan(const UITouchList& touches, UIEvent* event) {
  if (!scrollView_.delaysContentTouches()) {
    releaseTouches();
    return;
  }
  // A further finger doesn't restart the wait; it runs from the first.
  if (timer_.isActive()) return;
  const auto weak = weakSelf(this);
  timer_ = RunLoop::main().schedule(kDelay, TimerModes::Common, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->timer_.reset();
    self->releaseTouches();
  });
}

void UIScrollViewDelayedTouchesBeganGestureRecognizer::releaseTouches() {
  cancelTimer();
  // Guarded, so that repeated calls change nothing.
  if (state() == UIGestureRecognizerState::Possible && !trackedTouches().empty())
    setState(UIGestureRecognizerState::Failed);
}

void UIScrollViewDelayedTouchesBeganGestureRecognizer::cancelTimer() { timer_.reset(); }
