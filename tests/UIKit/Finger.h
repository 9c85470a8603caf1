#pragma once
// One finger on a window for the controls' tests: lands, moves and lifts through the window's event path,
// with time taken from the run loop's clock.

#include "Foundation/RunLoop.h"
#include "UIKit/UIEvent.h"
#include "UIKit/UITouch.h"
#include "UIKit/UIWindow.h"

class Finger {
public:
  Finger(UIWindow& window, const CGPoint& at, int tapCount = 1) : window_(window) {
    touch_->setTapCount(tapCount);
    touch_->setLocationInWindow(at);
    send(UITouchPhase::Began);
  }
  void moveTo(const CGPoint& to) {
    touch_->setLocationInWindow(to);
    send(UITouchPhase::Moved);
  }
  void lift() { send(UITouchPhase::Ended); }
  void cancel() { send(UITouchPhase::Cancelled); }
  const std::shared_ptr<UITouch>& touch() const { return touch_; }

  // Down and up at one point, `hold` seconds apart.
  static void tap(UIWindow& window, const CGPoint& at, double hold = 0.05, int tapCount = 1) {
    Finger finger(window, at, tapCount);
    RunLoop::main().runFor(hold);
    finger.lift();
  }

private:
  void send(UITouchPhase phase) {
    touch_->setPhase(phase);
    touch_->setTimestamp(RunLoop::main().now());
    UIEvent event(UITouchList{touch_}, RunLoop::main().now());
    window_.sendEvent(event);
  }

  UIWindow& window_;
  std::shared_ptr<UITouch> touch_ = std::make_shared<UITouch>();
};
