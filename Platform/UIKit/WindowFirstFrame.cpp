#include "WindowFirstFrame.h"

#include "Foundation/RunLoop.h"

#include <utility>

WindowFirstFrame& WindowFirstFrame::shared() {
  static WindowFirstFrame state;
  return state;
}

void WindowFirstFrame::awaitPaint() {
  awaited_ = true;
  bound_ = RunLoop::main().schedule(kBoundSeconds, TimerModes::Common, [this] { release(); });
}

void WindowFirstFrame::painted() {
  if (awaited_) release();
}

void WindowFirstFrame::after(std::function<void()> work) {
  // A window is started after the launch: by the loop's next turn it is known whether a frame is awaited.
  RunLoop::main().post([this, work = std::move(work)] {
    if (awaited_) waiting_.append(work);
    else work();
  });
}

void WindowFirstFrame::release() {
  awaited_ = false;
  bound_.reset();
  // On the loop's next turn, once the frame painted now has reached the display.
  for (auto& work : std::exchange(waiting_, {})) RunLoop::main().post(std::move(work));
}
