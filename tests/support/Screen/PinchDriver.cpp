/*
 * Plays a two-finger gesture as a series of events that each carry both touches with one shared
 * phase and time. The same two touch objects live through the whole gesture, and the clock moves
 * only between the moved events.
 */
#include "PinchDriver.h"

#include "Foundation/RunLoop.h"
#include "UIKit/UIEvent.h"
#include "UIKit/UITouch.h"
#include "UIKit/UIWindow.h"

#include <algorithm>

void PinchDriver::pinch(UIWindow& window, const CGPoint& center, double fromDistance, double toDistance, int steps,
                        double duration) {
  // At least one step, which keeps the divisions below valid.
  steps = std::max(1, steps);
  auto first = std::make_shared<UITouch>();
  auto second = std::make_shared<UITouch>();
  auto place = [&](double distance) {
    first->setLocationInWindow(center - CGPoint(distance / 2, 0));
    second->setLocationInWindow(center + CGPoint(distance / 2, 0));
  };
  auto send = [&](UITouchPhase phase) {
    const double now = RunLoop::main().now();
    for (auto& touch : {first, second}) {
      touch->setPhase(phase);
      touch->setTimestamp(now);
    }
    UIEvent event(UITouchList{first, second}, now);
    window.sendEvent(event);
  };
  place(fromDistance);
  place(fromDistance);  // no previous location from elsewhere
  send(UITouchPhase::Began);
  for (int i = 1; i <= steps; ++i) {
    RunLoop::main().runFor(duration / steps);
    // Computed from the start each time, so rounding does not build up: from 100 to 200 in 8
    // steps, step 4 gives 150 and step 8 exactly 200.
    place(fromDistance + (toDistance - fromDistance) * i / steps);
    send(UITouchPhase::Moved);
  }
  send(UITouchPhase::Ended);
}
