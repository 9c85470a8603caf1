/*
 * Answers logins and shares from the scripted backend, and keeps the accounts of successful logins
 * across runs. An outcome is worked out during the call, and deliver() hands it to the completion
 * later on the main run loop; shares pass through deliverShare() first, which adds the toast for a
 * failure. An account is split between two stores: its descriptive fields go to a JSON file keyed
 * by platform, its access token to the Keychain. Login and account calls turn "wechat" into
 * "wxsession" before they look anything up, while shares and the icon sheet take names as they
 * are.
 */
#include "Kits/ShareLoginKit.h"

#include "Device/Keychain.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/SystemLog.h"
#include "Kits/KitKeys.h"
#include "Kits/ShareLoginBackend.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIWindow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Storing, reading and deleting a token must use this same service name, with the canonical
// platform name as the account.
const QString keychainService = QStringLiteral("ShareLoginKit");

struct ShareLoginState {
  QString appKey;
  QString weChatAppId;
  QString weChatAppSecret;
  QString qqAppId;
  QString qqAppKey;
  QString sinaRedirectURL;
  QString shareURL;
  int theme = 0;
  // Empty until the application sets colours.
  std::optional<ShareLoginKit::GridAppearance> gridAppearance;
  bool finishToastHidden = false;
  int finishToastPosition = 0;
  QStringList hiddenWhenMissing;
  QList<QUrl> handledURLs;
  ShareLoginKit::SheetPresenter sheetPresenter;
  QStringList lastSheet;
  QStringList sinaEditorTexts;
  QVariantMap followWeiboUids;
};

ShareLoginState& shareLoginState() {
  static ShareLoginState s;
  return s;
}

// The order matters: it is the order of the icon sheet when the caller names no platforms.
// "wechat" is not listed, so isKnownPlatform() answers false for it although login() accepts it.
const QStringList& allPlatforms() {
  static const QStringList names{"sina", "wxsession", "wxtimeline", "qq", "qzone"};
  return names;
}

constexpr double kFinishToastSeconds = 1.5;

// The finish toast's offset from the window's middle, as a fraction of its height, by position code.
double finishToastOffset(int position) {
  // In a window 600 high the top position gives -210 and the bottom one 210; other codes leave the
  // toast in the middle.
  constexpr double kEdgeOffset = 0.35;
  if (position == ShareLoginKit::kFinishToastTop) return -kEdgeOffset;
  if (position == ShareLoginKit::kFinishToastBottom) return kEdgeOffset;
  return 0;
}

// A file that is missing, cannot be opened or holds something other than a JSON object gives an
// empty object, so callers need no error path.
QJsonObject readAccounts(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();  // corrupt: no accounts
}

}  // namespace

void ShareLoginKit::setAppKey(const QString& appKey) { shareLoginState().appKey = appKey; }

QString ShareLoginKit::appKey() { return shareLoginState().appKey; }

void ShareLoginKit::setWXAppId(const QString& appId, const QString& appSecret, const QString& url) {
  auto& s = shareLoginState();
  s.weChatAppId = appId;
  s.weChatAppSecret = appSecret;
  // One share URL serves both platforms: whichever of setWXAppId() and setQQWithAppId() is called
  // last decides it.
  s.shareURL = url;
}

QString ShareLoginKit::weChatAppId() { return shareLoginState().weChatAppId; }

void ShareLoginKit::setQQWithAppId(const QString& appId, const QString& appKey, const QString& url) {
  auto& s = shareLoginState();
  s.qqAppId = appId;
  s.qqAppKey = appKey;
  s.shareURL = url;
}

QString ShareLoginKit::qqAppId() { return shareLoginState().qqAppId; }

void ShareLoginKit::openNewSinaSSOWithRedirectURL(const QString& redirectURL) { shareLoginState().sinaRedirectURL = redirectURL; }

QString ShareLoginKit::sinaRedirectURL() { return shareLoginState().sinaRedirectURL; }

QString ShareLoginKit::shareURL() { return shareLoginState().shareURL; }

