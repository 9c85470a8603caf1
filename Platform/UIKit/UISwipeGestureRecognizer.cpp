/*
 * Judges a stroke by how far the fingers' common location has moved since the last finger came
 * down. Moves wait until the distance is reached, then settle the matter once: recognized or
 * failed. Too many fingers, too much time or lifting them all also fails it.
 */
#include "UIKit/UISwipeGestureRecognizer.h"

#include "Foundation/RunLoop.h"

#include <cmath>

UISwipeGestureRecognizer::UISwipeGestureRecognizer(Action action) : UIGestureRecognizer(std::move(action)) {}

void UISwipeGestureRecognizer::touchesBegan(const UITouchList& touches, UIEvent* event) {
  if (state() != UIGestureRecognizerState::Possible) return;
  if (qint64(numberOfTouches()) > touchesRequired_) {
    fail();
    return;
  }
  // Each added finger shifts the common location, so the start and the clock are set anew.
  start_ = locationInView(nullptr);
  startTime_ = RunLoop::main().now();
  started_ = true;
}

void UISwipeGestureRecognizer::touchesMoved(const UITouchList& touches, UIEvent* event) {
  if (state() != UIGestureRecognizerState::Possible || !started_) return;
  if (RunLoop::main().now() - startTime_ > kMaximumDuration) {
    fail();
    return;
  }
  if (qint64(numberOfTouches()) != touchesRequired_) return;
  const CGPoint d = locationInView(nullptr) - start_;
  const double along = std::max(std::abs(d.x()), std::abs(d.y()));
  if (along < kMinimumDistance) return;
  UISwipeGestureRecognizerDirection moved;
  if (std::abs(d.x()) >= std::abs(d.y()))
    moved = d.x() > 0 ? UISwipeGestureRecognizerDirection::Right : UISwipeGestureRecognizerDirection::Left;
  else moved = d.y() > 0 ? UISwipeGestureRecognizerDirection::Down : UISwipeGestureRecognizerDirection::Up;
  // Mostly along one axis: the other may be at most half as far.
  const double across = std::min(std::abs(d.x()), std::abs(d.y()));
  // With Right allowed, (60, 25) passes, as 25 is within 30; (60, 35) fails.
  if (!(direction_ & moved) || across > along / 2) {
    fail();
    return;
  }
  setState(UIGestureRecognizerState::Recognized);
}

void UISwipeGestureRecognizer::touchesEnded(const UITouchList& touches, UIEvent* event) {
  // Lifting one of several fingers doesn't fail it yet.
  if (numberOfTouches() == 0) fail();
}

void UISwipeGestureRecognizer::touchesCancelled(const UITouchList& touches, UIEvent* event) { fail(); }

void UISwipeGestureRecognizer::reset() { started_ = false; }

void UISwipeGestureRecognizer::fail() {
  // Leaves a recognized swipe as it is when its fingers lift.
  if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
}
