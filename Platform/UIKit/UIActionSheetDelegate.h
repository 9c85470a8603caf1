#pragma once
// Told about an action sheet's buttons and its coming and going. Optional methods.

#include <QtGlobal>

class UIActionSheet;

class UIActionSheetDelegate {
public:
  virtual ~UIActionSheetDelegate() = default;
  virtual void clickedButtonAtIndex(UIActionSheet& actionSheet, qint64 buttonIndex) {}
  virtual void actionSheetCancel(UIActionSheet& actionSheet) {}
  virtual void willPresentActionSheet(UIActionSheet& actionSheet) {}
  virtual void didPresentActionSheet(UIActionSheet& actionSheet) {}
  virtual void willDismissWithButtonIndex(UIActionSheet& actionSheet, qint64 buttonIndex) {}
  virtual void didDismissWithButtonIndex(UIActionSheet& actionSheet, qint64 buttonIndex) {}
};
