/*
 * Turns a drag from the left edge into gesture states. The first touch fixes the start point,
 * moves measured from it choose between beginning and failing, and the lift decides by distance
 * alone. The start and the tracking flag last until reset.
 */
#include "EdgePanGestureRecognizer.h"

#include "UIView.h"

void EdgePanGestureRecognizer::touchesBegan(const UITouchList& touches, UIEvent*) {
  if (trackedTouches().size() > 1) {
    setState(UIGestureRecognizerState::Failed);
    return;
  }
  start_ = locationInView(view());
  tracking_ = start_.x() <= kEdgeWidth;
  if (!tracking_) setState(UIGestureRecognizerState::Failed);
}

void EdgePanGestureRecognizer::touchesMoved(const UITouchList&, UIEvent*) {
  if (!tracking_) return;
  const CGPoint now = locationInView(view());
  const CGFloat dx = now.x() - start_.x();
  const CGFloat dy = now.y() - start_.y();
  if (state() == UIGestureRecognizerState::Possible) {
    // Vertical travel may reach 10 points, or the rightward travel once that is larger: 15 right
    // and 12 down begins, 4 right and 11 down fails.
    if (dx < -10 || std::abs(dy) > std::max<CGFloat>(10, dx)) setState(UIGestureRecognizerState::Failed);
    else if (dx > 10)
      setState(canBegin_ && !canBegin_() ? UIGestureRecognizerState::Failed : UIGestureRecognizerState::Began);
  } else if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed) {
    setState(UIGestureRecognizerState::Changed);
  }
}

void EdgePanGestureRecognizer::touchesEnded(const UITouchList&, UIEvent*) {
  if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed) {
    const CGFloat width = view() ? view()->bounds().width() : 0;
    const CGFloat dx = locationInView(view()).x() - start_.x();
    // Measured from the start point, not from where the pan began: at a width of 300, 100 points
    // end it and 99 cancel it.
    setState(dx >= width / 3 ? UIGestureRecognizerState::Ended : UIGestureRecognizerState::Cancelled);
  } else {
    setState(UIGestureRecognizerState::Failed);
  }
}

void EdgePanGestureRecognizer::touchesCancelled(const UITouchList&, UIEvent*) {
  if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
  else setState(UIGestureRecognizerState::Cancelled);
}

void EdgePanGestureRecognizer::reset() {
  tracking_ = false;
  start_ = {};
}
