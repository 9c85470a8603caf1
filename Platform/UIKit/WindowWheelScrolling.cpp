/*
 * Finds the view that a wheel event should scroll and keeps it as the gesture's target. handle()
 * turns the event into an offset change; scroll() reuses the target or looks one up, moves it and
 * restarts the pause timer. endGesture() clears both target and timer.
 */
#include "WindowWheelScrolling.h"

#include "UIScrollView.h"
#include "UIWebView.h"
#include "UIWindow.h"

#include "Foundation/RunLoop.h"
#include "Foundation/WeakSelf.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QWheelEvent>

namespace {

// A notch of the wheel is 120 eighths of a degree.
constexpr double kAnglePerNotch = 120;

bool takesWheel(UIView& view, const CGPoint& delta) {
  if (auto* scroll = dynamic_cast<UIScrollView*>(&view)) return scroll->canScrollByWheel(delta);
  if (auto* web = dynamic_cast<UIWebView*>(&view)) return web->scrollView().canScrollBy(delta);
  return false;
}

}  // namespace

WindowWheelScrolling::~WindowWheelScrolling() { endGesture(); }

CGPoint WindowWheelScrolling::offsetDelta(const QWheelEvent& event) {
  // Turning the wheel away from the user, or two fingers moving up, shows what is above: the offset shrinks.
  if (!event.pixelDelta().isNull()) return -CGPoint(event.pixelDelta());
  const CGFloat perNotch = QGuiApplication::styleHints()->wheelScrollLines() * kPointsPerLine;
  // With three lines a notch is worth 60 points: turning one notch towards the user gives an angle
  // of -120, so the offset grows by 60.
  return -CGPoint(event.angleDelta()) / kAnglePerNotch * perNotch;
}

bool WindowWheelScrolling::handle(const QWheelEvent& event) {
  return scroll(event.position(), offsetDelta(event), event.phase());
}

bool WindowWheelScrolling::scroll(const CGPoint& location, const CGPoint& delta, Qt::ScrollPhase phase) {
  if (phase == Qt::ScrollEnd) {
    endGesture();
    return false;
  }
  // A live target is kept even when it has no room left, since room is checked only in targetAt().
  // If the view has been destroyed, the lock fails and a new one is looked up.
  auto target = target_.lock();
  if (!target) target = targetAt(location, delta);
  if (!target) return false;
  target_ = target;
  if (auto* scroll = dynamic_cast<UIScrollView*>(target.get())) scroll->scrollByWheel(delta);
  else if (auto* web = dynamic_cast<UIWebView*>(target.get())) web->scrollView().scrollBy(delta);
  waitForPause();
  return true;
}

void WindowWheelScrolling::endGesture() {
  pause_.reset();
  auto target = target_.lock();
  // Cleared before endWheelScrolling(), so a call back into this object from there finds no
  // gesture open.
  target_.reset();
  if (auto* scroll = dynamic_cast<UIScrollView*>(target.get())) scroll->endWheelScrolling();
}

std::shared_ptr<UIView> WindowWheelScrolling::targetAt(const CGPoint& location, const CGPoint& delta) {
  auto window = UIWindow::keyWindow();
  if (!window) return nullptr;
  // Walks outwards from the view hit, so an inner list already at its end gives way to a scroll
  // view around it.
  for (UIView* view = window->hitTest(window->convertPointFromView(location, nullptr), nullptr); view;
       view = view->superview()) {
    if (takesWheel(*view, delta)) return sharedSelf(view);
  }
  return nullptr;
}

// Each event replaces the timer: events at 0 and 0.1 s end the gesture at 0.25 s.
void WindowWheelScrolling::waitForPause() {
  // Held, so it ends with this object.
  pause_ = RunLoop::main().schedule(kGesturePause, TimerModes::Common, [this] { endGesture(); });
}
