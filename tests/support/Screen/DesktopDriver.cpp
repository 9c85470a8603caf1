#include "DesktopDriver.h"

#include "WindowInputMethodTestAPI.h"

#include "Foundation/RunLoop.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <utility>

namespace {
constexpr int kAnglePerNotch = 120;
}

DesktopDriver::DesktopDriver() {
  WindowInputMethodTestAPI::setResetHandler(*static_cast<WindowInputMethod*>(host_.focusObject()),
                                            [this] { reset(); });
  host_.start();
}

void DesktopDriver::preedit(const QString& text, std::optional<int> cursor) {
  composing_ = text;
  sendInputMethodEvent(text, {}, cursor ? cursor : std::optional<int>(int(text.size())));
}

void DesktopDriver::commit(const QString& text) {
  composing_.clear();
  sendInputMethodEvent({}, text, std::nullopt);
}

void DesktopDriver::compose(const QString& letters) { preedit(composing_ + letters); }

void DesktopDriver::reset() {
  ++resets_;
  // Sent at once, within the window's call, as Qt's input context plugin sends it.
  QInputMethodEvent event;
  event.setCommitString(std::exchange(composing_, {}));
  if (!event.commitString().isEmpty()) QCoreApplication::sendEvent(host_.focusObject(), &event);
}

void DesktopDriver::sendInputMethodEvent(const QString& preedit, const QString& commit, std::optional<int> cursor) {
  QList<QInputMethodEvent::Attribute> attributes;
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
  return event.isAccepted();
}

void DesktopDriver::wheel(const CGPoint& at, const QPointF& notches) {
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
