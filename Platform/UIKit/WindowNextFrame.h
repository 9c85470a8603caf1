#pragma once
// When a frame painted after a change of the screen is before the person, for work that blocks the main thread
// right after such a change (WindowHost::afterNextFrame): the next paint of the window a display shows while it is
// the active window (asked for at once, and again when the window becomes active; a window behind others or being
// brought forward is not yet what the person sees) in which what the work waits for has settled (a screen still
// sliding in shows little of itself), or a bound, whichever comes first. Without a window on a display the work
// runs on the loop's next turn. Main thread only; used by WindowHost.

#include "Foundation/WorkHold.h"

#include <functional>

class QPaintDeviceWindow;

class WindowNextFrame {
public:
  // How long the window may take to paint as the active one before the work goes ahead (minimised, refused the
  // focus).
  static constexpr double kBoundSeconds = 1.0;

  static WindowNextFrame& shared();

  WindowNextFrame(const WindowNextFrame&) = delete;
  WindowNextFrame& operator=(const WindowNextFrame&) = delete;

  // The window a display shows; none once it goes (the waiting work goes ahead then).
  void setWindow(QPaintDeviceWindow* window);
  // The window painted a frame.
  void painted();
  // The window became the active one: a frame is asked for if work waits.
  void activated();
  // Runs `work` on a later turn of the loop, once a frame painted after this call, in which `settled` answers
  // true (none: any frame), is before the person.
  void after(std::function<void()> work, std::function<bool()> settled = {});

private:
  WindowNextFrame() = default;

  QPaintDeviceWindow* window_ = nullptr;
  // On the loop's next turn, once the frame painted at the release has reached the display.
  WorkHold frame_{WorkHold::Release::OnNextTurn};
};
