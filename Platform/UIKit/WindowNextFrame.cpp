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
  if (!window_ || !window_->isActive() || waiting_.isEmpty()) return;
  release(false);
  // A screen that settles without a change of its own paints no further frame by itself.
  if (!waiting_.isEmpty()) window_->update();
}

void WindowNextFrame::activated() {
  if (window_ && !waiting_.isEmpty()) window_->update();
}

void WindowNextFrame::after(std::function<void()> work, std::function<bool()> settled) {
  if (!window_) {
    RunLoop::main().post(std::move(work));
    return;
  }
  waiting_.append({std::move(work), std::move(settled)});
  window_->update();
  if (!bound_.isActive()) bound_ = RunLoop::main().schedule(kBoundSeconds, TimerModes::Common, [this] { release(); });
}

void WindowNextFrame::release(bool everything) {
  QList<Waiting> still;
  for (auto& waiting : std::exchange(waiting_, {})) {
    // On the loop's next turn, once the frame painted now has reached the display.
    if (everything || !waiting.settled || waiting.settled()) RunLoop::main().post(std::move(waiting.work));
    else still.append(std::move(waiting));
  }
  waiting_ = std::move(still);
  if (waiting_.isEmpty()) bound_.reset();
}
