/*
 * Answers each lookup from the first source that has the key, with every read and change of the
 * shared state made under one mutex. Overrides and the parsed file sit in a single process-wide
 * store. The file is parsed once, on the first lookup that neither an override nor the environment
 * answers, so later edits to it go unseen until reset.
 */
#include "Foundation/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSettings>
#include <optional>

namespace {

struct Store {
  QMutex mutex;
  QHash<QString, QVariant> overrides;
  // No value means not read yet; an empty hash means read, with nothing found.
  std::optional<QHash<QString, QVariant>> file;  // loaded on first use
};

Store& store() {
  static Store s;
  return s;
}

QHash<QString, QVariant> readFile(const QString& path) {
  QHash<QString, QVariant> values;
  if (path.isEmpty() || !QFileInfo::exists(path)) return values;
  QSettings ini(path, QSettings::IniFormat);
  for (const QString& key : ini.allKeys()) values.insert(key, ini.value(key));
  return values;
}

}  // namespace

QString Settings::environmentName(const QString& key) {
  QString name = QStringLiteral("VORLA_");
  for (int i = 0; i < key.size(); ++i) {
    const QChar c = key.at(i);
    // An underscore goes in only where a capital follows a lower-case letter, so "baseURL" gives
    // VORLA_BASE_URL, with the run of capitals kept whole.
    if (c.isUpper() && i > 0 && key.at(i - 1).isLower()) name += u'_';
    name += c.isLetterOrNumber() ? c.toUpper() : QChar(u'_');
  }
  return name;
}

QString Settings::configurationFilePath() {
  const QString named = qEnvironmentVariable("VORLA_CONFIG");
  if (!named.isEmpty()) return named;
  // Without an application object there is no program directory to look beside.
  if (!QCoreApplication::instance()) return {};
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vorla.conf"));
}

QVariant Settings::value(const QString& key, const QVariant& builtInDefault) {
  auto& s = store();
  QMutexLocker lock(&s.mutex);
  if (auto it = s.overrides.constFind(key); it != s.overrides.constEnd()) return *it;
  const QByteArray fromEnvironment = qgetenv(environmentName(key).toLatin1().constData());
  // A variable set to empty text counts as unset and falls through to the file.
  if (!fromEnvironment.isEmpty()) return QString::fromUtf8(fromEnvironment);
  // A missing file is stored as an empty hash, so the disk is not probed again on each lookup.
  if (!s.file) s.file = readFile(configurationFilePath());
  if (auto it = s.file->constFind(key); it != s.file->constEnd()) return *it;
  return builtInDefault;
}

QString Settings::stringValue(const QString& key, const QString& builtInDefault) {
  return value(key, builtInDefault).toString();
}

void Settings::setValue(const QString& key, const QVariant& value) {
  auto& s = store();
  QMutexLocker lock(&s.mutex);
  s.overrides.insert(key, value);
}

void Settings::removeValue(const QString& key) {
  auto& s = store();
  QMutexLocker lock(&s.mutex);
  s.overrides.remove(key);
}

void Settings::reset(TestResetKey) {
  auto& s = store();
  QMutexLocker lock(&s.mutex);
  s.overrides.clear();
  s.file.reset();
}
