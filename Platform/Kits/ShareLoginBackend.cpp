#include "Kits/ShareLoginBackend.h"

#include "Foundation/Settings.h"

#include <QHash>

namespace {

struct ShareLoginBackendState {
  std::optional<bool> weChatInstalled;
  std::optional<bool> qqInstalled;
  QHash<QString, std::pair<ShareLoginResponseCode, SocialAccount>> logins;
  QHash<QString, ShareLoginResponseCode> shares;
  QHash<QString, QVariantMap> userInfos;
  QString sheetSelection;
  double delay = 0.0;
};

ShareLoginBackendState& state() {
  static ShareLoginBackendState s;
  return s;
}

}  // namespace

void ShareLoginBackend::setWeChatInstalled(bool installed) { state().weChatInstalled = installed; }

bool ShareLoginBackend::isWeChatInstalled() {
  return state().weChatInstalled.value_or(Settings::value(QStringLiteral("weChatInstalled"), false).toBool());
}

void ShareLoginBackend::setQQInstalled(bool installed) { state().qqInstalled = installed; }

bool ShareLoginBackend::isQQInstalled() {
  return state().qqInstalled.value_or(Settings::value(QStringLiteral("qqInstalled"), false).toBool());
}

void ShareLoginBackend::setLoginOutcome(const QString& platformName, ShareLoginResponseCode code,
                                        const SocialAccount& account) {
  state().logins.insert(platformName, {code, account});
}

std::pair<ShareLoginResponseCode, SocialAccount> ShareLoginBackend::loginOutcome(const QString& platformName) {
  return state().logins.value(platformName, {ShareLoginResponseCode::NetworkError, SocialAccount{}});
}

void ShareLoginBackend::setShareOutcome(const QString& platformName, ShareLoginResponseCode code) {
  state().shares.insert(platformName, code);
}

ShareLoginResponseCode ShareLoginBackend::shareOutcome(const QString& platformName) {
  return state().shares.value(platformName, ShareLoginResponseCode::NetworkError);
}

void ShareLoginBackend::setSheetSelection(const QString& platformName) { state().sheetSelection = platformName; }

QString ShareLoginBackend::sheetSelection() { return state().sheetSelection; }

void ShareLoginBackend::setResponseDelay(double seconds) { state().delay = seconds < 0 ? 0 : seconds; }

double ShareLoginBackend::responseDelay() { return state().delay; }

void ShareLoginBackend::reset(TestResetKey) { state() = ShareLoginBackendState{}; }

void ShareLoginBackend::setUserInfo(const QString& platformName, const QVariantMap& info) {
  state().userInfos.insert(platformName, info);
}

QVariantMap ShareLoginBackend::userInfo(const QString& platformName) {
  const auto scripted = state().userInfos.constFind(platformName);
  if (scripted != state().userInfos.cend()) return *scripted;
  const auto [code, account] = loginOutcome(platformName);
  if (code != ShareLoginResponseCode::Success) return {};
  QVariantMap info{{QStringLiteral("screen_name"), account.userName}};
  if (!account.iconURL.isEmpty()) info.insert(QStringLiteral("profile_image_url"), account.iconURL);
  return info;
}
