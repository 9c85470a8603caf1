/*
 * Follows the login screen from the typed texts to the stored session. Most tests open it through
 * the fixture, log in by form or platform and then check three sides: what the screen shows, what
 * the server was asked and what was written to disk or to the current VLLoginSingle. Server
 * overrides supply refusals, silence and late answers. Two clocks matter here: the driver steps
 * the run loop's clock, while replies arrive in real time, so tests wait for a condition where a
 * request is involved and step the clock for toasts, transitions and time-outs.
 */
#include "Account/VLCustomTextField.h"
#include "VL_RegisterAndLoginViewControllerTestAPI.h"
#include "Account/VLLoginView.h"
#include "Account/VLLogoAndBackView.h"
#include "Account/VLRegisterAndLoginView.h"
#include "Account/VL_RegisterAndLoginViewController.h"
#include "Shell/VLUserGuideViewController.h"

#include "AccountRoutes.h"
#include "LoginScreenFixture.h"
#include "TestEnvironment.h"
#include "DevServerReply.h"
#include "Device/Keychain.h"
#include "Foundation/KeyedUnarchiver.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/PropertyList.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Settings.h"
#include "Foundation/SystemLog.h"
#include "Kits/ShareLoginBackend.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLCustomButton.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLSessionFiles.h"
#include "ScreenDriver.h"
#include "UIKit/ProgressHUD.h"
#include "UIKit/UIButton.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UIScreen.h"
#include "UIKit/UIScrollView.h"
#include "UIKit/UITextField.h"
#include "VLLoginViewTestAPI.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kLoginPath = DevServer::longBasePath() + "/user/login";
// A platform login appends three segments to this: the platform's word, the account's id and the
// token.
const QString kPlatformPrefix = DevServer::shortBasePath() + "/user/thirdPart/register/";

class LoginScreenTest : public LoginScreenFixture {};

}  // namespace

TEST_F(LoginScreenTest, TheTextsAreCheckedInOrderBeforeAnythingIsSent) {
  struct Case {
    const char* phone;
    const char* password;
    const char* toast;  // nullptr: the request goes out
  };
  // Rows that break two rules show which check comes first: "1380013800" has ten digits and its
  // password "1" is too short as well, yet the toast is about the phone's length. The last row has
  // eleven digits and six characters, the shortest password that goes out.
  const Case cases[] = {
      {"", "", "手机号和密码同时为空"},        {"", "secret1", "手机号为空"},
      {"13800138000", "", "密码为空"},         {"13800138000", "12345", "密码长度应大于6位"},
      {"1380013800", "1", "手机号长度不正确"}, {"138001380000", "vorla123", "手机号长度不正确"},
      {"13800138001", "123456", nullptr},
  };
  for (const auto& c : cases) {
    // The server's list outlives a row, so it is emptied for the counts below to start from zero.
    server().clearRequests();
    auto screen = open();
    logIn(*screen, QString::fromUtf8(c.phone), QString::fromUtf8(c.password));
    driver_.runFor(0.1);
    // The wait's result is not used: after two seconds at most, the count is checked below, where
    // a failure names the phone.
    if (!c.toast) RunLoop::main().runUntil([&] { return requestsTo(kLoginPath) == 1; }, 2);
    if (c.toast) {
      EXPECT_EQ(toasts(*screen->view()), QStringList{QString::fromUtf8(c.toast)}) << c.phone << "/" << c.password;
      EXPECT_EQ(requestsTo(kLoginPath), 0);
    } else {
      EXPECT_EQ(requestsTo(kLoginPath), 1) << c.phone;
    }
    host_->dismissViewControllerAnimated(false);
    driver_.runFor(9);
  }
}

