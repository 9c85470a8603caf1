#pragma once
// What the login form hands to its controller: every action of the form; the form itself checks nothing.

#include <QString>

class VLLoginDelegte {
public:
  virtual ~VLLoginDelegte() = default;
  virtual void popToSuperNavigation(qint64 tag) = 0;
  // `y`: how far the form's content reaches that must stay above the keyboard.
  virtual void startEdit(double y) = 0;
  virtual void endEdit() = 0;
  virtual void loginJugde(const QString& phone, const QString& withPassWord) = 0;
  virtual void haveNoCounter() = 0;
  virtual void forgetPassword() = 0;
  virtual void QQLogin() = 0;
  virtual void wechatLogin() = 0;
  virtual void weiboLogin() = 0;
  virtual void privacyPolicy() = 0;
};
