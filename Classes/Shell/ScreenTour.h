#pragma once
// The headless picture tour of the program: after launch it waits for the first answers, saves the launch
// screen, then each of the four tabs of the root screen, and ends the application the way the phone ends it
// (resign active, background, terminate), so that the session archives are written. On the very first launch
// the first-use guide is the launch screen; the tour then enters the root screen as the guide's button does.

#include <QString>
#include <QStringList>
#include <memory>

class rootViewController;

class ScreenTour {
public:
  // Seconds to wait for outstanding requests before a picture, and for animations to end.
  static constexpr double kAnswerLimit = 20.0;
  static constexpr double kSettleTime = 0.6;

  explicit ScreenTour(const QString& directory);

  // The application is launched. True when every picture was saved and the application ended.
  bool run();
  QStringList files() const { return files_; }
  QString error() const { return error_; }

  // The class name of the screen on top of the key window, "" when there is none.
  static QString topScreenName();
  // The root tab screen when the window shows it (directly or presented over the guide).
  static std::shared_ptr<rootViewController> rootScreen();
  // Resign active, enter the background, terminate.
  static void endApplication();

private:
  static void settle();
  bool enterRootScreen();
  bool save(const QString& name);

  QString directory_;
  QStringList files_;
  QString error_;
};
