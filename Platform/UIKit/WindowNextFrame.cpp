#include "WindowNextFrame.h"

#include "Foundation/RunLoop.h"

#include <QPaintDeviceWindow>
#include <utility>

WindowNextFrame& WindowNextFrame::shared() {
  static WindowNextFrame state;
  return state;
}

void WindowNextFrame::setWindow(QPaintDeviceWindow* window) {
  window_ = window;
  if (!window_) release();
}

void WindowNextFrame::painted() {
  if (window_ && window_->isActive() && !waiting_.isEmpty()) release();
}

void WindowNextFrame::activated() {
  if (window_ && !waiting_.isEmpty()) window_->update();
}

void WindowNextFrame::after(std::function<void()> work) {
  if (!window_) {
    RunLoop::main().post(std::move(work));
    return;
  }
  waiting_.append(std::move(work));
  window_->update();
  if (!bound_.isActive()) bound_ = RunLoop::main().schedule(kBoundSeconds, TimerModes::Common, [this] { release(); });
}

void WindowNextFrame::release() {
  bound_.reset();
  // On the loop's next turn, once the frame painted now has reached the display.
  for (auto& work : std::exchange(waiting_, {})) RunLoop::main().post(std::move(work));
}
