#pragma once
// Finds the alert, action sheet or alert controller on top of the key window and presses its buttons through the
// window's real touch path, as a user would. Button indexes are the logical ones the delegate hears (an alert
// view's cancel button 0, an action sheet's cancel button last, an alert controller's actions in order).
//
// It also owns the per-case reset of the controllers' process-wide state: the application object, the keyboard,
// waiting alerts and the bars' appearance proxies.

#include <QString>
#include <QStringList>

class AlertContentView;

class AlertDriver {
public:
  AlertDriver() = delete;

  static bool isShowing();
  static QString title();
  static QString message();
  // In logical index order.
  static QStringList buttonTitles();

  // Taps the button; with `settle` the clock then moves past an alert controller's dismissal so that the
  // action's handler has run. False when no alert shows or no button matches.
  static bool pressButton(const QString& title, bool settle = true);
  static bool pressButtonAtIndex(qint64 index, bool settle = true);

  static void resetControllerState();

private:
  static AlertContentView* visibleContent();
};
