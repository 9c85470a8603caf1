#pragma once
// A phone login through the program's own login screen, as its user makes one: the screen presented over a host,
// the form filled in and its login button tapped. What the login keeps (the session, the token in the keychain)
// is then the program's own.

#include <QString>

class UIViewController;

class ScreenLogin {
public:
  ScreenLogin() = delete;

  // True once the session is logged in and the server's token is kept.
  static bool logIn(UIViewController& host, const QString& phone, const QString& password);
};
