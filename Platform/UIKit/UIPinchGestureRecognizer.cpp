/*
 * Turns the distance between two fingers into a scale. The second finger's landing sets the
 * reference distance, moves past the hysteresis begin the gesture, and later moves compare the
 * current distance with the reference. setScale resets that reference in mid-gesture, so later
 * scales build on the value set.
 */
#include "UIKit/UIPinchGestureRecognizer.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIEvent.h"
#include "UIKit/UIWindow.h"

#include <QLineF>
#include <cmath>

UIPinchGestureRecognizer::UIPinchGestureRecognizer(Action action) : UIGestureRecognizer(std::move(action)) {}

bool UIPinchGestureRecognizer::recognizing() const {
  return state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed;
}

// With the fingers 200 points apart, setting 1 makes a later distance of 220 read as 1.1. With
// fewer than two fingers down the old reference distance stays.
void UIPinchGestureRecognizer::setScale(double scale) {
  scale_ = scale;
  referenceScale_ = scale;
  const double d = fingerDistance();
  if (d > 0) referenceDistance_ = d;
}

double UIPinchGestureRecognizer::fingerDistance() const {
  std::vector<CGPoint> down;
  for (const auto& touch : trackedTouches()) {
    if (touch->phase() == UITouchPhase::Ended || touch->phase() == UITouchPhase::Cancelled) continue;
    down.push_back(touch->locationInWindow());
    if (down.size() == 2) return QLineF(down[0], down[1]).length();
  }
  return -1;
}

void UIPinchGestureRecognizer::touchesBegan(const UITouchList& touches, UIEvent* event) {
  if (state() != UIGestureRecognizerState::Possible) return;
  // A third finger before the pinch has begun rules it out.
  if (numberOfTouches() > 2) {
    setState(UIGestureRecognizerState::Failed);
    return;
  }
  const double d = fingerDistance();
  if (d > 0) {
    initialDistance_ = d;
    referenceDistance_ = d;
    referenceScale_ = 1;
    lastTime_ = RunLoop::main().now();
  }
}

void UIPinchGestureRecognizer::touchesMoved(const UITouchList& touches, UIEvent* event) {
  const double d = fingerDistance();
  if (d <= 0 || referenceDistance_ <= 0) return;
  if (state() == UIGestureRecognizerState::Possible) {
    // Fingers that landed 100 points apart wait at 107 and begin at 108, with a scale of 1.08.
    if (std::abs(d - initialDistance_) < kHysteresis) return;
    scale_ = d / referenceDistance_;
    lastTime_ = RunLoop::main().now();
    setState(UIGestureRecognizerState::Began);
    return;
  }
  if (!recognizing()) return;
  const double old = scale_;
  scale_ = referenceScale_ * d / referenceDistance_;
  const double now = RunLoop::main().now();
  // Two moves at the same clock time keep the previous velocity, which avoids dividing by zero.
  if (now > lastTime_) velocity_ = (scale_ - old) / (now - lastTime_);
  lastTime_ = now;
  setState(UIGestureRecognizerState::Changed);
}

void UIPinchGestureRecognizer::touchesEnded(const UITouchList& touches, UIEvent* event) {
  // One finger lifting ends a running pinch; before it has begun, the recognizer fails only when
  // no touches remain.
  if (recognizing()) {
    setState(UIGestureRecognizerState::Ended);
  } else if (state() == UIGestureRecognizerState::Possible && numberOfTouches() == 0) {
    setState(UIGestureRecognizerState::Failed);
  }
}

void UIPinchGestureRecognizer::touchesCancelled(const UITouchList& touches, UIEvent* event) {
  if (recognizing()) setState(UIGestureRecognizerState::Cancelled);
  else if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
}

void UIPinchGestureRecognizer::reset() {
  scale_ = 1;
  velocity_ = 0;
  initialDistance_ = -1;
  referenceDistance_ = -1;
  referenceScale_ = 1;
}
