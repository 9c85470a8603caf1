/*
 * Keeps work in a WorkHold until the active window has painted: after() adds work and asks for a
 * paint, and painted() releases what is ready and asks again while some remains.
 */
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
  if (!window_) frame_.release();
}

void WindowNextFrame::painted() {
  // A paint while inactive releases nothing; activated() asks for another.
  if (!window_ || !window_->isActive() || !frame_.isHeld()) return;
  frame_.releaseReady();
  // A screen that settles without a change of its own paints no further frame by itself.
  if (frame_.isHeld()) window_->update();
}

void WindowNextFrame::activated() {
  if (window_ && frame_.isHeld()) window_->update();
}

void WindowNextFrame::after(std::function<void()> work, std::function<bool()> settled) {
  if (!window_) {
    RunLoop::main().post(std::move(work));
    return;
  }
  frame_.hold(kBoundSeconds);
  frame_.add(std::move(work), std::move(settled));
  window_->update();
}
