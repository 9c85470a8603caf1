#include "WindowFirstFrame.h"

#include "Foundation/RunLoop.h"

#include <utility>

WindowFirstFrame& WindowFirstFrame::shared() {
  static WindowFirstFrame state;
  return state;
}

void WindowFirstFrame::after(std::function<void()> work) {
  // A window is started after the launch: by the loop's next turn it is known whether a frame is awaited.
  RunLoop::main().post([this, work = std::move(work)] { frame_.add(work); });
}