void ShareLoginKit::setShareTheme(int theme) { shareLoginState().theme = theme; }

void ShareLoginKit::setShareGridAppearance(const QColor& background, const QColor& titleText) {
  shareLoginState().gridAppearance = GridAppearance{background, titleText};
}

std::optional<ShareLoginKit::GridAppearance> ShareLoginKit::shareGridAppearance() { return shareLoginState().gridAppearance; }

void ShareLoginKit::setFinishToast(bool hidden, int position) {
  shareLoginState().finishToastHidden = hidden;
  shareLoginState().finishToastPosition = position;
}

void ShareLoginKit::hideNotInstallPlatforms(const QStringList& platformNames) {
  // This affects only the icon sheet. A direct share to a hidden platform is still tried, and
  // answers NotInstalled if its app is missing.
  shareLoginState().hiddenWhenMissing = platformNames;
}

// Accepts a URL only if its scheme belongs to a platform that has been configured; others return
// false and are not recorded, so the application can offer them elsewhere.
bool ShareLoginKit::handleOpenURL(const QUrl& url) {
  const auto& s = shareLoginState();
  QStringList schemes;
  if (!s.weChatAppId.isEmpty()) schemes << s.weChatAppId;  // the WeChat app id already starts with "wx"
  if (!s.qqAppId.isEmpty()) {
    schemes << QStringLiteral("tencent") + s.qqAppId;
    bool numeric = false;
    const qulonglong id = s.qqAppId.toULongLong(&numeric);
    // The second QQ scheme is the numeric id in hexadecimal, padded with zeros to eight digits: id
    // 100000 gives "QQ000186a0" next to "tencent100000". An id that is not a number gets only the
    // "tencent" form.
    if (numeric) schemes << QStringLiteral("QQ%1").arg(id, 8, 16, QLatin1Char('0'));
  }
  if (!s.sinaRedirectURL.isEmpty()) schemes << QStringLiteral("wb") + KitKeys::sinaAppKey();
  const QString scheme = url.scheme();
  for (const QString& candidate : schemes) {
    // QUrl keeps schemes in lower case, so an exact comparison would miss "QQ..." and ids with
    // capitals.
    if (scheme.compare(candidate, Qt::CaseInsensitive) == 0) {
      shareLoginState().handledURLs.append(url);
      return true;
    }
  }
  return false;
}

QList<QUrl> ShareLoginKit::handledURLs() { return shareLoginState().handledURLs; }

void ShareLoginKit::applicationDidBecomeActive() {
  // A login or share the user left unfinished in the other app stays with its scripted outcome.
}

bool ShareLoginKit::isWeChatInstalled() { return ShareLoginBackend::isWeChatInstalled(); }

bool ShareLoginKit::isQQInstalled() { return ShareLoginBackend::isQQInstalled(); }

bool ShareLoginKit::isKnownPlatform(const QString& platformName) { return allPlatforms().contains(platformName); }

void ShareLoginKit::login(const QString& platformName, const std::shared_ptr<UIViewController>&,
                          Completion completion) {
  const QString platform = canonicalPlatform(platformName);
  ShareLoginResponse response;
  // The other known platforms, "wxtimeline" and "qzone", can be shared to but not logged in with.
  if (platform != QLatin1String("wxsession") && platform != QLatin1String("qq") && platform != QLatin1String("sina")) {
    response.responseCode = ShareLoginResponseCode::UnknownPlatform;
  } else {
    auto [code, account] = ShareLoginBackend::loginOutcome(platform);
    response.responseCode = code;
    if (code == ShareLoginResponseCode::Success) {
      // The scripted account may carry another name or none, and storeAccount() uses this field as
      // the key in both stores.
      account.platformName = platform;
      // Stored before the answer is delivered, so accountForPlatform() can find the account when
      // the completion runs. It is stored as well when there is no completion.
      storeAccount(account);
      response.account = account;
      // The access token is not in this map; callers find it in the response's account.
      response.data.insert(
          platform, QVariantMap{{"usid", account.usid}, {"username", account.userName}, {"icon", account.iconURL}});
    }
  }
  NSLog(QStringLiteral("ShareLogin: login %1 answered %2")
            .arg(platformName)
            .arg(static_cast<int>(response.responseCode)));
  deliver(std::move(completion), response);
}

