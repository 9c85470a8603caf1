#pragma once
// What the registration form hands to its controller: the back button at step one, the keyboard lift, the
// code request and the texts of both steps. The form checks only step one's texts; everything else is the
// controller's.

#include <QString>

class VLRegisterDelegte {
public:
  virtual ~VLRegisterDelegte() = default;
  virtual void popToSuperNavigation(qint64 tag) = 0;
  // `y`: the main button's top, which must stay above the keyboard.
  virtual void startEdit(double y) = 0;
  virtual void startEditUserNameTextField() = 0;
  virtual void startEditUserPasswordTextField() = 0;
  virtual void endEdit() = 0;
  virtual void getIdentifyCode(const QString& phone) = 0;
  virtual void registernextStep(const QString& phone, const QString& withIdentifyCode) = 0;
  virtual void registerJudge(const QString& phone, const QString& withPassWord, const QString& withSchoolName,
                             const QString& withInvationCode) = 0;
  // The login link.
  virtual void pushToOtherView(qint64 tag) = 0;
};
