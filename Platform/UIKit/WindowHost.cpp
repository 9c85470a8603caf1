/*
 * Paints the screen when it changes and turns desktop input into touches for the key window. A
 * display change schedules a tick one frame interval later; the tick asks for a paint if the
 * display generation has moved on, then waits for the next change. The paint records the
 * generation it drew, which is what the next tick compares against. One touch object lives from
 * mouse press to release, and while it exists the wheel is left alone.
 */
#include "WindowHost.h"

#include "Renderer.h"
#include "UIApplication.h"
#include "UIEvent.h"
#include "UIScreen.h"
#include "UITouch.h"
#include "UIView.h"
#include "UIWindow.h"
#include "WindowFirstFrame.h"
#include "WindowKeyCommands.h"
#include "WindowNextFrame.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <utility>

namespace {
constexpr double kHostFrameInterval = 1.0 / 60;
}  // namespace

WindowHost::WindowHost() {
  const CGSize size = UIScreen::mainScreen().bounds().size();
  resize(int(size.width()), int(size.height()));
  setTitle(QStringLiteral("Vorla"));
}

// Work still held for a first frame is let go, since this window will paint no more. The presenter
// is cleared because its lambda captures this host.
WindowHost::~WindowHost() {
  WindowFirstFrame::shared().painted();
  WindowNextFrame::shared().setWindow(nullptr);
  displayChange_.reset();
  tickTask_.reset();
  UIApplication::sharedApplication().setLocalNotificationPresenter(nullptr);
}

bool WindowHost::hasDisplay() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void WindowHost::start() {
  if (hasDisplay()) {
    // The hold comes before show(), so the paint that releases it cannot come first. A host that
    // has already painted does not hold the work again.
    if (framesPainted_ == 0) WindowFirstFrame::shared().awaitPaint();
    WindowNextFrame::shared().setWindow(this);
    connect(this, &QWindow::activeChanged, this, [this] {
      if (isActive()) WindowNextFrame::shared().activated();
    });
    show();
    lifeCycle_ = std::make_unique<WindowLifeCycle>(*this);
    notifications_ = std::make_unique<DesktopNotifications>(*this);
    UIApplication::sharedApplication().setLocalNotificationPresenter(
        [this](const UILocalNotification& notification) { notifications_->show(notification); });
  }
  // Without a display nothing above has shown the window; the tick still starts the watch for
  // changes.
  tick();
}

QImage WindowHost::renderFrame() const { return Renderer::renderScreen(); }

void WindowHost::tick() {
  tickTask_.reset();
  inputMethod_->followFirstResponder();
  // Frames follow changes: nothing is painted while the screen stands still.
  if (UIView::displayGeneration() != paintedGeneration_ && isExposed()) update();
  awaitChange();
}

// Called at the end of each tick, so changes that follow quickly share one tick: three changes
// within 5 ms lead to one tick, about 16.7 ms after the first.
void WindowHost::awaitChange() {
  // A still screen asks for no tick; the next change brings one, a frame's interval later.
  displayChange_ = UIView::observeNextDisplayChange([this] {
    tickTask_ = RunLoop::main().schedule(kHostFrameInterval, TimerModes::Common, [this] { tick(); });
  });
}

void WindowHost::paintEvent(QPaintEvent*) {
  for (const auto& window : UIWindow::windows()) window->layoutIfNeeded();
  // Read after the layout, so changes the layout itself makes count as drawn by this paint and do
  // not cause another.
  paintedGeneration_ = UIView::displayGeneration();
  QPainter painter(this);
  painter.fillRect(QRect(QPoint(0, 0), size()), Qt::black);
  // Window coordinates are points; the device pixel ratio supplies the scale.
  Renderer::paintScreen(painter);
  ++framesPainted_;
  WindowFirstFrame::shared().painted();
  WindowNextFrame::shared().painted();
}

void WindowHost::afterFirstFrame(std::function<void()> work) { WindowFirstFrame::shared().after(std::move(work)); }

void WindowHost::afterNextFrame(std::function<void()> work, std::function<bool()> settled) {
  WindowNextFrame::shared().after(std::move(work), std::move(settled));
}

// Updates the one touch in place and sends it on, stamped with the run loop's time. Without a key
// window or a touch nothing is sent.
void WindowHost::sendTouch(const CGPoint& point, int phase) {
  auto window = UIWindow::keyWindow();
  if (!window || !touch_) return;
  touch_->setLocationInWindow(window->convertPointFromView(point, nullptr));
  touch_->setPhase(UITouchPhase(phase));
  touch_->setTimestamp(RunLoop::main().now());
  UIEvent event({touch_}, touch_->timestamp());
  window->sendEvent(event);
  // A tap may have changed the edited text (a clear or send button) before the input method's next key.
  inputMethod_->followFirstResponder();
}

void WindowHost::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A finger on the glass ends any wheel gesture first, as a drag cannot share the content with it.
  wheel_.endGesture();
  touch_ = std::make_shared<UITouch>();
  touch_->setLocationInWindow(event->position());
  sendTouch(event->position(), int(UITouchPhase::Began));
}

void WindowHost::mouseMoveEvent(QMouseEvent* event) {
  if (touch_) sendTouch(event->position(), int(UITouchPhase::Moved));
}

void WindowHost::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !touch_) return;
  sendTouch(event->position(), int(UITouchPhase::Ended));
  // Dropped only after Ended is sent, as sendTouch() needs it; from here moves are ignored and the
  // wheel works again.
  touch_.reset();
}

void WindowHost::keyPressEvent(QKeyEvent* event) {
  if (!WindowKeyCommands::handle(*event)) event->ignore();
  inputMethod_->followFirstResponder();
}

void WindowHost::wheelEvent(QWheelEvent* event) {
  // The touch is tested first, so the wheel handler never sees an event during a drag.
  if (!touch_ && wheel_.handle(*event)) return;
  event->ignore();
}

void WindowHost::focusInEvent(QFocusEvent*) { inputMethod_->windowFocusChanged(true); }

// Losing the focus clears a composition still open in the edited input, and input method events
// are ignored until the focus returns.
void WindowHost::focusOutEvent(QFocusEvent*) { inputMethod_->windowFocusChanged(false); }