void ShareLoginKit::getUserInfo(const QString& platformName, Completion completion) {
  const QString platform = canonicalPlatform(platformName);
  ShareLoginResponse response;
  // The information is given only for a platform with a stored account, which may come from an
  // earlier run. Without one the answer is UnknownPlatform, even for a platform the kit knows.
  if (!accountForPlatform(platform)) {
    response.responseCode = ShareLoginResponseCode::UnknownPlatform;
  } else {
    response.responseCode = ShareLoginResponseCode::Success;
    response.data = ShareLoginBackend::userInfo(platform);
  }
  deliver(std::move(completion), response);
}

std::optional<SocialAccount> ShareLoginKit::accountForPlatform(const QString& platformName) {
  const QString platform = canonicalPlatform(platformName);
  const QJsonObject stored = readAccounts(accountsFilePath()).value(platform).toObject();
  // A platform without an entry and an entry without fields both count as not logged in.
  if (stored.isEmpty()) return std::nullopt;
  SocialAccount account;
  account.platformName = platform;
  account.userName = stored.value("userName").toString();
  account.usid = stored.value("usid").toString();
  account.openId = stored.value("openId").toString();
  account.iconURL = stored.value("iconURL").toString();
  account.unionId = stored.value("unionId").toString();
  // Missing or unreadable text gives an invalid date, which isTokenValid() takes as no expiry.
  account.expirationDate = QDateTime::fromString(stored.value("expirationDate").toString(), Qt::ISODateWithMs);
  // A token missing from the Keychain does not hide the account: it comes back with an empty
  // token, and isTokenValid() then answers false.
  account.accessToken = Keychain::passwordForService(keychainService, platform).value_or(QString());
  return account;
}

bool ShareLoginKit::isTokenValid(const QString& platformName) {
  const auto account = accountForPlatform(platformName);
  if (!account || account->accessToken.isEmpty()) return false;
  // A token that expires exactly now is no longer valid. The time comes from the main run loop's
  // clock, not directly from the system.
  return !account->expirationDate.isValid() || account->expirationDate > RunLoop::main().currentDate();
}

void ShareLoginKit::removeAccount(const QString& platformName) {
  const QString platform = canonicalPlatform(platformName);
  QJsonObject accounts = readAccounts(accountsFilePath());
  accounts.remove(platform);
  // Written through QSaveFile so that a failed write leaves the old file whole, with the other
  // platforms' accounts in it.
  QSaveFile file(accountsFilePath());
  if (file.open(QIODevice::WriteOnly)) {
    file.write(QJsonDocument(accounts).toJson(QJsonDocument::Compact));
    file.commit();
  }
  // Done even when the file could not be written: an account that stays listed without its token
  // no longer counts as valid.
  Keychain::deletePasswordForService(keychainService, platform);
}

void ShareLoginKit::postShare(const QStringList& platformNames, const ShareContent& content,
                              const std::shared_ptr<UIViewController>&, Completion completion) {
  // The outcome is fixed here, during the call. An app installed or a script changed during the
  // response delay does not alter it.
  const ShareLoginResponse response = shareResponse(platformNames, content);
  NSLog(QStringLiteral("ShareLogin: share to %1 answered %2")
            .arg(platformNames.join(QLatin1Char(',')))
            .arg(static_cast<int>(response.responseCode)));
  deliverShare(std::move(completion), response);
}

