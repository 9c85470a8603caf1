#pragma once
// Wheel and touchpad scrolling in the window. An event scrolls the innermost scroll view or web page under the
// pointer that has room along the event's main axis; the following events of the gesture go to the same view
// until the gesture ends: the touchpad's end phase, a pause of 0.15 s on the run loop's clock, or a mouse press.
// A scroll view takes the gesture as a drag without a finger (UIScrollView::scrollByWheel), so the screens hear
// the same scroll callbacks as for a drag and nothing is tapped. A mouse notch moves the desktop's wheel lines
// (three unless set otherwise) of 20 points each; a touchpad moves by its pixels, which are points here.

#include "UIGeometry.h"

#include "Foundation/Subscription.h"

#include <Qt>
#include <memory>

class QWheelEvent;
class UIView;

class WindowWheelScrolling {
public:
  static constexpr double kGesturePause = 0.15;
  static constexpr CGFloat kPointsPerLine = 20;

  WindowWheelScrolling() = default;
  WindowWheelScrolling(const WindowWheelScrolling&) = delete;
  WindowWheelScrolling& operator=(const WindowWheelScrolling&) = delete;
  ~WindowWheelScrolling();

  // True when something scrolled.
  bool handle(const QWheelEvent& event);
  // Scrolls by `delta` (points of content offset) at `location` (screen points).
  bool scroll(const CGPoint& location, const CGPoint& delta, Qt::ScrollPhase phase);
  void endGesture();

  // The content offset change a wheel event asks for: its pixels where the device gives them, else its notches.
  static CGPoint offsetDelta(const QWheelEvent& event);

private:
  static std::shared_ptr<UIView> targetAt(const CGPoint& location, const CGPoint& delta);
  void waitForPause();

  std::weak_ptr<UIView> target_;
  Subscription pause_;
};
