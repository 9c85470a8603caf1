#pragma once
// Drives the application's life cycle from the desktop window, as the phone's system does from the home button
// and the app switcher: minimised → background, restored → foreground, focus lost → inactive, regained → active.

#include <QObject>

class QWindow;

class WindowLifeCycle : public QObject {
public:
  explicit WindowLifeCycle(QWindow& window);

  // The application's state for a window that is (or is not) minimised and has (or lacks) the focus.
  static void follow(bool minimised, bool focused);

private:
  QWindow& window_;
};
