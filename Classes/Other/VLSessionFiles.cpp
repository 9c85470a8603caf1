/*
 * Keeps a login and the session archives across launches. Names go into property lists in the
 * documents directory and the matching secrets into the keychain, and a list is written only once
 * its secret is stored. The content server's token has a copy in memory, shared by the whole
 * process, which answers every read after the first. Work that needs this token goes through one
 * WorkHold, so that a login at launch can replace the token before the work runs. Login files and
 * restored archives that cannot be read are moved aside, so the next launch finds them absent.
 */
#include "VLSessionFiles.h"

#include "VLLoginSingle.h"
#include "VLThreeSortModel.h"

#include "Device/Keychain.h"
#include "Foundation/DebugCheck.h"
#include "Foundation/FileManager.h"
#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PropertyList.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"

#include <QDir>
#include <QFile>
#include <utility>

namespace {

const QString kLoginFile = QStringLiteral("login.plist");
const QString kThirdPartFile = QStringLiteral("thirdPart.plist");
const QString kUserTokenItem = QStringLiteral("userToken");

// A secret that this sandbox's own files name. One kept before each installation had keychain items of its own is
// found under the shared name once and moved over (Keychain::adoptSharedPassword).
QString ownSecret(const QString& service, const QString& account) {
  // A stored secret that is empty still counts as found; the shared name is tried only when there
  // is no item at all. If both come up with nothing the result is an empty string, so callers
  // cannot tell a missing secret from an empty one.
  if (auto secret = Keychain::passwordForService(service, account)) return *secret;
  return Keychain::adoptSharedPassword(service, account).value_or(QString());
}

}  // namespace

QString VLSessionFiles::documentsPath(const QString& fileName) {
  return QDir(Sandbox::documentsDirectory()).filePath(fileName);
}

QString VLSessionFiles::loginPath() { return documentsPath(kLoginFile); }
QString VLSessionFiles::thirdPartPath() { return documentsPath(kThirdPartFile); }
QString VLSessionFiles::localLoginSinglePath() { return documentsPath(QStringLiteral("LocalLoginSingle.data")); }
QString VLSessionFiles::localThirdTypePath() { return documentsPath(QStringLiteral("LocalThirdType.data")); }
QString VLSessionFiles::loginedLoginSinglePath() { return documentsPath(QStringLiteral("loginedLoginSingle.data")); }
QString VLSessionFiles::loginedThirdTypePath() { return documentsPath(QStringLiteral("loginedThirdType.data")); }
QString VLSessionFiles::footerPath() { return documentsPath(QStringLiteral("Footer.sqlite")); }
QString VLSessionFiles::versionPath() { return documentsPath(QStringLiteral("version.plist")); }

// Secrets are looked up under exactly this text, for example "Vorla login.plist". With another
// prefix or file name, the items already stored would no longer be found.
QString VLSessionFiles::keychainService(const QString& fileName) { return QStringLiteral("Vorla ") + fileName; }

bool VLSessionFiles::saveUserToken(const QString& token) {
  // An empty token means there is none: the stored one is removed instead of an empty item being
  // written.
  if (token.isEmpty()) {
    removeUserToken();
    return true;
  }
  // The keychain comes first: if it refuses, the copy in memory keeps its earlier value and does
  // not run ahead of what is stored.
  if (!Keychain::setPassword(token, keychainService(kUserTokenItem), kUserTokenItem)) return false;
  tokenInMemory() = token;
  return true;
}

bool VLSessionFiles::hasStoredLogin() {
  return FileManager::fileExistsAtPath(loginPath()) || FileManager::fileExistsAtPath(thirdPartPath());
}

QString VLSessionFiles::userToken() {
  // Read from the keychain while withUserToken would wait, the token is the stored one a login is about to end, or
  // (before the keychain may be read) none at all: a request takes it through withUserToken.
  if (!tokenInMemory()) {
    VL_DCHECK(!tokenHold().isHeld());
  }
  return storedUserToken();
}

QString VLSessionFiles::tokenForAutomaticLogin() { return storedUserToken(); }

// The first call fills the memory and later calls return it. An empty result is remembered too, so
// login files that appear afterwards do not cause a keychain read; saveUserToken puts the new
// token in place.
QString VLSessionFiles::storedUserToken() {
  auto& memory = tokenInMemory();
  if (!memory) {
    VL_DCHECK(!hasStoredLogin() || Keychain::isReadable());
    // Without login files the session is a logged-out one: a token an automatic login that failed left behind
    // acts for nobody the program shows.
    memory = hasStoredLogin() ? ownSecret(keychainService(kUserTokenItem), kUserTokenItem) : QString();
  }
  return *memory;
}

