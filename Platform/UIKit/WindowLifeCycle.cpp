/*
 * Turns the window's state and focus signals into life-cycle calls on the shared application:
 * either signal reads both values afresh, and follow() picks the call from them and the
 * application's present state.
 */
#include "WindowLifeCycle.h"

#include "UIApplication.h"

#include <QWindow>

WindowLifeCycle::WindowLifeCycle(QWindow& window) : window_(window) {
  auto changed = [this] { follow(window_.windowStates().testFlag(Qt::WindowMinimized), window_.isActive()); };
  connect(&window_, &QWindow::windowStateChanged, this, changed);
  connect(&window_, &QWindow::activeChanged, this, changed);
}

void WindowLifeCycle::follow(bool minimised, bool focused) {
  auto& application = UIApplication::sharedApplication();
  // Tested before the focus, so a minimised window that still reports itself active goes to the
  // background.
  if (minimised) {
    application.enterBackground();
    return;
  }
  if (application.applicationState() == UIApplicationState::Background) {
    // Restored: the foreground comes first; without the focus the application stays inactive.
    application.enterForeground();
    if (!focused) application.resignActive();
    return;
  }
  if (focused) application.becomeActive();
  else application.resignActive();
}
