/*
 * Reduces the fingers on a scroll view to one centroid and reports its movement, so that the
 * content follows the group. The first finger sets the centroid, moves report it, and a change in
 * the number of fingers shifts the scroll view's anchor instead.
 */
#include "UIKit/UIScrollViewPanGestureRecognizer.h"

#include "UIKit/UIScrollView.h"
#include "UIKit/UITouch.h"

#include <cmath>

UIScrollViewPanGestureRecognizer::UIScrollViewPanGestureRecognizer(UIScrollView& scrollView, Action action)
    : UIPanGestureRecognizer(std::move(action)), scrollView_(scrollView) {}

void UIScrollViewPanGestureRecognizer::touchesBegan(const UITouchList& touches, UIEvent* event) {
  // Equal counts mean that no finger was down before these.
  const bool first = numberOfTouches() == touches.size();
  UIPanGestureRecognizer::touchesBegan(touches, event);
  if (first && !touches.empty()) {
    centroid_ = locationInView(nullptr);
    scrollView_.dragTouchDown(*touches.front(), centroid_);
    return;
  }
  followCentroid();
}

void UIScrollViewPanGestureRecognizer::touchesMoved(const UITouchList& touches, UIEvent* event) {
  centroid_ = locationInView(nullptr);
  scrollView_.dragTouchMoved(centroid_);
  UIPanGestureRecognizer::touchesMoved(touches, event);
}

void UIScrollViewPanGestureRecognizer::touchesEnded(const UITouchList& touches, UIEvent* event) {
  if (numberOfTouches() > 0) followCentroid();
  UIPanGestureRecognizer::touchesEnded(touches, event);
}

void UIScrollViewPanGestureRecognizer::followCentroid() {
  const CGPoint now = locationInView(nullptr);
  // With fingers at x 100 and 200 the centroid is 150; lifting the second makes it 100, so the
  // anchor moves by -50 and the content doesn't jump.
  scrollView_.dragAnchorMoved(now - centroid_);
  centroid_ = now;
}

UIPanGestureRecognizer::StartDecision UIScrollViewPanGestureRecognizer::startDecision(const CGPoint& travel) const {
  // Travel of (5, 6) is about 7.8 and waits; (6, 6) is about 8.5 and is decided.
  if (std::hypot(travel.x(), travel.y()) < kSlop) return StartDecision::Wait;
  const auto& touches = trackedTouches();
  if (!touches.empty() && scrollView_.canBeginDragging(travel, *touches.front())) return StartDecision::Begin;
  scrollView_.dragRefused();
  return StartDecision::Fail;
}

void UIScrollViewPanGestureRecognizer::reset() {
  UIPanGestureRecognizer::reset();
  centroid_ = CGPoint();
  scrollView_.dragTouchesReset();
}

bool UIScrollViewPanGestureRecognizer::canPreventGestureRecognizer(const UIGestureRecognizer& prevented) const {
  return !scrollView_.isOwnPinch(prevented);
}
