#pragma once
// Launches the application delegate the way the program does, against the local DevServer, from a fresh
// sandbox whose Documents folder a case may fill first. Kits, records and hooks start fresh for every case.

#include "Shell/AppDelegate.h"

#include "DevServerFixture.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"

#include <QHash>
#include <QStringList>
#include <memory>

class ShellTestFixture : public DevServerFixture {
public:
  // The app-state record lives for the process; its fields start as a new process has them.
  static void setUpCommonState();

protected:
  void SetUp() override;
  void TearDown() override;

  // A launch of a new delegate; the second and later launches of one case are later launches of the installation.
  std::shared_ptr<AppDelegate> launch(const QVariantMap& launchOptions = {});
  // The end of the process: termination, then a fresh application object and fresh records (files stay).
  void terminateProcess();
  // The end of the process by a kill: nothing of the program runs any more, neither its termination nor what was
  // still due on its run loop; then the same fresh start.
  void killProcess();

  // Counts of the app-wide notifications posted since the last reset, by name.
  int posted(const QString& name) const { return posted_.value(name); }
  void resetPosted() { posted_.clear(); }
  // Runs the clock until `count` notifications of that name arrived (or 10 s of run-loop time passed).
  bool waitForPosted(const QString& name, int count = 1);

  static QString documents(const QString& fileName);
  // Local archives as a logged-out earlier run leaves them: a record that collected articles 7 and 9.
  static void writeLocalArchives(bool record = true, bool node = true);

  std::shared_ptr<AppDelegate> delegate_;
  std::unique_ptr<SystemLog::Capture> log_;

private:
  void observePosted();
  void endProcess();
  QHash<QString, int> posted_;
  Subscription postedSubscription_;
};
