/*
 * Keeps the Kept value in three small files in the sandbox's Installation directory: one word for
 * the chosen store, a marker whose mere existence is the flag, and a JSON array of service and
 * account pairs. read() rebuilds the value from them, and write() compares two values and touches
 * just the files whose part differs. A part at its default is stored as an absent file, so a fresh
 * sandbox and one whose choices were cleared read the same.
 */
#include "KeychainChoice.h"

#include "Foundation/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

namespace {

const QByteArray kSecretService = QByteArrayLiteral("secretService");
const QByteArray kFiles = QByteArrayLiteral("files");
constexpr qint64 kMaxRemovalsBytes = 64 * 1024;

QString installationFile(const QString& name) { return Sandbox::libraryDirectory() + QStringLiteral("/Installation/") + name; }

QString keyringItemsPath() { return installationFile(QStringLiteral("keychainKeyringItems")); }
QString removalsPath() { return installationFile(QStringLiteral("keychainRemovals")); }

bool writeOwnerOnly(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QSaveFile writes to a temporary file and puts it in place at commit(), so a reader finds the
  // old content or the new and never a part. Returning before commit() leaves the old file as it
  // was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return file.commit();
}

// Nothing written stands for nothing kept.
void writeOrRemove(const QString& path, const QByteArray& bytes) {
  if (bytes.isEmpty()) QFile::remove(path);
  else writeOwnerOnly(path, bytes);
}

std::optional<KeychainStore> readChosen() {
  QFile file(KeychainChoice::path());
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // Trimmed because chosenText ends the word with a newline. Any other text, or an empty file,
  // reads as no choice made.
  const QByteArray text = file.read(64).trimmed();
  if (text == kSecretService) return KeychainStore::SecretService;
  if (text == kFiles) return KeychainStore::Files;
  return std::nullopt;
}

QList<KeychainState::Item> readRemovals() {
  QFile file(removalsPath());
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRemovalsBytes) return {};
  QList<KeychainState::Item> items;
  // Text that is not a JSON array yields no entries, and an entry such as ["a"] or ["a", 1] is
  // skipped while its neighbours are kept.
  for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array()) {
    const QJsonArray pair = entry.toArray();
    if (pair.size() == 2 && pair.at(0).isString() && pair.at(1).isString())
      items.append({pair.at(0).toString(), pair.at(1).toString()});
  }
  return items;
}

QByteArray chosenText(const std::optional<KeychainStore>& chosen) {
  if (!chosen) return {};
  return (*chosen == KeychainStore::SecretService ? kSecretService : kFiles) + '\n';
}

QByteArray removalsText(const QList<KeychainState::Item>& items) {
  if (items.isEmpty()) return {};
  QJsonArray list;
  for (const auto& [service, account] : items) list.append(QJsonArray{service, account});
  return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

}  // namespace

QString KeychainChoice::path() { return installationFile(QStringLiteral("keychainStore")); }

KeychainState::Kept KeychainChoice::read() {
  return {readChosen(), QFile::exists(keyringItemsPath()), readRemovals()};
}

void KeychainChoice::write(const KeychainState::Kept& before, const KeychainState::Kept& now) {
  if (now.chosen != before.chosen) writeOrRemove(path(), chosenText(now.chosen));
  if (now.keyringHeldItems != before.keyringHeldItems)
    writeOrRemove(keyringItemsPath(), now.keyringHeldItems ? QByteArrayLiteral("1\n") : QByteArray());
  if (now.removals != before.removals) writeOrRemove(removalsPath(), removalsText(now.removals));
}
