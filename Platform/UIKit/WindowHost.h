#pragma once
// Shows the screen. With a display it is a desktop window of the screen's size in points: the mouse becomes one
// finger (press, drag, release go through UIWindow::sendEvent), typed text goes to the first responder, and the
// window repaints at most 60 times a second when something visible changed. Without a display (offscreen) it
// renders frames on demand.

#include "Foundation/RunLoop.h"
#include "UIGeometry.h"

#include <QImage>
#include <QRasterWindow>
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
  // The current screen at the screen's scale, rendered now.
  QImage renderFrame() const;
  quint64 framesPainted() const { return framesPainted_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void tick();
  void sendTouch(const CGPoint& point, int phase);

  std::shared_ptr<UITouch> touch_;
  quint64 paintedGeneration_ = 0;
  quint64 framesPainted_ = 0;
  Subscription tickTask_;
};
