#pragma once
// Shows the screen. With a display it is a desktop window of the screen's size in points: the mouse becomes one
// finger (press, drag, release go through UIWindow::sendEvent), the wheel and touchpad scroll what is under the
// pointer (WindowWheelScrolling), keys go to the first responder (WindowKeyCommands) and the desktop's input
// method composes into it (WindowInputMethod, the window's focus object). The window repaints at most 60 times a
// second when something visible in a window changed, and a screen that stands still wakes it not at all (nor do
// the screens out of the window: other tabs, screens under a pushed one). Its size is in
// device-independent pixels, so it follows the desktop's scale (the screen's device pixel ratio, QT_SCALE_FACTOR)
// and paints at the device's pixels. Without a display (offscreen) it renders frames on demand. With a display it
// also drives the application's life cycle (WindowLifeCycle) and shows presented local notifications on the
// desktop (DesktopNotifications).

#include "DesktopNotifications.h"
#include "Foundation/RunLoop.h"
#include "UIGeometry.h"
#include "WindowInputMethod.h"
#include "WindowLifeCycle.h"
#include "WindowWheelScrolling.h"

#include <QImage>
#include <QRasterWindow>
#include <functional>
#include <memory>

class UITouch;

class WindowHost : public QRasterWindow {
public:
  WindowHost();
  ~WindowHost() override;

  // True when the platform can show a window (not "offscreen" or "minimal").
  static bool hasDisplay();
  // Shows the window (with a display) and starts the repaint ticks.
  void start();
  // Runs `work` once the first frame is on the display: after the first paint of a window that a display shows or
  // WindowFirstFrame's short bound, whichever comes first (a window started minimised is not painted), or on the
  // loop's first turn where none was started by then (headless). For the launch's work that waits for secrets:
  // the person sees the screen first.
  static void afterFirstFrame(std::function<void()> work);
  // Runs `work` once a frame painted after this call is before the person: after the next paint of the window a
  // display shows while it is the active window and `settled` (when given) answers true, or WindowNextFrame's
  // bound (a window minimised or behind others), or on the loop's next turn where none is shown. For work that
  // blocks the main thread on a screen just changed, such as the web engine's start: the person sees the new
  // screen first.
  static void afterNextFrame(std::function<void()> work, std::function<bool()> settled = {});
  // The current screen at the screen's scale, rendered now.
  QImage renderFrame() const;
  quint64 framesPainted() const { return framesPainted_; }

  // QWindow:
  QObject* focusObject() const override { return inputMethod_.get(); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void tick();
  void awaitChange();
  void sendTouch(const CGPoint& point, int phase);

  std::unique_ptr<WindowInputMethod> inputMethod_ = std::make_unique<WindowInputMethod>(*this);
  WindowWheelScrolling wheel_;
  std::shared_ptr<UITouch> touch_;
  quint64 paintedGeneration_ = 0;
  quint64 framesPainted_ = 0;
  Subscription tickTask_;
  Subscription displayChange_;
  std::unique_ptr<WindowLifeCycle> lifeCycle_;
  std::unique_ptr<DesktopNotifications> notifications_;
};