QStringList ShareLoginKit::presentSnsIconSheet(const QString&, const ShareContent& content,
                                               const QStringList& platformNames, Completion completion) {
  QStringList offered;
  // An empty list means all platforms, in the order of allPlatforms().
  for (const QString& name : platformNames.isEmpty() ? allPlatforms() : platformNames) {
    // A platform is dropped only if it is both on the hide list and missing its app. With "qq" and
    // "wxsession" on the list and only WeChat installed, "qq" goes and "wxsession" stays. Unknown
    // names are dropped as well.
    if (isKnownPlatform(name) && !(shareLoginState().hiddenWhenMissing.contains(name) && appMissingFor(name))) offered << name;
  }
  shareLoginState().lastSheet = offered;
  // Shared by all copies of the choose function, so that only the first pick counts, however often
  // and from whichever copy the presenter calls it.
  auto answered = std::make_shared<bool>(false);
  // Captures everything by value, because a presenter may keep the function and call it long after
  // this method has returned.
  auto choose = [offered, content, completion, answered](const QString& picked) {
    if (*answered) return;
    *answered = true;
    ShareLoginResponse response;
    // An empty pick means the user closed the sheet; a name that was not offered is refused
    // without trying a share.
    if (picked.isEmpty()) response.responseCode = ShareLoginResponseCode::Cancel;
    else if (!offered.contains(picked)) response.responseCode = ShareLoginResponseCode::UnknownPlatform;
    else response = shareResponse({picked}, content);
    deliverShare(completion, response);
  };
  // A presenter takes precedence over the scripted pick. With neither, nothing is chosen and the
  // completion is not called.
  if (shareLoginState().sheetPresenter) shareLoginState().sheetPresenter(offered, choose);
  else if (!ShareLoginBackend::sheetSelection().isEmpty()) choose(ShareLoginBackend::sheetSelection());
  return offered;
}

void ShareLoginKit::setSheetPresenter(SheetPresenter presenter) { shareLoginState().sheetPresenter = std::move(presenter); }

QStringList ShareLoginKit::lastSheetPlatforms() { return shareLoginState().lastSheet; }

void ShareLoginKit::presentSinaEditor(const QString& text, const QByteArray& image,
                                      const std::shared_ptr<UIViewController>&, Completion finished) {
  // The text is recorded whatever the share then answers, including when text and image are both
  // empty and the answer is EmptyContent.
  shareLoginState().sinaEditorTexts.append(text);
  ShareContent content;
  content.text = text;
  content.image = image;
  deliverShare(std::move(finished), shareResponse({QStringLiteral("sina")}, content));
}

QStringList ShareLoginKit::sinaEditorTexts() { return shareLoginState().sinaEditorTexts; }

void ShareLoginKit::setFollowWeiboUids(const QVariantMap& accounts) { shareLoginState().followWeiboUids = accounts; }

QVariantMap ShareLoginKit::followWeiboUids() { return shareLoginState().followWeiboUids; }

// Clears only the state in memory. The accounts file and the Keychain tokens stay, so stored
// logins are still found afterwards.
void ShareLoginKit::reset(TestResetKey) { shareLoginState() = ShareLoginState{}; }

QString ShareLoginKit::canonicalPlatform(const QString& platformName) {
  return platformName == QLatin1String("wechat") ? QStringLiteral("wxsession") : platformName;
}

bool ShareLoginKit::appMissingFor(const QString& platformName) {
  if (platformName == QLatin1String("wxsession") || platformName == QLatin1String("wxtimeline"))
    return !isWeChatInstalled();
  if (platformName == QLatin1String("qq") || platformName == QLatin1String("qzone")) return !isQQInstalled();
  // Sina needs no app, so it is not reported as missing.
  return false;
}

// Gives one answer for all the platforms together: Success only if each of them succeeds. The
// first failure ends the loop and clears what was collected, so sharing to "sina" and "qq" without
// the QQ app answers NotInstalled with no data, even if "sina" was scripted to succeed.
ShareLoginResponse ShareLoginKit::shareResponse(const QStringList& platformNames, const ShareContent& content) {
  ShareLoginResponse response;
  if (content.isEmpty()) {
    response.responseCode = ShareLoginResponseCode::EmptyContent;
    return response;
  }
  if (platformNames.isEmpty()) {
    response.responseCode = ShareLoginResponseCode::UnknownPlatform;
    return response;
  }
  for (const QString& name : platformNames) {
    ShareLoginResponseCode code = ShareLoginBackend::shareOutcome(name);
    // These two checks override the script, so a platform scripted to succeed still fails if it is
    // unknown or its app is missing.
    if (!isKnownPlatform(name)) code = ShareLoginResponseCode::UnknownPlatform;
    else if (appMissingFor(name)) code = ShareLoginResponseCode::NotInstalled;
    if (code != ShareLoginResponseCode::Success) {
      response.responseCode = code;
      response.data.clear();
      return response;
    }
    response.data.insert(name, QString());
  }
  response.responseCode = ShareLoginResponseCode::Success;
  return response;
}

