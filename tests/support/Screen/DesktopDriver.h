#pragma once
// Drives the window host as the desktop does, on the offscreen platform: input-method events go to the window's
// focus object (as Qt sends an input method's preedit and commit), key presses and wheel events to the window.
// The run loop runs what falls due after each event.
//
// It stands in for the input method too: `compose` adds letters to the composition it holds and shows it all as
// the preedit, as a pinyin method does with each key, until a commit or the window's reset ends it. When reset, it
// commits what it composed, as fcitx5 does; the window must not take that text. Like fcitx5's Qt frontend it speaks
// to the focused window only: a reset while the window lacks the focus reaches nobody and keeps the composition,
// which it commits to the window as the focus leaves it.
//
// `switchToAnotherWindow` and `switchBack` move the focus as the desktop does when the person activates another
// program's window and then minimises it: the window is shown and made active first, and follows the application's
// life cycle as the program's window does on a display.

#include "UIKit/UIGeometry.h"
#include "UIKit/WindowHost.h"
#include "UIKit/WindowLifeCycle.h"

#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <QWindow>
#include <memory>
#include <optional>

class DesktopDriver {
public:
  DesktopDriver();
  ~DesktopDriver();
  DesktopDriver(const DesktopDriver&) = delete;
  DesktopDriver& operator=(const DesktopDriver&) = delete;

  WindowHost& host() { return host_; }

  // A composition in progress; `cursor` is the input method's caret in it (at its end when not given).
  void preedit(const QString& text, std::optional<int> cursor = std::nullopt);
  // The chosen text, ending the composition.
  void commit(const QString& text);
  // Letters typed into the composition the input method holds.
  void compose(const QString& letters);
  // How often the window told the input method to drop its composition.
  int resets() const { return resets_; }
  QVariant query(Qt::InputMethodQuery query);

  // True when the window took the key.
  bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {});
  // A mouse wheel turned by `notches` (positive y turns it away from the user) at a point of the screen.
  void wheel(const CGPoint& at, const QPointF& notches);
  // Two fingers on a touchpad moving the content by `pixels`, in one phase of their gesture.
  void swipe(const CGPoint& at, const QPoint& pixels, Qt::ScrollPhase phase);

  // Another program's window takes the focus; false when the window did not lose it.
  bool switchToAnotherWindow();
  // That window is minimised and this one has the focus again; false when it did not get it.
  bool switchBack();

private:
  void sendInputMethodEvent(const QString& preedit, const QString& commit, std::optional<int> cursor);
  void sendWheel(const CGPoint& at, const QPoint& pixels, const QPoint& angle, Qt::ScrollPhase phase);

  void reset();
  void focusMoved(QObject* focusObject);
  bool showActive();
  void sendCommit(const QString& text);

  WindowHost host_;
  QString composing_;
  int resets_ = 0;
  bool hostFocused_ = false;
  std::unique_ptr<WindowLifeCycle> lifeCycle_;
  std::unique_ptr<QWindow> otherWindow_;
  QMetaObject::Connection focusWatch_;
};
