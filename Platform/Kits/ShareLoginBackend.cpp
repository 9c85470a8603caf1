/*
 * Stores scripted outcomes by platform name in one static struct and gives them back when asked.
 * Names are used as they come, so the caller must ask with the same spelling as the script used.
 * Nothing here waits or calls back: the response delay is only a number that the kit reads when it
 * delivers an answer.
 */
#include "Kits/ShareLoginBackend.h"

#include "Foundation/Settings.h"

#include <QHash>

namespace {

struct ShareLoginBackendState {
  // Empty means not set here, which differs from false: only an empty value lets the setting
  // decide.
  std::optional<bool> weChatInstalled;
  std::optional<bool> qqInstalled;
  QHash<QString, std::pair<ShareLoginResponseCode, SocialAccount>> logins;
  QHash<QString, ShareLoginResponseCode> shares;
  QHash<QString, QVariantMap> userInfos;
  QString sheetSelection;
  double delay = 0.0;
};

ShareLoginBackendState& backendState() {
  static ShareLoginBackendState s;
  return s;
}

}  // namespace

void ShareLoginBackend::setWeChatInstalled(bool installed) { backendState().weChatInstalled = installed; }

bool ShareLoginBackend::isWeChatInstalled() {
  // A value set here wins over the setting: after setWeChatInstalled(false) the answer is no even
  // if the setting says yes.
  return backendState().weChatInstalled.value_or(Settings::value(QStringLiteral("weChatInstalled"), false).toBool());
}

void ShareLoginBackend::setQQInstalled(bool installed) { backendState().qqInstalled = installed; }

bool ShareLoginBackend::isQQInstalled() {
  return backendState().qqInstalled.value_or(Settings::value(QStringLiteral("qqInstalled"), false).toBool());
}

void ShareLoginBackend::setLoginOutcome(const QString& platformName, ShareLoginResponseCode code,
                                        const SocialAccount& account) {
  backendState().logins.insert(platformName, {code, account});
}

std::pair<ShareLoginResponseCode, SocialAccount> ShareLoginBackend::loginOutcome(const QString& platformName) {
  return backendState().logins.value(platformName, {ShareLoginResponseCode::NetworkError, SocialAccount{}});
}

void ShareLoginBackend::setShareOutcome(const QString& platformName, ShareLoginResponseCode code) {
  backendState().shares.insert(platformName, code);
}

ShareLoginResponseCode ShareLoginBackend::shareOutcome(const QString& platformName) {
  return backendState().shares.value(platformName, ShareLoginResponseCode::NetworkError);
}

void ShareLoginBackend::setSheetSelection(const QString& platformName) { backendState().sheetSelection = platformName; }

QString ShareLoginBackend::sheetSelection() { return backendState().sheetSelection; }

// A negative delay counts as 0.
void ShareLoginBackend::setResponseDelay(double seconds) { backendState().delay = seconds < 0 ? 0 : seconds; }

double ShareLoginBackend::responseDelay() { return backendState().delay; }

// The installed flags become empty again, so the settings decide once more.
void ShareLoginBackend::reset(TestResetKey) { backendState() = ShareLoginBackendState{}; }

void ShareLoginBackend::setUserInfo(const QString& platformName, const QVariantMap& info) {
  backendState().userInfos.insert(platformName, info);
}

QVariantMap ShareLoginBackend::userInfo(const QString& platformName) {
  const auto scripted = backendState().userInfos.constFind(platformName);
  // A scripted map wins even when it is empty; the login account is not consulted then.
  if (scripted != backendState().userInfos.cend()) return *scripted;
  const auto [code, account] = loginOutcome(platformName);
  if (code != ShareLoginResponseCode::Success) return {};
  QVariantMap info{{QStringLiteral("screen_name"), account.userName}};
  // The key is left out, rather than set to empty text, when the account has no icon.
  if (!account.iconURL.isEmpty()) info.insert(QStringLiteral("profile_image_url"), account.iconURL);
  return info;
}
