/*
 * Turns touch callbacks and a single timer into the states of a press. While the state is
 * Possible, touchesBegan counts fingers and starts the press timer once enough taps have gone
 * before; touchesEnded counts those taps and starts a timer for the gap to the next touch. When
 * the press time is reached the state goes to Began, and from then on moves and lifts only report
 * Changed and Ended. Everything that spoils the press goes through fail, and reset clears the
 * counts for the next attempt.
 */
#include "UIKit/UILongPressGestureRecognizer.h"

#include "Foundation/WeakSelf.h"

#include "UIKit/UITapGestureRecognizer.h"

#include <QLineF>

UILongPressGestureRecognizer::UILongPressGestureRecognizer(Action action) : UIGestureRecognizer(std::move(action)) {}

bool UILongPressGestureRecognizer::recognizing() const {
  return state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed;
}

void UILongPressGestureRecognizer::touchesBegan(const UITouchList& touches, UIEvent* event) {
  if (state() != UIGestureRecognizerState::Possible) return;
  cancelTimer();
  // start_ is kept from the first touch until reset, so the touches of later taps are measured
  // from where the first one landed.
  if (!haveStart_) {
    start_ = touches.front()->locationInWindow();
    haveStart_ = true;
  }
  touchesDown_ += qint64(touches.size());
  if (touchesDown_ > touchesRequired_) {
    fail();
    return;
  }
  if (touchesDown_ < touchesRequired_) return;
  // With one tap required, the first touch finds taps_ at 0 and only waits for its lift; the
  // second finds 1 and starts the press timer.
  pressing_ = taps_ >= tapsRequired_;
  if (pressing_) schedule(minimumPressDuration_, &UILongPressGestureRecognizer::pressTimeReached);
}

void UILongPressGestureRecognizer::touchesMoved(const UITouchList& touches, UIEvent* event) {
  if (recognizing()) {
    setState(UIGestureRecognizerState::Changed);
    return;
  }
  if (state() != UIGestureRecognizerState::Possible) return;
  for (const auto& touch : touches) {
    // With the default allowance of 10, a move by (6, 8) is exactly 10 points long and passes,
    // while (6, 9), about 10.8, fails.
    if (QLineF(start_, touch->locationInWindow()).length() > allowableMovement_) {
      fail();
      return;
    }
  }
}

void UILongPressGestureRecognizer::touchesEnded(const UITouchList& touches, UIEvent* event) {
  touchesDown_ = std::max<qint64>(0, touchesDown_ - qint64(touches.size()));
  if (recognizing()) {
    setState(UIGestureRecognizerState::Ended);
    return;
  }
  if (state() != UIGestureRecognizerState::Possible || touchesDown_ > 0) return;
  if (pressing_) {
    // Lifted before the press time: not a long press.
    fail();
    return;
  }
  ++taps_;
  schedule(UITapGestureRecognizer::kTapInterval, &UILongPressGestureRecognizer::fail);
}

void UILongPressGestureRecognizer::touchesCancelled(const UITouchList& touches, UIEvent* event) {
  cancelTimer();
  if (recognizing()) setState(UIGestureRecognizerState::Cancelled);
  else fail();
}

void UILongPressGestureRecognizer::reset() {
  cancelTimer();
  taps_ = 0;
  touchesDown_ = 0;
  pressing_ = false;
  haveStart_ = false;
}

void UILongPressGestureRecognizer::schedule(double delay, void (UILongPressGestureRecognizer::*method)()) {
  // The press and the gap between taps share one timer, so a new wait replaces the old one. The
  // closure holds the recognizer weakly, so a pending timer does not keep it alive.
  cancelTimer();
  const auto weak = weakSelf(this);
  timer_ = RunLoop::main().schedule(delay, TimerModes::Common, [weak, method] {
    if (auto self = weak.lock()) {
      self->timer_.reset();
      ((*self).*method)();
    }
  });
}

void UILongPressGestureRecognizer::cancelTimer() { timer_.reset(); }

void UILongPressGestureRecognizer::pressTimeReached() {
  if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Began);
}

void UILongPressGestureRecognizer::fail() {
  // The state check keeps a press that has already begun from being turned into a failure.
  cancelTimer();
  if (state() == UIGestureRecognizerState::Possible) setState(UIGestureRecognizerState::Failed);
}