TEST_F(LoginScreenTest, ARefusalShowsTheMessageOfItsErrorTypeAndKeepsTheTexts) {
  const std::pair<int, const char*> cases[] = {{0, "用户名不存在"}, {1, "密码错误"}, {2, "未获取到客户端JSON参数"}};
  for (const auto& [errorType, message] : cases) {
    // A userId of -1 makes the reply a refusal, and errorType alone then selects the message.
    server().setOverride(kLoginPath, DevServerReply::json(QJsonObject{{"userId", -1}, {"errorType", errorType}}));
    auto screen = open();
    logIn(*screen, AccountRoutes::kSamplePhone, QStringLiteral("wrongpass"));
    const QString expected = QString::fromUtf8(message);
    // The wait may run out silently; the check after it fails with the error type in its message.
    RunLoop::main().runUntil([&] { return toasts(*screen->view()).contains(expected); });
    EXPECT_TRUE(toasts(*screen->view()).contains(expected)) << errorType;
    // The guard must be down after a refusal, or the texts that were kept could not be sent again.
    EXPECT_FALSE(screen->requestGuardRunning());
    EXPECT_FALSE(loggedIn());
    EXPECT_EQ(VL_RegisterAndLoginViewControllerTestAPI::loginView(*screen)->password()->text(), QStringLiteral("wrongpass"));
    EXPECT_EQ(host_->presentedViewController(), screen);
    EXPECT_FALSE(VLSessionFiles::phoneLogin());
    // The host presents one screen at a time, so this one has to go before the next error type
    // opens its own.
    host_->dismissViewControllerAnimated(false);
    driver_.runFor(2);
  }
}

TEST_F(LoginScreenTest, APhoneLoginWritesTheLoginFileArchivesTheLocalSessionAndEnds) {
  // The local session gets recognisable values, so that the archive read back later can be told
  // from the record of the user who logs in.
  auto before = VLLoginSingle::newinstance();
  before->userID = -1;
  before->userName = QStringLiteral("本地用户");
  auto opener = std::make_shared<LoginOpener>();
  int blockRuns = 0;
  auto screen = open();
  screen->setLoginStyle(1);
  screen->setDelegate(opener);
  // A login is announced in three ways: by the notification the fixture counts, by the delegate
  // and by this block. Each has to arrive once.
  screen->getLoginWithBlock([&] { ++blockRuns; });

  logIn(*screen, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  // The notification marks the accepted login; the second after it leaves time for the screen to
  // be dismissed.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return relogins_ == 1; }));
  driver_.runFor(1);

  EXPECT_TRUE(loggedIn());
  EXPECT_EQ(VLLoginSingle::newinstance()->userID, AccountRoutes::kSampleUserId);
  EXPECT_EQ(VLCommonSingleValueModel::newinstance()->remainUserName, AccountRoutes::kSamplePhone);
  const auto plist = PropertyList::dictionaryWithContentsOfFile(VLSessionFiles::loginPath());
  ASSERT_TRUE(plist);
  // phoneLogin() still returns the password below, so it must come from somewhere other than this
  // file.
  EXPECT_EQ(plist->keys(), QStringList{QStringLiteral("name")}) << "the password is not in the file";
  EXPECT_EQ(plist->value("name").toString(), AccountRoutes::kSamplePhone);
  EXPECT_EQ(VLSessionFiles::phoneLogin()->password, AccountRoutes::kSamplePassword);

  EXPECT_EQ(opener->logins, 1);
  EXPECT_EQ(blockRuns, 1);
  EXPECT_EQ(host_->presentedViewController(), nullptr);
  // The picture is fetched separately from the login reply, so it may still be missing when the
  // notification arrives.
  RunLoop::main().runUntil([] { return VLLoginSingle::newinstance()->userPhoto != nullptr; });
  EXPECT_TRUE(VLLoginSingle::newinstance()->userPhoto) << "the avatar arrives without blocking the reply";

  // Kept so that the signed-in record can be put back after the decoding below has replaced it.
  const auto signedIn = VLLoginSingle::newinstance();
  // Decoding makes the decoded record the current one: last.
  const auto local = KeyedUnarchiver::unarchiveObjectWithFile(VLSessionFiles::localLoginSinglePath());
  ASSERT_TRUE(local);
  auto localRecord = std::dynamic_pointer_cast<VLLoginSingle>(local);
  ASSERT_TRUE(localRecord);
  // The archive must hold the session as it was before the login: id -1, the local name and not
  // logged in.
  EXPECT_EQ(localRecord->userID, -1);
  EXPECT_EQ(localRecord->userName, QStringLiteral("本地用户"));
  EXPECT_FALSE(localRecord->isLogined);

  // A login over a login leaves the local user's archive as it was.
  VLLoginSingle::newinstanceWith(signedIn);
  ASSERT_TRUE(loggedIn());
  auto again = open();
  again->setLoginStyle(1);
  logIn(*again, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return relogins_ == 2; }));
  const auto stillLocal = std::dynamic_pointer_cast<VLLoginSingle>(
      KeyedUnarchiver::unarchiveObjectWithFile(VLSessionFiles::localLoginSinglePath()));
  ASSERT_TRUE(stillLocal);
  // Had the second login archived the session it replaced, the file would now hold the signed-in
  // user, with isLogined true.
  EXPECT_EQ(stillLocal->userName, QStringLiteral("本地用户"));
  EXPECT_FALSE(stillLocal->isLogined);
}

