/*
 * Finds or makes random values that are kept as hexadecimal text, one file per name. value() looks
 * first in the file, then among the values that could not be written, and only then draws new
 * bytes and tries to store them. The three public methods share one process-wide record and hold
 * its mutex while they work.
 */
#include "InstallationId.h"

#include "Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <algorithm>
#include <mutex>

namespace {

struct MadeValues {
  // Held through the whole of value(), file access included, so two threads asking first for the
  // same name cannot make two different values.
  std::mutex mutex;
  QHash<QString, QByteArray> unwritten;  // by file path: values a full or read-only disk could not keep
  QSet<QString> madeThisRun;             // file paths
};

MadeValues& madeValues() {
  static MadeValues values;
  return values;
}

QString pathOf(const QString& name) {
  return Sandbox::libraryDirectory() + QStringLiteral("/Installation/") + name;
}

bool isHex(const QByteArray& text) {
  return std::all_of(text.cbegin(), text.cend(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

// The stored value when the file holds `size` bytes in hexadecimal, and nothing else.
QByteArray storedValue(const QString& path, int size) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  // Two bytes beyond the digits leave room for a line end: for size 16 up to 34 bytes are read,
  // and a file with more digits fails the length test.
  const QByteArray text = file.read(qint64(size) * 2 + 2).trimmed();
  // fromHex skips characters that are not hexadecimal, so they must be refused before it.
  if (text.size() != qsizetype(size) * 2 || !isHex(text)) return {};
  return QByteArray::fromHex(text);
}

QByteArray randomBytes(int size) {
  QByteArray bytes(size, '\0');
  for (char& byte : bytes) byte = char(QRandomGenerator::system()->bounded(256));
  return bytes;
}

bool write(const QString& path, const QByteArray& value) {
  // The result can be ignored: without the directory, open() fails and the caller keeps the value
  // in memory.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile file(path);
  const QByteArray text = value.toHex() + '\n';
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
}

}  // namespace

QByteArray InstallationId::value(const QString& name, int size) {
  const QString path = pathOf(name);
  MadeValues& made = madeValues();
  std::lock_guard lock(made.mutex);
  if (const QByteArray stored = storedValue(path, size); !stored.isEmpty()) return stored;
  if (const auto kept = made.unwritten.constFind(path); kept != made.unwritten.cend()) return *kept;
  const QByteArray value = randomBytes(size);
  if (!write(path, value)) made.unwritten.insert(path, value);
  // Recorded whether or not the write succeeded.
  made.madeThisRun.insert(path);
  return value;
}

bool InstallationId::madeThisRun(const QString& name) {
  MadeValues& made = madeValues();
  std::lock_guard lock(made.mutex);
  return made.madeThisRun.contains(pathOf(name));
}

bool InstallationId::exists(const QString& name) {
  MadeValues& made = madeValues();
  std::lock_guard lock(made.mutex);
  return QFileInfo::exists(pathOf(name)) || made.unwritten.contains(pathOf(name));
}
