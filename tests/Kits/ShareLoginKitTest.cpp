/*
 * Drives ShareLoginKit's login, direct post and icon sheet with outcomes scripted in
 * ShareLoginBackend and checks what the kit answers, stores and logs. A test scripts an outcome,
 * starts the call and turns the main run loop, because answers arrive there and not inside the
 * call. A platform with no scripted outcome answers NetworkError, which several cases use as their
 * sign that a request got as far as the backend. The tests have no fixture, and some begin by
 * expecting nothing set up, so they depend on starting with fresh kit, backend and settings state.
 */
#include "Device/Keychain.h"
#include "Device/KeychainFileStore.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"
#include "Kits/KitKeys.h"
#include "Kits/ShareLoginBackend.h"
#include "Kits/ShareLoginKit.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Registers the app ids from which the kit derives its callback schemes, and the secrets that the
// log test later searches for.
void setUpAsTheApplicationDoes() {
  const QString url = "http://localhost/vorlaversion1/share/shareApp";
  ShareLoginKit::setAppKey(KitKeys::vendorAppKey());
  ShareLoginKit::setWXAppId(KitKeys::weChatAppId(), KitKeys::weChatAppSecret(), url);
  ShareLoginKit::setQQWithAppId(KitKeys::qqAppId(), KitKeys::qqAppKey(), url);
  ShareLoginKit::openNewSinaSSOWithRedirectURL(KitKeys::sinaRedirectURL());
}

// Returns all the answers, not just the first, so that callers can check there was exactly one.
// The completion refers to the local list and so must not run after the return.
QList<ShareLoginResponse> collect(const std::function<void(ShareLoginKit::Completion)>& call) {
  QList<ShareLoginResponse> responses;
  call([&responses](const ShareLoginResponse& r) { responses.append(r); });
  EXPECT_TRUE(responses.isEmpty()) << "answered before the run loop turned";
  // Runs the full second instead of stopping at the first answer, so a second one would be caught
  // too.
  RunLoop::main().runFor(1.0);
  return responses;
}

// Sets neither platformName nor expirationDate: the login test expects the name to be filled in on
// the way, and the keychain test expects an account without a date to count as valid.
SocialAccount weChatAccount() {
  SocialAccount account;
  account.userName = "小明";
  account.usid = "wx-usid";
  account.openId = "oPENID123";
  account.accessToken = "ACCESS-TOKEN-7f3a";
  account.iconURL = "http://img.example/icon.png";
  account.unionId = "uNION9";
  return account;
}

// Searches the raw bytes of every file it can open, hidden ones included, and skips those under
// the keychain's own directory. The skip compares path prefixes, so the given directory and the
// keychain's must be written in the same form.
bool anyFileBelowContains(const QString& directory, const QByteArray& needle) {
  QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle) &&
        !file.fileName().startsWith(KeychainFileStore::directory()))
      return true;
  }
  return false;
}

}  // namespace

TEST(ShareLoginKit, HandsOverOnlyItsOwnCallbackSchemes) {
  const struct {
    const char* url;
    bool handled;
  } cases[] = {
      {"wx3f8a2c6e9d1b4a70://oauth?code=abc", true},
      {"tencent1104827365://qzapp/mqzone/0", true},
      {"QQ41DA53E5://response_from_qq?source=qq", true},  // 1104827365 in hexadecimal
      {"wb2045436852://response?id=1", true},
      {"Vorla://%E4%BD%A0%E5%A5%BD", false},
      {"wxffffffffffffffff://oauth", false},
      {"https://www.example.com/", false},
      {"", false},
  };
  // Has to come before the setup: the same scheme is accepted afterwards, so the refusal here is
  // due to the unregistered app id alone.
  EXPECT_FALSE(ShareLoginKit::handleOpenURL(QUrl("wx3f8a2c6e9d1b4a70://oauth"))) << "not set up yet";
  setUpAsTheApplicationDoes();
  for (const auto& c : cases) EXPECT_EQ(ShareLoginKit::handleOpenURL(QUrl(c.url)), c.handled) << c.url;
  // Four of the eight cases are handled; neither the refused URLs nor the one tried before the
  // setup are recorded.
  EXPECT_EQ(ShareLoginKit::handledURLs().size(), 4);
}

TEST(ShareLoginKit, InstalledAppsFromBackendElseSettingsElseNone) {
  EXPECT_FALSE(ShareLoginKit::isWeChatInstalled());
  EXPECT_FALSE(ShareLoginKit::isQQInstalled());
  Settings::setValue("qqInstalled", true);
  EXPECT_TRUE(ShareLoginKit::isQQInstalled());
  // The setting still says true at this point, so the false answer shows that the backend's value
  // wins over it.
  ShareLoginBackend::setQQInstalled(false);
  EXPECT_FALSE(ShareLoginKit::isQQInstalled());
  ShareLoginBackend::setWeChatInstalled(true);
  EXPECT_TRUE(ShareLoginKit::isWeChatInstalled());
}