TEST_F(LoginScreenTest, ASecondTapWhileALoginRunsSendsNothing) {
  // The server records the request but does not answer, so the guard stays up until the time-out.
  server().setOverride(kLoginPath, DevServerReply::silence());
  auto screen = open();
  // The start for the time-out's arithmetic further down. If 1.2 seconds have gone by when that
  // line is reached, it steps kRequestTimeout + 0.5 - 1.2 seconds; the lower bound of 0 prevents a
  // negative step.
  const double tapped = RunLoop::main().now();
  logIn(*screen, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  RunLoop::main().runUntil([&] { return requestsTo(kLoginPath) == 1; });
  EXPECT_TRUE(screen->requestGuardRunning());
  // This tap falls while the guard is up; the second that follows gives a wrongly sent request
  // time to show in the count.
  driver_.tap(VLLoginViewTestAPI::loginButton(*VL_RegisterAndLoginViewControllerTestAPI::loginView(*screen)).get());
  driver_.runFor(1);
  EXPECT_EQ(requestsTo(kLoginPath), 1);
  // The clock followed real time while the request went out: a fixed step from here could pass the toast's life.
  driver_.runFor(std::max(0.0, tapped + VL_RegisterAndLoginViewController::kRequestTimeout + 0.5 - RunLoop::main().now()));
  EXPECT_TRUE(toasts(*screen->view()).contains(QStringLiteral("请求超时,请检查你的网络状态")));
  EXPECT_FALSE(loggedIn());
}

TEST_F(LoginScreenTest, AnAnswerAfterTheTimeOutIsIgnored) {
  // The body comes from the route's own function for valid credentials, so it would log the user
  // in if it came in time; only its lateness can keep the session out.
  const QJsonObject accepted = AccountRoutes::loginReply(
      QJsonObject{{"telnumber", AccountRoutes::kSamplePhone}, {"password", AccountRoutes::kSamplePassword}}, rootUrl());
  // The delay is in real time, whereas the driver steps the clock beyond the time-out without
  // waiting that long.
  server().setOverride(kLoginPath, DevServerReply::json(accepted).withDelay(0.5));
  auto screen = open();
  logIn(*screen, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  RunLoop::main().runUntil([&] { return requestsTo(kLoginPath) == 1; });
  driver_.runFor(VL_RegisterAndLoginViewController::kRequestTimeout + 0.1);
  EXPECT_FALSE(screen->requestGuardRunning());
  // The answer comes in real time, after the time-out.
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut());
  EXPECT_FALSE(loggedIn());
  EXPECT_EQ(relogins_, 0);
  EXPECT_FALSE(VLSessionFiles::phoneLogin());
}

TEST_F(LoginScreenTest, EachPlatformLogsInWithItsWordAndIgnoresCancelAndRefusal) {
  struct Case {
    // A pointer to member lets one loop body start each platform's login.
    void (VL_RegisterAndLoginViewController::*tap)();
    const char* platform;  // the kit's name
    const char* word;      // in the path and the file
    // For "sina" this is the account's usid, for the other two its openId.
    const char* expectedId;
  };
  // Created before the first login, so that the check at the end sees the log lines of all three
  // platforms.
  SystemLog::Capture log;
  const Case cases[] = {
      {&VL_RegisterAndLoginViewController::QQLogin, "qq", "qq", "qq-open"},
      {&VL_RegisterAndLoginViewController::wechatLogin, "wxsession", "wechat", "wx-open"},
      {&VL_RegisterAndLoginViewController::weiboLogin, "sina", "sina", "sina-uid"},
  };
  for (const auto& c : cases) {
    SocialAccount account;
    // The id that should not be used gets a different value. For "sina" openId is "sina-open" and
    // usid "sina-uid"; for "qq" they are "qq-open" and "usid". Taking the wrong one would show in
    // the path.
    account.openId =
        c.platform == QStringLiteral("sina") ? QStringLiteral("sina-open") : QString::fromUtf8(c.expectedId);
    account.usid = c.platform == QStringLiteral("sina") ? QString::fromUtf8(c.expectedId) : QStringLiteral("usid");
    // The question mark and the space are deliberate: unescaped, the question mark would end the
    // path and turn the rest of the token into a query.
    account.accessToken = QStringLiteral("tok?en 1");
    const QString platform = QString::fromUtf8(c.platform);

    // Cancelled at the platform: nothing reaches the server.
    server().clearRequests();
    ShareLoginBackend::setLoginOutcome(platform, ShareLoginResponseCode::Cancel);
    auto screen = open();
    ((*screen).*c.tap)();
    driver_.runFor(1);
    EXPECT_EQ(requestsTo(kPlatformPrefix), 0) << c.word;

    // Refused by the server: no session.
    ShareLoginBackend::setLoginOutcome(platform, ShareLoginResponseCode::Success, account);
    // The override is keyed by the decoded path, for example the prefix followed by
    // "qq/qq-open/tok?en 1".
    server().setOverride(
        kPlatformPrefix + QString::fromUtf8(c.word) + "/" + QString::fromUtf8(c.expectedId) + "/tok?en 1",
        DevServerReply::json(QJsonObject{{"userId", -1}, {"errorType", 0}}));
    ((*screen).*c.tap)();
    RunLoop::main().runUntil([&] { return toasts(*screen->view()).contains(QStringLiteral("用户名不存在")); });
    EXPECT_FALSE(loggedIn()) << c.word;
    EXPECT_FALSE(VLSessionFiles::thirdPartLogin());

    // Accepted.
    server().clearOverrides();
    // The refused request went to the same prefix and would make the count below 2.
    server().clearRequests();
    ((*screen).*c.tap)();
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return loggedIn(); })) << c.word;
    ASSERT_EQ(requestsTo(kPlatformPrefix), 1);
    EXPECT_EQ(lastPathUnder(kPlatformPrefix),
              kPlatformPrefix + QString::fromUtf8(c.word) + "/" + QString::fromUtf8(c.expectedId) + "/tok?en 1")
        << "the token is one escaped segment";
    const auto login = VLSessionFiles::thirdPartLogin();
    ASSERT_TRUE(login);
    // The stored platform is the word from the path, not the kit's name: "wxsession" is saved as
    // "wechat".
    EXPECT_EQ(login->platform, QString::fromUtf8(c.word));
    EXPECT_EQ(login->openid, QString::fromUtf8(c.expectedId));
    EXPECT_EQ(login->token, account.accessToken);

    // The next platform must start logged out, or its checks after cancel and refusal would see
    // this session.
    VLSessionFiles::removeThirdPartLogin();
    VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
    driver_.runFor(1);
  }
  // The platform's token is a secret: in neither spelling in the log.
  for (const QString& line : log.lines()) {
    // In percent-encoding %3F is the question mark and %20 the space, so the second text is the
    // token as it is escaped in a path.
    EXPECT_FALSE(line.contains("tok?en 1") || line.contains("tok%3Fen%201")) << line.toStdString();
  }
}