void ShareLoginKit::deliverShare(Completion completion, const ShareLoginResponse& response) {
  // The wrapper is never empty, so deliver() runs it and the toast appears even when the caller
  // gave no completion. The toast comes first, before the completion can change the window.
  deliver(
      [completion = std::move(completion)](const ShareLoginResponse& answer) {
        showFinishToast(answer);
        if (completion) completion(answer);
      },
      response);
}

void ShareLoginKit::showFinishToast(const ShareLoginResponse& response) {
  const auto& s = shareLoginState();
  // A cancelled share is the user's own choice and gets no toast.
  const bool refused = !response.succeeded() && response.responseCode != ShareLoginResponseCode::Cancel;
  auto window = UIWindow::keyWindow();
  // The settings and the key window are read when the answer arrives, so a change made after the
  // share began still counts.
  if (s.finishToastHidden || !refused || !window) return;
  auto toast = ProgressHUD::showHUDAddedTo(window, true);
  toast->setMode(ProgressHUDMode::Text);
  toast->setLabelText(kShareFailedText);
  toast->setYOffset(finishToastOffset(s.finishToastPosition) * window->bounds().height());
  // Takes the toast out of the window once hidden; otherwise toasts would pile up there.
  toast->setRemoveFromSuperViewOnHide(true);
  toast->hide(true, kFinishToastSeconds);
}

// The completion does not run inside the call that led here: without a delay it waits for the next
// turn of the main run loop. Callers can therefore finish their own setup after asking.
void ShareLoginKit::deliver(Completion completion, const ShareLoginResponse& response) {
  if (!completion) return;
  auto task = [completion = std::move(completion), response] { completion(response); };
  const double delay = ShareLoginBackend::responseDelay();
  if (delay > 0) dispatchAfter(delay, std::move(task));
  else RunLoop::main().post(std::move(task));
}

void ShareLoginKit::storeAccount(const SocialAccount& account) {
  // The whole file is read and written again, so that the other platforms' accounts are kept; an
  // existing entry for this platform is replaced.
  QJsonObject accounts = readAccounts(accountsFilePath());
  accounts.insert(account.platformName,
                  QJsonObject{{"userName", account.userName},
                              {"usid", account.usid},
                              {"openId", account.openId},
                              {"iconURL", account.iconURL},
                              {"unionId", account.unionId},
                              {"expirationDate", account.expirationDate.toString(Qt::ISODateWithMs)}});
  // QSaveFile does not create missing directories, so the first login would otherwise have nowhere
  // to write.
  QDir().mkpath(QFileInfo(accountsFilePath()).absolutePath());
  QSaveFile file(accountsFilePath());
  if (!file.open(QIODevice::WriteOnly) || !file.write(QJsonDocument(accounts).toJson(QJsonDocument::Compact)) ||
      !file.commit())
    NSLog(QStringLiteral("ShareLogin: account of %1 not stored").arg(account.platformName));
  // The token goes to the Keychain only, not into the JSON file. A failure of either store is
  // logged and does not change the login's answer.
  if (!Keychain::setPassword(account.accessToken, keychainService, account.platformName))
    NSLog(QStringLiteral("ShareLogin: token of %1 not stored").arg(account.platformName));
}

QString ShareLoginKit::accountsFilePath() {
  return Sandbox::libraryDirectory() + QStringLiteral("/ShareLoginKit/accounts.json");
}