TEST(ShareLoginKit, LoginOutcomesComeFromTheBackendOnce) {
  setUpAsTheApplicationDoes();
  auto login = [](const QString& platform) {
    return collect([&](ShareLoginKit::Completion c) { ShareLoginKit::login(platform, nullptr, c); });
  };

  QList<ShareLoginResponse> r = login("wxsession");
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].responseCode, ShareLoginResponseCode::NetworkError) << "nothing scripted: no service";
  EXPECT_FALSE(r[0].account);

  ShareLoginBackend::setLoginOutcome("qq", ShareLoginResponseCode::Cancel);
  r = login("qq");
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].responseCode, ShareLoginResponseCode::Cancel);
  EXPECT_FALSE(ShareLoginKit::accountForPlatform("qq"));

  // An unknown name gets its own code, not the NetworkError of a known platform without a script.
  r = login("renren");
  ASSERT_EQ(r.size(), 1);
  EXPECT_EQ(r[0].responseCode, ShareLoginResponseCode::UnknownPlatform);

  ShareLoginBackend::setLoginOutcome("wxsession", ShareLoginResponseCode::Success, weChatAccount());
  r = login("wxsession");
  ASSERT_EQ(r.size(), 1);
  ASSERT_TRUE(r[0].succeeded());
  ASSERT_TRUE(r[0].account);
  EXPECT_EQ(r[0].account->openId, "oPENID123");
  EXPECT_EQ(r[0].account->accessToken, "ACCESS-TOKEN-7f3a");
  EXPECT_EQ(r[0].account->platformName, "wxsession");
  EXPECT_EQ(r[0].data.value("wxsession").toMap().value("usid"), "wx-usid");
}

TEST(ShareLoginKit, KeepsTheAccountWithItsTokenInTheKeychain) {
  ShareLoginBackend::setLoginOutcome("wxsession", ShareLoginResponseCode::Success, weChatAccount());
  SocialAccount sina = weChatAccount();
  sina.accessToken = "SINA-TOKEN";
  // Two logins of one second each follow, so about 58 seconds remain at the first validity check;
  // the 61 seconds run after it pass the expiry.
  sina.expirationDate = RunLoop::main().currentDate().addSecs(60);
  ShareLoginBackend::setLoginOutcome("sina", ShareLoginResponseCode::Success, sina);
  collect([](ShareLoginKit::Completion c) { ShareLoginKit::login("wxsession", nullptr, c); });
  collect([](ShareLoginKit::Completion c) { ShareLoginKit::login("sina", nullptr, c); });

  const auto stored = ShareLoginKit::accountForPlatform("wechat");  // the application's name for it
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->accessToken, "ACCESS-TOKEN-7f3a");
  EXPECT_EQ(stored->unionId, "uNION9");
  EXPECT_TRUE(ShareLoginKit::isTokenValid("wechat"));
  EXPECT_FALSE(ShareLoginKit::isTokenValid("qq"));
  EXPECT_FALSE(anyFileBelowContains(Sandbox::root(), "ACCESS-TOKEN-7f3a")) << "token outside the keychain";

  EXPECT_TRUE(ShareLoginKit::isTokenValid("sina"));
  RunLoop::main().runFor(61.0);
  EXPECT_FALSE(ShareLoginKit::isTokenValid("sina")) << "expired";

  // Removal by the application's name must also clear what was stored under the kit's name,
  // wxsession, including the keychain item.
  ShareLoginKit::removeAccount("wechat");
  EXPECT_FALSE(ShareLoginKit::accountForPlatform("wxsession"));
  EXPECT_FALSE(Keychain::passwordForService("ShareLoginKit", "wxsession"));
}

TEST(ShareLoginKit, SecretsAndTokensNeverReachTheLog) {
  // Capturing starts before the setup so that lines logged while the secrets are registered are
  // searched as well.
  SystemLog::Capture capture;
  setUpAsTheApplicationDoes();
  ShareLoginBackend::setLoginOutcome("wxsession", ShareLoginResponseCode::Success, weChatAccount());
  collect([](ShareLoginKit::Completion c) { ShareLoginKit::login("wxsession", nullptr, c); });
  // No outcome is scripted for qq, so the log of a failed login is covered too.
  collect([](ShareLoginKit::Completion c) { ShareLoginKit::login("qq", nullptr, c); });
  ASSERT_FALSE(capture.lines().isEmpty()) << "the kit logs its logins";
  for (const QString& secret : {KitKeys::weChatAppSecret(), KitKeys::qqAppKey(), QString("ACCESS-TOKEN-7f3a")})
    EXPECT_FALSE(capture.lines().join('\n').contains(secret)) << secret.toStdString();
}

