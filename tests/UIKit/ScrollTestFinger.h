#pragma once
// One finger on a test window: touches go through UIWindow::sendEvent as a user's would, and moving it advances
// the virtual clock, so speeds at release are what the test says.

#include "Foundation/RunLoop.h"
#include "UIKit/UIEvent.h"
#include "UIKit/UITouch.h"
#include "UIKit/UIWindow.h"

#include <memory>

class ScrollTestFinger {
public:
  explicit ScrollTestFinger(std::shared_ptr<UIWindow> window) : window_(std::move(window)) {}

  void down(const CGPoint& at) {
    touch_ = std::make_shared<UITouch>();
    touch_->setLocationInWindow(at);
    send(UITouchPhase::Began);
  }
  // Moves to `to` in `steps` equal steps spread over `duration` seconds of loop time.
  void move(const CGPoint& to, int steps = 10, double duration = 0.2) {
    const CGPoint from = touch_->locationInWindow();
    for (int i = 1; i <= steps; ++i) {
      RunLoop::main().runFor(duration / steps);
      touch_->setLocationInWindow(from + (to - from) * (double(i) / steps));
      send(UITouchPhase::Moved);
    }
  }
  void up() { send(UITouchPhase::Ended); }
  void drag(const CGPoint& from, const CGPoint& to, int steps = 10, double duration = 0.2) {
    down(from);
    move(to, steps, duration);
    up();
  }
  void tap(const CGPoint& at) {
    down(at);
    up();
  }

private:
  void send(UITouchPhase phase) {
    touch_->setPhase(phase);
    touch_->setTimestamp(RunLoop::main().now());
    UIEvent event({touch_}, RunLoop::main().now());
    window_->sendEvent(event);
  }

  std::shared_ptr<UIWindow> window_;
  std::shared_ptr<UITouch> touch_;
};
