#include "KeychainChoice.h"

#include "Foundation/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray kSecretService = QByteArrayLiteral("secretService");
const QByteArray kFiles = QByteArrayLiteral("files");

}  // namespace

QString KeychainChoice::path() { return Sandbox::libraryDirectory() + QStringLiteral("/Installation/keychainStore"); }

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
  QDir().mkpath(QFileInfo(path()).absolutePath());
  QSaveFile file(path());
  const QByteArray text = (store == KeychainStore::SecretService ? kSecretService : kFiles) + '\n';
  if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size()) file.commit();
}

void KeychainChoice::forget() { QFile::remove(path()); }
