#pragma once
// The program's command line. The phone application has none; these options serve the desktop program, the
// demo and the headless picture tour:
//   --sandbox DIR      the sandbox root (default: the setting "sandboxRoot", a per-user data folder)
//   --server-root URL  the content server's root (default: the setting "serverRoot")
//   --demo             serve the sample content from an in-process local server and use it as server root
//   --shots DIR        headless: launch, save a picture of each screen of a short tour into DIR, end
//   --first-frame      headless: launch, render the first frame, report the screen shown and end (timing)
//   --sign-in PHONE    headless: log PHONE in through the login screen (its password is the first line of the
//                      standard input), wait for the kits it connects, end; later launches start logged in

#include <QString>
#include <QStringList>

class LaunchOptions {
public:
  // `arguments` as the program received them, the program name first.
  static LaunchOptions parse(const QStringList& arguments);
  static QString usage();

  bool isValid() const { return error_.isEmpty(); }
  QString error() const { return error_; }
  bool helpRequested() const { return help_; }

  // Empty: the default.
  QString sandboxRoot() const { return sandboxRoot_; }
  QString serverRoot() const { return serverRoot_; }
  bool demo() const { return demo_; }
  // Empty: no tour.
  QString shotsDirectory() const { return shotsDirectory_; }
  bool firstFrameOnly() const { return firstFrame_; }
  // Empty: no sign-in.
  QString signInPhone() const { return signInPhone_; }
  bool headless() const { return !shotsDirectory_.isEmpty() || firstFrame_ || !signInPhone_.isEmpty(); }

private:
  QString error_;
  bool help_ = false;
  QString sandboxRoot_;
  QString serverRoot_;
  bool demo_ = false;
  QString shotsDirectory_;
  bool firstFrame_ = false;
  QString signInPhone_;
};