TEST_F(LoginScreenTest, TheGuidesLoginButtonOpensTheLoginPageAndEndsOnTheRootScreen) {
  auto guide = std::make_shared<VLUserGuideViewController>();
  // The guide takes the place of the fixture's host on the screen, so the login page is presented
  // by the guide itself.
  driver_.show(guide);
  guide->enterLogin();
  driver_.runFor(1);
  auto screen = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(guide->presentedViewController());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kLoginPage);
  // This flag marks that the guide opened the login page. It has to be cleared at the end, since
  // the shared model outlives the screen.
  EXPECT_TRUE(VLCommonSingleValueModel::newinstance()->whetherTouchLogin);

  logIn(*screen, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return relogins_ == 1; }));
  driver_.runFor(1);
  // Here the login screen is not dismissed: it stays and presents the root screen over itself.
  EXPECT_TRUE(isRootScreen(screen->presentedViewController()));
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->whetherTouchLogin);
}

TEST_F(LoginScreenTest, BackFromTheLoginPageDismissesOrEndsOnTheRootScreenForTheGuide) {
  auto screen = open();
  // With neither guide flag set, going back just dismisses the screen.
  driver_.tap(VL_RegisterAndLoginViewControllerTestAPI::loginView(*screen)->header()->leftBarBtn().get());
  driver_.runFor(1);
  EXPECT_EQ(host_->presentedViewController(), nullptr);

  // Set by hand in place of the guide, and before open(), so that the screen finds it when it is
  // made and shown.
  VLCommonSingleValueModel::newinstance()->whetherTouchRegister = true;
  screen = open();
  // The guide's register button opens the registration page; the login page's back button is off screen.
  VL_RegisterAndLoginViewControllerTestAPI::loginView(*screen)->header()->leftBarBtn()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  driver_.runFor(1);
  EXPECT_TRUE(isRootScreen(screen->presentedViewController()));
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->whetherTouchRegister);
}

