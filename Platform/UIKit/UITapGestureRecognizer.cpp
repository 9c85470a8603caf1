/*
 * Counts taps from raw touches until the gesture is recognized or fails. touchesBegan notes where
 * the first tap started and how many fingers are down, touchesMoved fails on drift, and
 * touchesEnded closes a tap once the last finger lifts. It then either recognizes the gesture or
 * starts a timer that fails it if no further tap begins in time. The counters last across taps
 * until reset().
 */
#include "UIKit/UITapGestureRecognizer.h"

#include "Foundation/WeakSelf.h"

#include <QLineF>

UITapGestureRecognizer::UITapGestureRecognizer(Action action) : UIGestureRecognizer(std::move(action)) {}

void UITapGestureRecognizer::touchesBegan(const UITouchList& touches, UIEvent* event) {
  if (state() != UIGestureRecognizerState::Possible) return;
  // The next tap has begun in time, so the pending failure is called off.
  cancelTimer();
  if (taps_ >= tapsRequired_) {
    // Already recognized and waiting for a rival to fail: a further tap is not this gesture.
    fail();
    return;
  }
  for (const auto& touch : touches) {
    const CGPoint p = touch->locationInWindow();
    if (!haveStart_) {
      start_ = p;
      haveStart_ = true;
    } else if (QLineF(start_, p).length() > kAllowableMovement * 4) {
      // A further finger or a later tap may land up to 40 from the first touch, wider than the 10
      // allowed for movement.
      fail();
      return;
    }
  }
  touchesDown_ += qint64(touches.size());
  // Keeps the peak finger count, since fingers may lift one by one before the tap is judged.
  touchesInTap_ = std::max(touchesInTap_, touchesDown_);
  if (touchesInTap_ > touchesRequired_) fail();
}

void UITapGestureRecognizer::touchesMoved(const UITouchList& touches, UIEvent* event) {
  if (state() != UIGestureRecognizerState::Possible) return;
  for (const auto& touch : touches) {
    if (QLineF(start_, touch->locationInWindow()).length() > kAllowableMovement) {
      fail();
      return;
    }
  }
}

void UITapGestureRecognizer::touchesEnded(const UITouchList& touches, UIEvent* event) {
  if (state() != UIGestureRecognizerState::Possible || taps_ >= tapsRequired_) return;
  touchesDown_ = std::max<qint64>(0, touchesDown_ - qint64(touches.size()));
  if (touchesDown_ > 0) return;
  if (touchesInTap_ != touchesRequired_) {
    fail();
    return;
  }
  touchesInTap_ = 0;
  ++taps_;
  if (taps_ == tapsRequired_) {
    setState(UIGestureRecognizerState::Recognized);
    return;
  }
  // The timer holds only a weak reference, so a waiting recognizer can still be destroyed.
  const auto weak = weakSelf(this);
  timer_ = RunLoop::main().schedule(kTapInterval, TimerModes::Common, [weak] {
    if (auto self = weak.lock()) {
      self->timer_.reset();
      self->fail();
    }
  });
}

void UITapGestureRecognizer::touchesCancelled(const UITouchList& touches, UIEvent* event) { fail(); }

void UITapGestureRecognizer::reset() {
  cancelTimer();
  taps_ = 0;
  touchesInTap_ = 0;
  touchesDown_ = 0;
  haveStart_ = false;
}

void UITapGestureRecognizer::cancelTimer() { timer_.reset(); }

void UITapGestureRecognizer::fail() {
  cancelTimer();
  if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
}
