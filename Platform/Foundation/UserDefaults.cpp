/*
 * Keeps the settings as one map in memory, loaded on first access and written out whole after a
 * change. The mutex guards the map and its two flags; the typed getters take a copy through
 * objectForKey and convert it after the lock is released. A failed write keeps the change in
 * memory and marks it dirty, so that a later save or synchronize can put it on disk.
 */
#include "Foundation/UserDefaults.h"

#include "Foundation/Bundle.h"
#include "Foundation/PropertyList.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"
#include "Foundation/NumberText.h"

#include <QDir>

UserDefaults& UserDefaults::standardUserDefaults() {
  static UserDefaults defaults;
  return defaults;
}

void UserDefaults::resetStandardUserDefaults(TestResetKey) {
  auto& defaults = standardUserDefaults();
  QMutexLocker lock(&defaults.mutex_);
  // Only memory is cleared; a change that never reached the disk is lost here.
  defaults.values_.clear();
  defaults.loaded_ = false;
  defaults.dirty_ = false;
}

QString UserDefaults::filePath() const {
  return QDir(Sandbox::preferencesDirectory()).filePath(Bundle::mainBundle().bundleIdentifier() + u".plist");
}

// The caller holds mutex_. A file that yields no dictionary counts as empty settings, and loaded_
// keeps it from being read again.
void UserDefaults::loadIfNeeded() {
  if (loaded_) return;
  values_ = PropertyList::dictionaryWithContentsOfFile(filePath()).value_or(QVariantMap());
  loaded_ = true;
  dirty_ = false;
}

// The caller holds mutex_. The whole map is written, so one success also stores what earlier
// failed writes left behind.
bool UserDefaults::save() {
  if (PropertyList::writeToFile(QVariant(values_), filePath())) {
    dirty_ = false;
    return true;
  }
  dirty_ = true;
  NSLog(QStringLiteral("UserDefaults: could not write the preferences file"));
  return false;
}

QVariant UserDefaults::objectForKey(const QString& key) {
  QMutexLocker lock(&mutex_);
  loadIfNeeded();
  return values_.value(key);
}

QString UserDefaults::stringForKey(const QString& key) {
  const QVariant value = objectForKey(key);
  switch (value.typeId()) {
    case QMetaType::QString: return value.toString();
    // QVariant's own text for a boolean would be "true" or "false".
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: return value.toString();
    default: return {};
  }
}

bool UserDefaults::boolForKey(const QString& key) {
  const QVariant value = objectForKey(key);
  if (value.typeId() == QMetaType::QString) {
    const QString s = value.toString().trimmed().toLower();
    // toLongLong gives 0 for text that is no whole number, so "12" is true and "abc" is false.
    return s == u"yes" || s == u"true" || s.toLongLong() != 0;
  }
  switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Double: return value.toDouble() != 0.0;
    default: return false;
  }
}

qint64 UserDefaults::integerForKey(const QString& key) {
  const QVariant value = objectForKey(key);
  if (value.typeId() == QMetaType::Double) return NumberText::truncated<qint64>(value.toDouble());
  // Read as a double first, since toLongLong would give 0 for text with a fraction, such as
  // "12.7".
  if (value.typeId() == QMetaType::QString) return NumberText::truncated<qint64>(value.toString().trimmed().toDouble());
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1 : 0;
  return value.toLongLong();
}

double UserDefaults::doubleForKey(const QString& key) {
  const QVariant value = objectForKey(key);
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? 1.0 : 0.0;
  return value.toDouble();
}

QVariantList UserDefaults::arrayForKey(const QString& key) {
  const QVariant value = objectForKey(key);
  // A value of another type reads as an empty list, just like an absent key.
  return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) {
  const QVariant value = objectForKey(key);
  return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantMap UserDefaults::dictionaryRepresentation() {
  QMutexLocker lock(&mutex_);
  loadIfNeeded();
  return values_;
}

void UserDefaults::setObject(const QVariant& value, const QString& key) {
  if (!value.isValid() || value.isNull()) {
    // Called before this method takes the lock; removal locks for itself.
    removeObjectForKey(key);
    return;
  }
  // Stored as it will read back after a relaunch, so this launch sees the same types as the next.
  const QVariant stored = PropertyList::propertyListWithData(
      PropertyList::dataWithPropertyList(value, PropertyListFormat::Binary).value_or(QByteArray()));
  if (!stored.isValid()) {
    NSLog(QStringLiteral("UserDefaults: refused a value that is not a property list for key %1").arg(key));
    // The value stored earlier under this key stays.
    return;
  }
  QMutexLocker lock(&mutex_);
  // Must come before the insert: save rewrites the whole file, so an unloaded map would wipe the
  // other keys, and a later load would replace the new value.
  loadIfNeeded();
  values_.insert(key, stored);
  save();
}

void UserDefaults::setBool(bool value, const QString& key) { setObject(value, key); }
void UserDefaults::setInteger(qint64 value, const QString& key) { setObject(value, key); }
void UserDefaults::setDouble(double value, const QString& key) { setObject(value, key); }

void UserDefaults::removeObjectForKey(const QString& key) {
  QMutexLocker lock(&mutex_);
  loadIfNeeded();
  // Removing an absent key changes nothing and costs no write.
  if (values_.remove(key) > 0) save();
}

bool UserDefaults::synchronize() {
  QMutexLocker lock(&mutex_);
  loadIfNeeded();
  // Changes are written as they are made, so there is work here only after a failed write.
  return dirty_ ? save() : true;
}
