#pragma once
// What the login screen's landing view hands to its controller: its back button and its two buttons.

#include <QtGlobal>

class VLRegisterAndLoginDelegte {
public:
  virtual ~VLRegisterAndLoginDelegte() = default;
  virtual void popToSuperNavigation(qint64 tag) = 0;
  // Tag 22 "注   册", 23 "登   录".
  virtual void pushToOtherView(qint64 tag) = 0;
};