void VLSessionFiles::withUserToken(std::function<void(const QString& token)> use) {
  tokenHold().add([use = std::move(use)] {
    // Decided when the hold lets the work run, not when it was handed over, so a token saved by
    // the login in between is seen here. With a token in memory or no login files, no keychain
    // read is needed and there is nothing to wait for.
    if (tokenInMemory() || !hasStoredLogin()) return use(userToken());
    // The token is fetched inside the callback, so the read takes place only once it is allowed.
    Keychain::whenReadable([use] { use(userToken()); });
  });
}

void VLSessionFiles::removeUserToken() {
  // An empty string, not an empty optional: the deletion runs in the background, and an unset
  // memory would send the next read to a keychain that may still hold the old token.
  tokenInMemory() = QString();
  Keychain::deletePasswordInBackground(keychainService(kUserTokenItem), kUserTokenItem);
}

void VLSessionFiles::holdTokenForLogin() { tokenHold().hold(); }

void VLSessionFiles::releaseTokenHold() { tokenHold().release(); }

WorkHold& VLSessionFiles::tokenHold() {
  static WorkHold hold;
  return hold;
}

void VLSessionFiles::forgetUserTokenInMemory(TestResetKey) {
  // Unlike removeUserToken this leaves the optional unset, which makes the next read go back to
  // the login files and the keychain.
  tokenInMemory().reset();
  tokenHold().clear();
}

// Three states matter: unset means not read yet, an empty string means known to have no token, and
// anything else is the token.
std::optional<QString>& VLSessionFiles::tokenInMemory() {
  static std::optional<QString> token;
  return token;
}

QString VLSessionFiles::corruptPath(const QString& path) { return path + QStringLiteral(".corrupt"); }

void VLSessionFiles::setAside(const QString& path) {
  const QString aside = corruptPath(path);
  NSLog(QStringLiteral("Unreadable session file %1 kept aside as %2").arg(path, aside));
  // QFile::rename does not overwrite an existing file, so an older copy has to go first. Only the
  // latest unreadable file of each name is kept.
  QFile::remove(aside);
  // A file that cannot be moved must still not be read at the next launch.
  if (!QFile::rename(path, aside)) FileManager::removeItemAtPath(path);
}

// A missing file and an unreadable one give the same empty result, but the unreadable one is moved
// away too, so hasStoredLogin stops counting it as a login.
std::optional<QVariantMap> VLSessionFiles::readLoginFile(const QString& path) {
  if (!FileManager::fileExistsAtPath(path)) return std::nullopt;
  auto plist = PropertyList::dictionaryWithContentsOfFile(path);
  if (!plist) setAside(path);
  return plist;
}

bool VLSessionFiles::savePhoneLogin(const QString& name, const QString& password) {
  // The name is the keychain account, so phoneLogin needs the name from the file to find the
  // password. If the keychain refuses, the property list stays as it was.
  if (!Keychain::setPassword(password, keychainService(kLoginFile), name)) return false;
  return PropertyList::writeToFile(QVariantMap{{QStringLiteral("name"), name}}, loginPath());
}

std::optional<VLSessionFiles::PhoneLogin> VLSessionFiles::phoneLogin() {
  const auto plist = readLoginFile(loginPath());
  if (!plist) return std::nullopt;
  PhoneLogin login;
  login.name = plist->value(QStringLiteral("name")).toString();
  const QString legacyPassword = plist->value(QStringLiteral("pass")).toString();
  // The presence of the key decides, not its value, so an empty "pass" is moved over as well.
  // savePhoneLogin rewrites the file with the name alone, which is what drops the password from
  // it. If the keychain refuses, the file is untouched, the login comes back with an empty
  // password, and the next call tries again.
  if (plist->contains(QStringLiteral("pass"))) {
    // A file from before the keychain: the password leaves the property list for good.
    if (savePhoneLogin(login.name, legacyPassword)) login.password = legacyPassword;
    return login;
  }
  login.password = ownSecret(keychainService(kLoginFile), login.name);
  return login;
}

void VLSessionFiles::removePhoneLogin() {
  // The file is read before it is removed, because the name in it is needed to address the
  // keychain item.
  if (const auto plist = readLoginFile(loginPath())) {
    Keychain::deletePasswordInBackground(keychainService(kLoginFile), plist->value(QStringLiteral("name")).toString());
  }
  // Checked afresh, since readLoginFile may just have moved a damaged file aside.
  if (FileManager::fileExistsAtPath(loginPath())) FileManager::removeItemAtPath(loginPath());
}

