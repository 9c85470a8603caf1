#pragma once
// Asks an X11 window manager to raise and focus a window as the desktop's task bar does, for a click of the user
// that reached the program elsewhere (its notification). Window managers refuse a program's own request when the
// user has worked in another window since (focus-stealing prevention) but follow a task bar's, and the window stays
// mapped throughout, so nothing flashes. The calls go to the X connection Qt opened, through the libxcb Qt's X11
// platform has loaded: nothing is linked or loaded for it.

class QWindow;

class X11WindowActivation {
public:
  X11WindowActivation() = delete;

  // False when the window is not shown through X11 (another platform, offscreen) and nothing was asked.
  static bool activate(const QWindow& window);
};
