#pragma once
// Told about an alert view's buttons and its coming and going. Optional methods.

#include <QtGlobal>

class UIAlertView;

class UIAlertViewDelegate {
public:
  virtual ~UIAlertViewDelegate() = default;
  virtual void clickedButtonAtIndex(UIAlertView& alertView, qint64 buttonIndex) {}
  virtual void alertViewCancel(UIAlertView& alertView) {}
  virtual void willPresentAlertView(UIAlertView& alertView) {}
  virtual void didPresentAlertView(UIAlertView& alertView) {}
  virtual void willDismissWithButtonIndex(UIAlertView& alertView, qint64 buttonIndex) {}
  virtual void didDismissWithButtonIndex(UIAlertView& alertView, qint64 buttonIndex) {}
};