TEST_F(LoginScreenTest, TheLandingViewIsMadeForPageTwoButNeverShownAndItsButtonsMovePages) {
  auto screen = open();
  auto landing = VL_RegisterAndLoginViewControllerTestAPI::registerAndLoginView(*screen);
  ASSERT_TRUE(landing);
  const double w = UIScreen::mainScreen().bounds().width();
  // Pages lie side by side, each one screen wide, so page 2 starts at twice the width: 640 for a
  // screen of 320.
  EXPECT_EQ(landing->frame().x(), 2 * w);
  EXPECT_EQ(landing->tag(), 2);
  // Without a superview the buttons cannot be reached by a tap, which is why the test sends their
  // control events directly.
  EXPECT_EQ(landing->superview(), nullptr);
  EXPECT_EQ(landing->registerButton()->currentTitle(), QStringLiteral("注   册"));
  EXPECT_EQ(landing->loginButton()->currentTitle(), QStringLiteral("登   录"));
  EXPECT_EQ(landing->platformButtons().size(), 3u);
  for (const auto& platform : landing->platformButtons()) {
    EXPECT_TRUE(platform->currentBackgroundImage()) << "its picture is in the resources";
  }

  landing->registerButton()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  driver_.runFor(1);
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kRegisterPage);
  landing->loginButton()->sendActionsForControlEvents(UIControlEvents::TouchUpInside);
  driver_.runFor(1);
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kForgetPasswordPage);
}

TEST_F(LoginScreenTest, ANavigationBarItSitsUnderIsHiddenWhileItShowsAndBackAfterwards) {
  // Made through the route instead of open(), because the screen has to be the root of a
  // navigation controller here.
  auto screen = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(VLRoutes::make(VLLoginRoute{}));
  auto navigation = std::make_shared<UINavigationController>(screen);
  // The bar must be visible beforehand, or finding it hidden later would prove nothing about the
  // screen.
  ASSERT_FALSE(navigation->isNavigationBarHidden());
  host_->presentViewController(navigation, false);
  driver_.runFor(0.5);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  host_->dismissViewControllerAnimated(false);
  driver_.runFor(0.5);
  // The bar belongs to the navigation controller, which outlives the dismissal, so the screen has
  // to restore it on leaving.
  EXPECT_FALSE(navigation->isNavigationBarHidden());
}