TEST(ShareLoginKit, DirectPostOutcomes) {
  const ShareContent content{"标题", "正文", QByteArray("\x89PNG", 4), {}, "http://localhost/share"};
  ShareLoginBackend::setShareOutcome("wxtimeline", ShareLoginResponseCode::Success);
  ShareLoginBackend::setShareOutcome("qzone", ShareLoginResponseCode::Success);
  ShareLoginBackend::setShareOutcome("sina", ShareLoginResponseCode::Success);
  // QQ stays installed for all cases; only WeChat's presence varies.
  ShareLoginBackend::setQQInstalled(true);
  // One platform that is not installed refuses the whole post: sina with wxsession gives
  // NotInstalled although sina is scripted to succeed. An empty platform list counts as unknown.
  const struct {
    QStringList platforms;
    bool weChatInstalled;
    ShareContent content;
    ShareLoginResponseCode code;
  } cases[] = {
      {{"wxtimeline"}, true, content, ShareLoginResponseCode::Success},
      {{"wxtimeline"}, false, content, ShareLoginResponseCode::NotInstalled},
      {{"wxsession"}, true, content, ShareLoginResponseCode::NetworkError},  // not scripted
      {{"sina", "qzone"}, false, content, ShareLoginResponseCode::Success},
      {{"sina", "wxsession"}, false, content, ShareLoginResponseCode::NotInstalled},
      {{"qzone"}, true, ShareContent{}, ShareLoginResponseCode::EmptyContent},
      {{"douban"}, true, content, ShareLoginResponseCode::UnknownPlatform},
      {{}, true, content, ShareLoginResponseCode::UnknownPlatform},
  };
  for (const auto& c : cases) {
    ShareLoginBackend::setWeChatInstalled(c.weChatInstalled);
    const auto r = collect(
        [&](ShareLoginKit::Completion done) { ShareLoginKit::postShare(c.platforms, c.content, nullptr, done); });
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].responseCode, c.code) << c.platforms.join(',').toStdString();
    // A refused post must name no platform. The keys of a QMap come sorted, so sina, qzone is
    // compared as qzone, sina.
    QStringList reached = r[0].succeeded() ? c.platforms : QStringList{};
    reached.sort();
    EXPECT_EQ(r[0].data.keys(), reached);
  }
}

TEST(ShareLoginKit, IconSheetOffersInstalledPlatformsAndAnswersThePick) {
  // These platforms are left out while their app is not installed. Sina is not listed and is
  // offered regardless, which gives three entries without QQ and five with it.
  ShareLoginKit::hideNotInstallPlatforms({"qq", "qzone", "wxsession", "wxtimeline"});
  ShareLoginBackend::setWeChatInstalled(true);
  const ShareContent content{{}, "text", {}, {}, {}};
  EXPECT_EQ(ShareLoginKit::presentSnsIconSheet("key", content, {}, nullptr),
            (QStringList{"sina", "wxsession", "wxtimeline"}));
  ShareLoginBackend::setQQInstalled(true);
  EXPECT_EQ(ShareLoginKit::presentSnsIconSheet("key", content, {}, nullptr).size(), 5);

  QStringList shown;
  std::function<void(const QString&)> choose;
  // Keeps the callback so that the pick can be made after the sheet call has returned, as a user
  // would.
  ShareLoginKit::setSheetPresenter([&](const QStringList& platforms, std::function<void(const QString&)> c) {
    shown = platforms;
    choose = std::move(c);
  });
  ShareLoginBackend::setShareOutcome("qq", ShareLoginResponseCode::Success);
  QList<ShareLoginResponse> responses;
  ShareLoginKit::presentSnsIconSheet("key", content, {"qq", "sina"},
                                     [&](const ShareLoginResponse& r) { responses.append(r); });
  EXPECT_EQ(shown, (QStringList{"qq", "sina"}));
  ASSERT_TRUE(choose);
  choose("qq");
  choose("sina");  // a second pick of the same sheet is ignored
  RunLoop::main().runFor(1.0);
  ASSERT_EQ(responses.size(), 1);
  EXPECT_TRUE(responses[0].succeeded());
  EXPECT_TRUE(responses[0].data.contains("qq"));
}

TEST(ShareLoginKit, IconSheetWithoutPresenterUsesTheScriptedPickOrNothing) {
  const ShareContent content{{}, "text", {}, {}, {}};
  int answers = 0;
  ShareLoginKit::presentSnsIconSheet("key", content, {}, [&](const ShareLoginResponse&) { ++answers; });
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(answers, 0) << "nobody picked anything";

  QList<ShareLoginResponse> responses;
  // Stands in for the user's pick. Sina has no share outcome, so NetworkError shows that the pick
  // was really posted, and that text alone is enough content.
  ShareLoginBackend::setSheetSelection("sina");
  ShareLoginKit::presentSnsIconSheet("key", content, {}, [&](const ShareLoginResponse& r) { responses.append(r); });
  RunLoop::main().runFor(1.0);
  ASSERT_EQ(responses.size(), 1);
  EXPECT_EQ(responses[0].responseCode, ShareLoginResponseCode::NetworkError);
}
