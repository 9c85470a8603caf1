#pragma once
// What the new-password form hands to its controller; the form neither checks nor compares the texts.

#include <QString>

class VLSetNewPasswordDelegte {
public:
  virtual ~VLSetNewPasswordDelegte() = default;
  virtual void popToSuperNavigation(qint64 tag) = 0;
  virtual void endEdit() = 0;
  virtual void setPasswordSuccess(const QString& newPassword, const QString& withConfirmPassWord) = 0;
};
