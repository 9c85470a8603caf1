#pragma once
// When the launch's first frame counts as on the display, for work that waits for it (WindowHost::afterFirstFrame):
// the first paint of a window a display shows, or a short bound after the window was shown, whichever comes first.
// A window started minimised or on another workspace is not painted until the person looks at it; the work after
// the first frame (the stored login, the chat's connection) must not wait for that. Without a window on a display
// the work runs on the loop's next turn. Main thread only; used by WindowHost.

#include "Foundation/WorkHold.h"

#include <functional>

class WindowFirstFrame {
public:
  // How long a shown window may go unpainted before the work goes ahead.
  static constexpr double kBoundSeconds = 0.5;

  static WindowFirstFrame& shared();

  WindowFirstFrame(const WindowFirstFrame&) = delete;
  WindowFirstFrame& operator=(const WindowFirstFrame&) = delete;

  // A window was shown on a display and has not painted yet: work waits for its paint or the bound.
  void awaitPaint() { frame_.hold(kBoundSeconds); }
  // The window painted (or went away): the waiting work goes on the loop's next turn.
  void painted() { frame_.release(); }
  bool awaited() const { return frame_.isHeld(); }
  // Runs `work` on a later turn of the loop, once the first frame counts as shown.
  void after(std::function<void()> work);

private:
  WindowFirstFrame() = default;

  // On the loop's next turn, once the frame painted at the release has reached the display.
  WorkHold frame_{WorkHold::Release::OnNextTurn};
};
