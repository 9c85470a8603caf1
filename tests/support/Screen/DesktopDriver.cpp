/*
 * Plays the input method's side of a window host: text goes in as Qt events sent synchronously,
 * and the window's request to drop a composition comes back through a handler. composing_ holds
 * the open composition; a commit, a reset that reaches the input method, or the window losing
 * focus empties it. Until showActive() has created the life cycle, the host's active state is not
 * consulted and every reset is answered. The focus switches run the run loop until the change
 * arrives or the wait runs out.
 */
#include "DesktopDriver.h"

#include "WindowInputMethodTestAPI.h"

#include "Foundation/RunLoop.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <utility>

namespace {
constexpr int kAnglePerNotch = 120;
// Run-loop seconds a focus change of the offscreen platform may take to arrive.
constexpr double kFocusWait = 5.0;
}  // namespace

DesktopDriver::DesktopDriver() {
  // The cast relies on the host's focus object being its WindowInputMethod. Both callbacks capture
  // this, so the driver can be neither copied nor moved.
  WindowInputMethodTestAPI::setResetHandler(*static_cast<WindowInputMethod*>(host_.focusObject()),
                                            [this] { reset(); });
  focusWatch_ = QObject::connect(qGuiApp, &QGuiApplication::focusObjectChanged,
                                 [this](QObject* focusObject) { focusMoved(focusObject); });
  host_.start();
}

// The connection has no receiver object that would end it, and the application object can outlive
// the driver, so it must be cut by hand.
DesktopDriver::~DesktopDriver() { QObject::disconnect(focusWatch_); }

void DesktopDriver::preedit(const QString& text, std::optional<int> cursor) {
  composing_ = text;
  // The default caret is the text's length in UTF-16 units: for "nih" it is 3, behind the last
  // letter.
  sendInputMethodEvent(text, {}, cursor ? cursor : std::optional<int>(int(text.size())));
}

void DesktopDriver::commit(const QString& text) {
  // Cleared before the event goes out, so a reset made while the window handles the commit finds
  // nothing to send.
  composing_.clear();
  sendInputMethodEvent({}, text, std::nullopt);
}

void DesktopDriver::compose(const QString& letters) { preedit(composing_ + letters); }

void DesktopDriver::reset() {
  ++resets_;
  // fcitx5's frontend resets the composition of the focused window: with none focused it reaches nobody.
  if (lifeCycle_ && !host_.isActive()) return;
  // Sent at once, within the window's call, as Qt's input context plugin sends it.
  sendCommit(std::exchange(composing_, {}));
}

void DesktopDriver::focusMoved(QObject* focusObject) {
  // Compares with the previous state, so this must come before hostFocused_ is overwritten. Moves
  // between two other focus objects therefore commit nothing.
  const bool left = hostFocused_ && focusObject != host_.focusObject();
  hostFocused_ = focusObject == host_.focusObject();
  if (left) sendCommit(std::exchange(composing_, {}));
}

void DesktopDriver::sendCommit(const QString& text) {
  if (text.isEmpty()) return;
  QInputMethodEvent event;
  event.setCommitString(text);
  QCoreApplication::sendEvent(host_.focusObject(), &event);
}

bool DesktopDriver::showActive() {
  if (!lifeCycle_) {
    lifeCycle_ = std::make_unique<WindowLifeCycle>(host_);
    host_.show();
  }
  host_.requestActivate();
  return RunLoop::main().runUntil([this] { return host_.isActive(); }, kFocusWait);
}

bool DesktopDriver::switchToAnotherWindow() {
  // The window must hold the focus first, or there would be no loss of it to observe.
  if (!showActive()) return false;
  if (!otherWindow_) {
    otherWindow_ = std::make_unique<QWindow>();
    otherWindow_->resize(200, 100);
  }
  otherWindow_->show();
  otherWindow_->requestActivate();
  // Waits for both halves of the change, since one window may become active before the other has
  // been told.
  return RunLoop::main().runUntil([this] { return otherWindow_->isActive() && !host_.isActive(); }, kFocusWait);
}

bool DesktopDriver::switchBack() {
  if (otherWindow_) otherWindow_->showMinimized();
  return showActive();
}

void DesktopDriver::sendInputMethodEvent(const QString& preedit, const QString& commit, std::optional<int> cursor) {
  QList<QInputMethodEvent::Attribute> attributes;
  // Qt takes the attribute's length as the cursor's visibility, so 1 shows it. Without a cursor
  // value no attribute is sent.
  if (cursor) attributes.append({QInputMethodEvent::Cursor, *cursor, 1, QVariant()});
  QInputMethodEvent event(preedit, attributes);
  if (!commit.isEmpty()) event.setCommitString(commit);
  QCoreApplication::sendEvent(host_.focusObject(), &event);
  RunLoop::main().runFor(0);
}

QVariant DesktopDriver::query(Qt::InputMethodQuery query) {
  QInputMethodQueryEvent event(query);
  QCoreApplication::sendEvent(host_.focusObject(), &event);
  return event.value(query);
}

bool DesktopDriver::key(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
  QCoreApplication::sendEvent(&host_, &event);
  RunLoop::main().runFor(0);
  // A Qt key event starts out accepted, so this is false only when a handler ignored it.
  return event.isAccepted();
}

void DesktopDriver::wheel(const CGPoint& at, const QPointF& notches) {
  // Qt counts wheel angles in eighths of a degree: one notch of 15 degrees gives 120, half a notch
  // gives 60.
  sendWheel(at, {}, (notches * kAnglePerNotch).toPoint(), Qt::NoScrollPhase);
}

void DesktopDriver::swipe(const CGPoint& at, const QPoint& pixels, Qt::ScrollPhase phase) {
  sendWheel(at, pixels, pixels, phase);
}

void DesktopDriver::sendWheel(const CGPoint& at, const QPoint& pixels, const QPoint& angle, Qt::ScrollPhase phase) {
  QWheelEvent event(at, at, pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false);
  QCoreApplication::sendEvent(&host_, &event);
  RunLoop::main().runFor(0);
}
