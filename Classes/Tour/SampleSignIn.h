#pragma once
// Demo and benchmark tooling: signs an account in through the login screen, as a user does, waits until the
// messaging kit has connected and the answers it started are in, then ends the application as the phone does.
// The sandbox then holds what a real login leaves (login file, session archives, the chat's stores), so a later
// launch starts logged in with its kits set up. On a first launch it pages through the first-use guide and takes
// the guide's login button, as a new user does; otherwise it opens the login screen the way a stale session does.
//
//   SampleSignIn signIn(QStringLiteral("13800138000"), password);
//   if (!signIn.run()) report(signIn.error());

#include <QString>

class VLUserGuideViewController;

class SampleSignIn {
public:
  // Seconds the login, the messaging connection and the answers they start may take each.
  static constexpr double kAnswerLimit = 15.0;
  // A person answering the keyring's prompt.
  static constexpr double kPromptLimit = 600.0;

  SampleSignIn(QString phone, QString password) : phone_(std::move(phone)), password_(std::move(password)) {}

  // True once the account is logged in and the application has ended.
  bool run();
  QString error() const { return error_; }

private:
  bool fail(const QString& reason);
  bool openLoginForm();
  // Turns the guide's pages with a tap in their lower middle and taps its login button.
  void passTheGuide(const VLUserGuideViewController& guide);
  bool submitLogin();
  void waitForKits();

  QString phone_;
  QString password_;
  QString error_;
};
