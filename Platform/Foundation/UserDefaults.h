#pragma once
// The user's settings (the phone's NSUserDefaults): a property-list dictionary kept in
// Library/Preferences/<bundle identifier>.plist of the sandbox. Every change is written through at once, so
// nothing depends on the program ending cleanly; a later launch reads what an earlier one stored.

#include "TestResetKey.h"

#include <QMutex>
#include <QString>
#include <QVariant>

class UserDefaults {
public:
  static UserDefaults& standardUserDefaults();
  // Forgets what is in memory; the next access rereads the file (a new launch, or a test's fresh sandbox).
  static void resetStandardUserDefaults(TestResetKey);

  UserDefaults(const UserDefaults&) = delete;
  UserDefaults& operator=(const UserDefaults&) = delete;

  // An invalid QVariant when absent.
  QVariant objectForKey(const QString& key);
  // Strings; numbers give their decimal text; anything else a null string.
  QString stringForKey(const QString& key);
  // Numbers, and strings that spell one ("YES", "12"); 0 / NO when absent.
  bool boolForKey(const QString& key);
  qint64 integerForKey(const QString& key);
  double doubleForKey(const QString& key);
  QVariantList arrayForKey(const QString& key);
  QVariantMap dictionaryForKey(const QString& key);
  QVariantMap dictionaryRepresentation();

  // Only property-list values are kept; an invalid or null value removes the key (the phone's setObject:nil).
  // A value a property list cannot hold is refused and logged.
  void setObject(const QVariant& value, const QString& key);
  void setBool(bool value, const QString& key);
  void setInteger(qint64 value, const QString& key);
  void setDouble(double value, const QString& key);
  void removeObjectForKey(const QString& key);
  // Writes whatever is not on disk yet; false when the file cannot be written.
  bool synchronize();

  QString filePath() const;

private:
  UserDefaults() = default;
  void loadIfNeeded();
  bool save();

  QRecursiveMutex mutex_;
  QVariantMap values_;
  bool loaded_ = false;
  bool dirty_ = false;
};
