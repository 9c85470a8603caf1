/*
 * Stores each secret as a binary property list of service, account and data, in a file named by a
 * digest of the two names. A save first makes the directory private, then replaces the item's file
 * through a temporary neighbour; a read opens the same path and checks the names inside before it
 * hands out the data. There is no index: the path is computed at each call from the names and the
 * current setting, so a change to the digest or to the configured directory leaves earlier items
 * unfound.
 */
#include "KeychainFileStore.h"

#include "Foundation/PropertyList.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates the directory owner-only, and takes back any wider permissions it was given since.
bool ensurePrivateDirectory(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
    // mkdir makes one level only, so a missing parent ends up here. mkpath builds the whole path,
    // and the chmod below then narrows the last directory to its owner.
    if (!QDir().mkpath(path)) return false;
  }
  return ::chmod(native.constData(), 0700) == 0;
}

// Written beside the final name with 0600 from the first byte, then renamed over it: never readable by
// others, never half written.
bool writePrivateFile(const QString& path, const QByteArray& bytes) {
  const QByteArray target = QFile::encodeName(path);
  const QByteArray temporary = target + ".tmp";
  ::unlink(temporary.constData());
  // O_EXCL fails on an existing name, so the mode 0600 applies to a file created here. That is why
  // a leftover from an interrupted write is unlinked first.
  const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  qsizetype written = 0;
  // One call may take fewer bytes than asked: if the first takes 60 of 100, the next starts at
  // offset 60 with 40 to go.
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += n;
  }
  // The content is flushed before the rename, so that the final name is not switched to data that
  // has yet to reach the disk.
  const bool ok = written == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(temporary.constData(), target.constData()) != 0) {
    ::unlink(temporary.constData());
    return false;
  }
  return true;
}

}  // namespace

QString KeychainFileStore::directory() {
  const QString configured = Settings::stringValue(QStringLiteral("keychainDirectory"));
  return configured.isEmpty() ? QDir(Sandbox::libraryDirectory()).filePath(QStringLiteral("Keychain")) : configured;
}

QString KeychainFileStore::itemPath(const QString& service, const QString& account) {
  QCryptographicHash digest(QCryptographicHash::Sha256);
  digest.addData(service.toUtf8());
  // The zero byte marks where the service ends. Without it "ab" with "c" and "a" with "bc" would
  // give one digest and share a file.
  digest.addData(QByteArrayView("\0", 1));
  digest.addData(account.toUtf8());
  return QDir(directory()).filePath(QString::fromLatin1(digest.result().toHex()) + u".item");
}

bool KeychainFileStore::setData(const QByteArray& data, const QString& service, const QString& account) {
  if (!ensurePrivateDirectory(directory())) return false;
  const QVariantMap item{
      {QStringLiteral("service"), service}, {QStringLiteral("account"), account}, {QStringLiteral("data"), data}};
  const auto bytes = PropertyList::dataWithPropertyList(item, PropertyListFormat::Binary);
  return bytes && writePrivateFile(itemPath(service, account), *bytes);
}

std::optional<QByteArray> KeychainFileStore::dataForService(const QString& service, const QString& account) {
  QFile file(itemPath(service, account));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QVariantMap item = PropertyList::propertyListWithData(file.readAll()).toMap();
  // The digest names the file; the stored names confirm it is this item.
  if (item.value(QStringLiteral("service")).toString() != service ||
      item.value(QStringLiteral("account")).toString() != account ||
      item.value(QStringLiteral("data")).typeId() != QMetaType::QByteArray)
    return std::nullopt;
  return item.value(QStringLiteral("data")).toByteArray();
}

bool KeychainFileStore::deleteItem(const QString& service, const QString& account) {
  // False also when the item has no file.
  return QFile::remove(itemPath(service, account));
}
