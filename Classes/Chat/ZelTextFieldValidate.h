#pragma once
// Checks of a sign-up form's fields. The mobile and password checks tell the user why they refuse with an alert
// ("确定"); the e-mail check refuses silently.

#include <QString>

class ZelTextFieldValidate {
public:
  ZelTextFieldValidate() = delete;

  // Eleven digits starting 13x, 15x (but not 154) or 18x.
  static bool validateMobile(const QString& mobile);
  static bool validateEmail(const QString& email);
  static bool validatePassword(const QString& password);
};
