/*
 * Recognizes a drag once the touches have travelled far enough, then reports its translation and
 * velocity. Positions are stored in the coordinates used for a null view and converted only when a
 * caller names a view. Translation counts from origin_, while last_ and lastTime_ serve the
 * velocity.
 */
#include "UIKit/UIPanGestureRecognizer.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIView.h"

#include <cmath>

UIPanGestureRecognizer::UIPanGestureRecognizer(Action action) : UIGestureRecognizer(std::move(action)) {}

bool UIPanGestureRecognizer::recognizing() const {
  return state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed;
}

CGPoint UIPanGestureRecognizer::vectorInView(const CGPoint& vector, const UIView* view) {
  if (!view) return vector;
  // Converting the zero point too and subtracting it cancels the view's offset, which must not
  // affect a vector.
  return view->convertPointFromView(vector, nullptr) - view->convertPointFromView(CGPoint(0, 0), nullptr);
}

CGPoint UIPanGestureRecognizer::vectorFromView(const CGPoint& vector, const UIView* view) {
  if (!view) return vector;
  return view->convertPointToView(vector, nullptr) - view->convertPointToView(CGPoint(0, 0), nullptr);
}

CGPoint UIPanGestureRecognizer::translationInView(const UIView* view) const {
  if (!haveOrigin_) return {};
  return vectorInView(locationInView(nullptr) - origin_, view);
}

void UIPanGestureRecognizer::setTranslation(const CGPoint& translation, const UIView* view) {
  // Puts the origin where the current location yields the given translation: at x = 100 with
  // translation 30, the origin is 70.
  origin_ = locationInView(nullptr) - vectorFromView(translation, view);
  haveOrigin_ = true;
}

CGPoint UIPanGestureRecognizer::velocityInView(const UIView* view) const { return vectorInView(velocity_, view); }

void UIPanGestureRecognizer::touchesBegan(const UITouchList& touches, UIEvent* event) {
  if (qint64(numberOfTouches()) > maximumTouches_) {
    if (recognizing()) setState(UIGestureRecognizerState::Ended);
    else if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
    return;
  }
  // A finger added or lifted moves the centroid; restart the measure so the translation does not jump.
  const CGPoint translation = translationInView(nullptr);
  last_ = locationInView(nullptr);
  // With a translation of 30 and a centroid that jumps from 100 to 140, the origin becomes 110 and
  // the translation stays 30.
  origin_ = last_ - translation;
  haveOrigin_ = true;
  lastTime_ = RunLoop::main().now();
}

void UIPanGestureRecognizer::touchesMoved(const UITouchList& touches, UIEvent* event) {
  const CGPoint location = locationInView(nullptr);
  const double now = RunLoop::main().now();
  // Moves with the same clock reading keep the previous velocity, which avoids a division by zero.
  if (now > lastTime_) velocity_ = (location - last_) / (now - lastTime_);
  last_ = location;
  lastTime_ = now;
  if (recognizing()) {
    setState(UIGestureRecognizerState::Changed);
    return;
  }
  if (state() != UIGestureRecognizerState::Possible || qint64(numberOfTouches()) < minimumTouches_) return;
  switch (startDecision(location - origin_)) {
    case StartDecision::Wait: return;
    case StartDecision::Fail: setState(UIGestureRecognizerState::Failed); return;
    case StartDecision::Begin: break;
  }
  // The translation starts from where the drag was recognized, as on the phone.
  origin_ = location;
  setState(UIGestureRecognizerState::Began);
}

UIPanGestureRecognizer::StartDecision UIPanGestureRecognizer::startDecision(const CGPoint& travel) const {
  // Straight-line distance, so travel of 3 across and 4 down counts as 5.
  return std::hypot(travel.x(), travel.y()) < kHysteresis ? StartDecision::Wait : StartDecision::Begin;
}

void UIPanGestureRecognizer::touchesEnded(const UITouchList& touches, UIEvent* event) {
  // Lifting one finger does not end the drag while the minimum number remains.
  if (numberOfTouches() > 0 && qint64(numberOfTouches()) >= minimumTouches_) return;
  if (recognizing()) setState(UIGestureRecognizerState::Ended);
  else if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
}

void UIPanGestureRecognizer::touchesCancelled(const UITouchList& touches, UIEvent* event) {
  if (recognizing()) setState(UIGestureRecognizerState::Cancelled);
  else if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
}

void UIPanGestureRecognizer::reset() {
  origin_ = last_ = velocity_ = CGPoint();
  lastTime_ = 0;
  // Makes translationInView return zero until the next touch sets an origin.
  haveOrigin_ = false;
}