bool VLSessionFiles::saveThirdPartLogin(const QString& openid, const QString& token, const QString& platform) {
  if (!Keychain::setPassword(token, keychainService(kThirdPartFile), openid)) return false;
  return PropertyList::writeToFile(
      QVariantMap{{QStringLiteral("openid"), openid}, {QStringLiteral("platform"), platform}}, thirdPartPath());
}

std::optional<VLSessionFiles::ThirdPartLogin> VLSessionFiles::thirdPartLogin() {
  const auto plist = readLoginFile(thirdPartPath());
  if (!plist) return std::nullopt;
  ThirdPartLogin login;
  login.openid = plist->value(QStringLiteral("openid")).toString();
  login.platform = plist->value(QStringLiteral("platform")).toString();
  // Same move as in phoneLogin: saveThirdPartLogin stores the token under the openid and rewrites
  // the file without it.
  if (plist->contains(QStringLiteral("token"))) {
    const QString legacyToken = plist->value(QStringLiteral("token")).toString();
    if (saveThirdPartLogin(login.openid, legacyToken, login.platform)) login.token = legacyToken;
    return login;
  }
  login.token = ownSecret(keychainService(kThirdPartFile), login.openid);
  return login;
}

void VLSessionFiles::removeThirdPartLogin() {
  if (const auto plist = readLoginFile(thirdPartPath())) {
    Keychain::deletePasswordInBackground(keychainService(kThirdPartFile),
                                         plist->value(QStringLiteral("openid")).toString());
  }
  if (FileManager::fileExistsAtPath(thirdPartPath())) FileManager::removeItemAtPath(thirdPartPath());
}

bool VLSessionFiles::archiveSession(const QString& loginSinglePath, const QString& threeSortPath) {
  // Both archives are attempted before the results are combined, so a failure of the record does
  // not keep the node from being written.
  const bool record = KeyedArchiver::archiveRootObject(VLLoginSingle::newinstance(), loginSinglePath);
  const bool node = KeyedArchiver::archiveRootObject(VLThreeSortModel::shareInstance(), threeSortPath);
  return record && node;
}

void VLSessionFiles::postSessionChanged() {
  NotificationCenter::defaultCenter().postNotificationName(sessionChangedNotification());
}

bool VLSessionFiles::hasLocalSession() {
  return FileManager::fileExistsAtPath(localLoginSinglePath()) || FileManager::fileExistsAtPath(localThirdTypePath());
}

bool VLSessionFiles::restoreArchive(const QString& path, const std::function<bool(const ArchiveValue&)>& adopt) {
  if (!FileManager::fileExistsAtPath(path)) return false;
  // Whatever the root refers to stays alive until it is adopted (the shared node's parent).
  const auto decoding = KeyedUnarchiver::unarchiveWithData(FileManager::contentsAtPath(path).value_or(QByteArray()));
  if (adopt(decoding.root)) return true;
  setAside(path);
  return false;
}

std::optional<qint64> VLSessionFiles::archivedUserId(const QString& loginSinglePath) {
  if (!FileManager::fileExistsAtPath(loginSinglePath)) return std::nullopt;
  // Decoding a record makes it the current one: the current one comes back.
  const auto current = VLLoginSingle::newinstance();
  const auto decoding =
      KeyedUnarchiver::unarchiveWithData(FileManager::contentsAtPath(loginSinglePath).value_or(QByteArray()));
  // Put back before the result is examined, so that each return below leaves the caller's record
  // current.
  VLLoginSingle::newinstanceWith(current);
  const auto decoded = decoding.root.toObject<VLLoginSingle>();
  // An id of zero or less names no user. The archive is not set aside here, as this is only a look
  // into it.
  if (!decoded || decoded->userID <= 0) return std::nullopt;
  return decoded->userID;
}

bool VLSessionFiles::restoreSession(const QString& loginSinglePath, const QString& threeSortPath) {
  // A record becomes the current one as soon as its decoding starts: one that fails half-way must not stay.
  const auto previousRecord = VLLoginSingle::newinstance();
  const bool record = restoreArchive(loginSinglePath, [&previousRecord](const ArchiveValue& root) {
    auto decoded = root.toObject<VLLoginSingle>();
    // Not reached when the file is missing, in which case the current record simply stays.
    VLLoginSingle::newinstanceWith(decoded ? decoded : previousRecord);
    return decoded != nullptr;
  });
  const bool node = restoreArchive(threeSortPath, [](const ArchiveValue& root) {
    auto decoded = root.toObject<VLThreeSortModel>();
    if (decoded) VLThreeSortModel::newinstanceWith(decoded);
    return decoded != nullptr;
  });
  // Both restores have already run by now; one success is enough, so a damaged node does not cost
  // the user the record.
  return record || node;
}
