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
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  return file.commit();
}

void writeRemovals(const QList<KeychainChoice::Item>& items) {
  if (items.isEmpty()) {
    QFile::remove(removalsPath());
    return;
  }
  QJsonArray list;
  for (const auto& [service, account] : items) list.append(QJsonArray{service, account});
  writeOwnerOnly(removalsPath(), QJsonDocument(list).toJson(QJsonDocument::Compact));
}

}  // namespace

QString KeychainChoice::path() { return installationFile(QStringLiteral("keychainStore")); }

std::optional<KeychainStore> KeychainChoice::remembered() {
  QFile file(path());
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray text = file.read(64).trimmed();
  if (text == kSecretService) return KeychainStore::SecretService;
  if (text == kFiles) return KeychainStore::Files;
  return std::nullopt;
}

void KeychainChoice::remember(KeychainStore store) {
  if (remembered() == store) return;
  const QByteArray text = (store == KeychainStore::SecretService ? kSecretService : kFiles) + '\n';
  writeOwnerOnly(path(), text);
}

void KeychainChoice::forget() { QFile::remove(path()); }

bool KeychainChoice::keyringHeldItems() {
  return QFile::exists(keyringItemsPath()) || remembered() == KeychainStore::SecretService;
}

void KeychainChoice::noteKeyringItems() {
  if (!QFile::exists(keyringItemsPath())) writeOwnerOnly(keyringItemsPath(), "1\n");
}

QList<KeychainChoice::Item> KeychainChoice::removals() {
  QFile file(removalsPath());
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRemovalsBytes) return {};
  QList<Item> items;
  for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).array()) {
    const QJsonArray pair = entry.toArray();
    if (pair.size() == 2 && pair.at(0).isString() && pair.at(1).isString())
      items.append({pair.at(0).toString(), pair.at(1).toString()});
  }
  return items;
}

void KeychainChoice::addRemoval(const Item& item) {
  QList<Item> items = removals();
  if (items.contains(item)) return;
  items.append(item);
  writeRemovals(items);
}

void KeychainChoice::dropRemoval(const Item& item) {
  QList<Item> items = removals();
  if (items.removeAll(item) > 0) writeRemovals(items);
}
