#pragma once
// A registration through the program's own registration form, as a new student makes one: the number and the SMS
// code (the sample server's code is the number's last four digits), the password and the school, then the first
// profile. The form must be on display, opened from the first-use guide or from the login form. What the
// registration keeps (the session, the token) is then the program's own.

#include <QString>

class ScreenRegistration {
public:
  ScreenRegistration() = delete;

  // A number that no account of the server has yet.
  static QString unusedPhone();
  // Up to the first profile: true once the new student is logged in with the server's token kept.
  static bool registerNumber(const QString& phone);
  // The first profile's nickname and sex, sent with its button: true once the server has taken it.
  static bool sendFirstProfile(const QString& nickname);
};
