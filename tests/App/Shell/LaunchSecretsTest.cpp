// A launch and the keychain: the first frame is drawn before any secret is read, so a locked keyring's prompt
// holds up no frame, and the requests the first screens make still carry the tokens they should.
#include "ShellTestFixture.h"

#include "Chat/DmHttpTool.h"
#include "Chat/ZelHttpTool.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLSessionFiles.h"

#include "AccountStore.h"
#include "Device/Keychain.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunitySession.h"
#include "UIKit/Renderer.h"
#include "UIKit/UIWindow.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace {

constexpr qint64 kSignedInUser = 1101;
const QString kSignedInPhone = QStringLiteral("13800138001");
const QString kRecommendPagePath = DevServer::longBasePath() + "/recommend/getRecommendPage";

class LaunchSecretsTest : public ShellTestFixture {
protected:
  void SetUp() override {
    ShellTestFixture::SetUp();
    // Later launches: the guide is behind the user.
    UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
    UserDefaults::standardUserDefaults().synchronize();
  }

  // The sandbox a login leaves: the phone login, the content server's token and the community session.
  void signIn() {
    ASSERT_TRUE(VLSessionFiles::savePhoneLogin(kSignedInPhone, QStringLiteral("vorla123")));
    storedToken_ = server().accounts()->issueToken(kSignedInUser);
    ASSERT_TRUE(VLSessionFiles::saveUserToken(storedToken_));
    CommunityAccount account;
    account.platformType = CommunityAccount::selfAccountType;
    account.usid = QString::number(kSignedInUser);
    account.name = QStringLiteral("小雨");
    account.token = storedToken_;
    bool answered = false;
    CommunityActions::login(account, [&answered](const QList<CommunityUserRef>&, const NSError&) { answered = true; });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered; }, 10.0));
    ASSERT_TRUE(CommunitySession::sharedSession().isLoggedIn());
  }

  // What the program's first-frame mode does right after the launch.
  static bool drawFirstFrame() {
    for (const auto& window : UIWindow::windows()) window->layoutIfNeeded();
    return !Renderer::renderScreen().isNull();
  }

  QString storedToken_;
};

}  // namespace

TEST_F(LaunchSecretsTest, ASignedInLaunchDrawsItsFirstFrameFirstAndItsRequestsCarryTheTokenItsLoginBrings) {
  signIn();
  terminateProcess();
  server().clearRequests();
  const int readsBefore = Keychain::readCount();

  launch();
  ASSERT_TRUE(drawFirstFrame());
  EXPECT_EQ(Keychain::readCount(), readsBefore) << "a keychain read came before the first frame";
  EXPECT_TRUE(CommunitySession::sharedSession().isLoggedIn()) << "the frame shows the archived community session";
  // Requests made while the launch's login is still to come: a screen's, and the friend search's add-friend request
  // through the shared request manager.
  bool answered = false;
  VLHTTPTool::getRequestWithUrlStr(
      server().baseUrl() + "/recommend/getRecommendPage", std::nullopt, [&](const QJsonValue&) { answered = true; },
      [&](const NSError&) { answered = true; });
  std::optional<bool> friendAdded;
  ZelHttpTool::shareInstance().addFriends(kSignedInUser, kSignedInUser + 1, [&](bool added) { friendAdded = added; });
  EXPECT_EQ(Keychain::readCount(), readsBefore) << "a request read the token before the first frame";

  ASSERT_TRUE(waitForPosted(QStringLiteral("USER_RELOGIN_SUCCEED")));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered && friendAdded.has_value(); }, 10.0));
  RunLoop::main().runFor(2.0);
  const QString newToken = VLSessionFiles::userToken();
  ASSERT_NE(newToken, storedToken_) << "the automatic login brought a token of its own";

  // The automatic login ended the stored token: every content-server request that carries a token waited for the
  // login's answer and carries its new one, so none was refused. Only the server probe, which asks whether the
  // server answers at all, and the login itself go without.
  int withToken = 0;
  bool probeSeen = false;
  for (const DevServerRequest& request : server().requests()) {
    if (!request.path.startsWith(DevServer::shortBasePath())) continue;
    SCOPED_TRACE(request.path.toStdString());
    const QString sent = QString::fromUtf8(request.header(VLHTTPTool::userTokenField().toUtf8()));
    if (sent.isEmpty() && request.path == kRecommendPagePath && !std::exchange(probeSeen, true)) continue;
    if (request.path == DevServer::longBasePath() + "/user/login") continue;
    EXPECT_EQ(sent, newToken) << "a request went out with the token the launch's login ended";
    withToken += !sent.isEmpty();
  }
  EXPECT_GE(withToken, 2) << "the requests made before the login answered";
}

// Reading the token directly while the launch's login is out would send the token that login ends: a programming
// error the debug check stops, where withUserToken waits.
TEST(LaunchSecretsDeathTest, ReadingTheTokenBesideTheWaitingRoadIsCaught) {
  EXPECT_DEATH(
      {
        VLSessionFiles::holdTokenForLogin();
        VLSessionFiles::userToken();
      },
      "check failed: !tokenHold");
}

TEST_F(LaunchSecretsTest, ALaunchWithNobodyLoggedInReadsNoSecretAtAll) {
  // A login the server refused at an earlier launch left its token behind, without a login file.
  ASSERT_TRUE(VLSessionFiles::saveUserToken(server().accounts()->issueToken(kSignedInUser)));
  terminateProcess();
  const int readsBefore = Keychain::readCount();

  launch();
  ASSERT_TRUE(drawFirstFrame());
  RunLoop::main().runFor(2.0);
  EXPECT_EQ(Keychain::readCount(), readsBefore) << "a logged-out launch has no secret to read";
  for (const DevServerRequest& request : server().requests())
    EXPECT_FALSE(request.hasHeader(VLHTTPTool::userTokenField().toUtf8())) << request.path.toStdString();
}

// A launch whose keychain gives none of the login's secrets, as after a cancelled unlock: the community session is
// logged out for its missing token, the automatic login cannot run, and the logged-out sandbox it leaves keeps no
// secret of the login, the contacts cookie included.
TEST_F(LaunchSecretsTest, ALaunchWhoseKeychainGivesNoSecretLeavesNoneOfTheLoginBehind) {
  signIn();
  const QString user = QString::number(kSignedInUser);
  ASSERT_TRUE(Keychain::setPassword(QStringLiteral("JSESSIONID=contacts"), DmHttpTool::kCookieService, user));
  ASSERT_TRUE(Keychain::deletePasswordForService(QStringLiteral("Vorla login.plist"), kSignedInPhone));
  ASSERT_TRUE(Keychain::deletePasswordForService(QStringLiteral("community"), QStringLiteral("session")));
  terminateProcess();

  launch();
  ASSERT_TRUE(RunLoop::main().runUntil([] { return !VLSessionFiles::hasStoredLogin(); }, 10.0));
  RunLoop::main().runFor(1.0);
  EXPECT_FALSE(CommunitySession::sharedSession().isLoggedIn());
  EXPECT_FALSE(Keychain::passwordForService(DmHttpTool::kCookieService, user)) << "the contacts cookie stayed";
  EXPECT_FALSE(Keychain::passwordForService(QStringLiteral("Vorla userToken"), QStringLiteral("userToken")));
}
