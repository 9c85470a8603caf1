// Session: the public session calls, handed on to the session restore (VLSessionRestore), and the local store
// dropped when the version changes.
#include "AppDelegate.h"

#include "Other/VLSessionFiles.h"

#include "Foundation/Bundle.h"
#include "Foundation/FileManager.h"
#include "Foundation/PropertyList.h"

// The session calls below only pass their arguments on. What they do, and the state they change,
// belongs to session_ or to the static helpers.
void AppDelegate::setLoginData(const QJsonObject& reply, const QString& userTel) {
  session_.setLoginData(reply, userTel);
}

bool AppDelegate::setLocalData(const QString& loginSinglePath, const QString& threeModelPath) {
  return VLSessionRestore::setLocalData(loginSinglePath, threeModelPath);
}

std::optional<SocialAccount> AppDelegate::loginWithType(int type, const std::shared_ptr<UIViewController>& vc) {
  return session_.loginWithType(type, vc);
}

void AppDelegate::thirdPart(const QString& platform, const QString& openId, const QString& token) {
  session_.thirdPart(platform, openId, token);
}

void AppDelegate::saveOpenidAndToken(const QString& openid, const QString& token, const QString& platform) {
  VLSessionFiles::saveThirdPartLogin(openid, token, platform);
}

void AppDelegate::applicationWillTerminate(UIApplication&) { session_.archiveAtTermination(); }

// Version check

void AppDelegate::updateVersion() {
  // The check itself records the running version, so the store is dropped at most once for a
  // version change that was written down.
  if (!isUpDatedType()) deleteSqlite();
}

// True when the local store may stay: either no version was recorded yet, or the recorded one
// equals the running one. The old value has to be read before writeVersionInfo() replaces it,
// otherwise the comparison would match each time. With 1.0 recorded and 1.1 running it returns
// false once, and the next launch finds 1.1 and returns true.
bool AppDelegate::isUpDatedType() {
  const auto stored = PropertyList::dictionaryWithContentsOfFile(VLSessionFiles::versionPath());
  writeVersionInfo();
  if (!stored) return true;
  return stored->value(QStringLiteral("version")).toString() == Bundle::mainBundle().shortVersionString();
}

void AppDelegate::writeVersionInfo() {
  PropertyList::writeToFile(QVariantMap{{QStringLiteral("version"), Bundle::mainBundle().shortVersionString()}},
                            VLSessionFiles::versionPath());
}

void AppDelegate::deleteSqlite() {
  const QString footer = VLSessionFiles::footerPath();
  if (FileManager::fileExistsAtPath(footer)) FileManager::removeItemAtPath(footer);
}
