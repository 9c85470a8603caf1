/*
 * Drives the account screen through its own controls and checks what the user sees (pages, toasts,
 * button titles) against what the development server receives and what the session keeps. A
 * registration runs through phone check, code request, local code comparison, register request,
 * login and first profile; a password reset shares the first three steps and then sets a new
 * password. The helpers bring a screen to a given point in that path, so a case can begin where
 * its own subject starts. Order matters in the cases: a code must have arrived before it can
 * match, toasts must fade before the next exact comparison, and a countdown may still be running
 * from an earlier request.
 */
#include "Account/VLCustomTextField.h"
#include "VL_RegisterAndLoginViewControllerTestAPI.h"
#include "VLSetNewPasswordViewTestAPI.h"
#include "VLRegisterViewTestAPI.h"
#include "VLForgetPasswordViewTestAPI.h"
#include "Account/VLForgetPasswordView.h"
#include "Account/VLLoginView.h"
#include "Account/VLLogoAndBackView.h"
#include "Account/VLPersonInfoSetView.h"
#include "Account/VLRegisterView.h"
#include "Account/VLSetNewPasswordView.h"
#include "Shell/VLUserGuideViewController.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "DevServerReply.h"
#include "LoginScreenFixture.h"
#include "TestEnvironment.h"
#include "Foundation/Base64.h"
#include "Foundation/PropertyList.h"
#include "Foundation/RunLoop.h"
#include "Kits/CommunitySession.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLCustomButton.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLRoutes.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLWhetherReachableModel.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"

#include <QDir>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// The prefixes end in a slash because the phone number follows directly, and for registration and
// reset the password comes after it as a further segment. The two constants without a slash are
// complete paths, so they can be given to the server's overrides as they stand.
const QString kCheckPrefix = DevServer::longBasePath() + "/user/checkRegister/";
const QString kCodePrefix = DevServer::shortBasePath() + "/user/getHtmlConfirmCode/";
const QString kRegisterPrefix = DevServer::shortBasePath() + "/user/registerSchoolNeeded/";
const QString kUpdateInfoPath = DevServer::longBasePath() + "/user/updateInfo";
const QString kForgetPrefix = DevServer::longBasePath() + "/user/forgetPass/";
const QString kSignInPath = DevServer::longBasePath() + "/user/login";

// Sends the action straight to the control instead of simulating a touch at a point on the screen,
// so no layout or hit testing is involved.
void tapControl(UIControl& control) { control.sendActionsForControlEvents(UIControlEvents::TouchUpInside); }

// Each case registers its own number: the server keeps the accounts for the whole run.
QString freshPhone() {
  // The eight digits after 139 are the clock's milliseconds modulo 10,000,000, followed by one
  // counter digit. With a remainder of 1234 and a counter of 3 the value is 12343, padded to
  // 00012343, which gives 13900012343. The largest value, 99999999, still fits, so the number has
  // eleven digits. The counter digit keeps up to ten calls within one millisecond apart.
  static int next = 0;
  return QStringLiteral("139%1").arg(QDateTime::currentMSecsSinceEpoch() % 10000000 * 10 + next++ % 10, 8, 10,
                                     QLatin1Char('0'));
}

class RegistrationTest : public LoginScreenFixture {
protected:
  // Asks for a code on the registration form and waits for it.
  void askCode(VL_RegisterAndLoginViewController& screen, const QString& phone) {
    // The number must be in the field before the tap, since the form's text is what gets checked
    // and what the code is sent to. Waiting for the success toast matters to the callers: until
    // the screen has received a code, nothing typed into the code field can match.
    VL_RegisterAndLoginViewControllerTestAPI::registerView(screen)->userName()->setText(phone);
    tapControl(*VL_RegisterAndLoginViewControllerTestAPI::registerView(screen)->getIdentifyingCodeButton());
    RunLoop::main().runUntil([&] { return toasts(*screen.view()).contains(QStringLiteral("验证码发送成功")); });
  }
  // Steps one and two of the registration with a matching code.
  void registerNumber(VL_RegisterAndLoginViewController& screen, const QString& phone) {
    // Takes a fresh number all the way to a logged-in session with the first profile still to fill
    // in. The assertions return from this helper alone, so after a failure here the calling case
    // still runs on.
    askCode(screen, phone);
    auto form = VL_RegisterAndLoginViewControllerTestAPI::registerView(screen);
    form->identifyingCode()->setText(AccountStore::confirmCode(phone));
    tapControl(*form->registerButton());
    // There is no wait between the tap and this check: the typed code is compared on the client
    // with the one already received, without another request.
    ASSERT_TRUE(form->atStepTwo());
    form->password()->setText(QStringLiteral("secret6"));
    form->schoolName()->setText(QStringLiteral("清华大学"));
    tapControl(*form->registerButton());
    // Both conditions are needed, because the register request is followed by a login and the page
    // change by itself would not prove that the session is filled.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return screen.currentPage() == 0 && loggedIn(); }));
  }
  QStringList formToasts(VL_RegisterAndLoginViewController& screen) {
    // A toast may hang on the form itself or on the screen's view, so both are searched. The same
    // text can therefore appear twice, which is why callers test with contains or isEmpty and do
    // not compare the whole list.
    return toasts(*VL_RegisterAndLoginViewControllerTestAPI::registerView(screen)) + toasts(*screen.view());
  }
  QJsonObject lastBody(const QString& path) const {
    // With no request to the path this gives an empty object, so a missing request shows up as a
    // failed comparison of values and not as an access to the last element of an empty list.
    const auto requests = server().requests(path);
    return requests.isEmpty() ? QJsonObject() : requests.last().json().toObject();
  }
};

}  // namespace

TEST_F(RegistrationTest, StepOneChecksItsTextsInOrderAndAWrongCodeEmptiesTheField) {
  struct Case {
    const char* phone;
    const char* code;
    const char* toast;
  };
  // Rows with two faults fix the order of the checks. An empty number beside an empty code reports
  // the number, and ten digits beside a two-character code report the number's length. Ten and
  // twelve digits are both refused, so the length must be exactly eleven; three and five
  // characters do the same for the code's length of four.
  const Case cases[] = {
      {"", "", "手机号为空"},
      {"13900000000", "", "验证码为空"},
      {"1390000000", "12", "手机号长度不正确"},
      {"139000000000", "1234", "手机号长度不正确"},
      {"13900000000", "123", "验证码为4位"},
      {"13900000000", "12345", "验证码为4位"},
      // No code was received for the number: nothing matches, "0000" included.
      {"13900000000", "0000", "验证码不正确"},
      {"13900000000", "ab12", "验证码不正确"},
  };
  auto screen = open();
  screen->haveNoCounter();
  driver_.runFor(1);
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kRegisterPage);
  auto form = VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen);
  for (const auto& c : cases) {
    form->userName()->setText(QString::fromUtf8(c.phone));
    form->identifyingCode()->setText(QString::fromUtf8(c.code));
    tapControl(*form->registerButton());
    EXPECT_TRUE(formToasts(*screen).contains(QString::fromUtf8(c.toast))) << c.phone << "/" << c.code;
    EXPECT_FALSE(form->atStepTwo());
    // The toast has to disappear before the next row: neighbouring rows expect the same text, and
    // a leftover toast would satisfy the next check even if the tap did nothing.
    driver_.runFor(2);
  }
  EXPECT_TRUE(form->identifyingCode()->text().isEmpty()) << "a compared code is emptied";
}

TEST_F(RegistrationTest, ACodeForARegisteredNumberOrAShortOneIsRefusedWithoutACodeRequest) {
  auto screen = open();
  screen->haveNoCounter();
  auto form = VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen);
  // The sample account already exists on the server, so the number passes the local checks and is
  // refused by the server's answer.
  form->userName()->setText(AccountRoutes::kSamplePhone);
  tapControl(*form->getIdentifyingCodeButton());
  // The flag tells the shared phone check which form asked. Registration refuses a number that
  // exists, while the forgotten-password form refuses one that does not.
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->isForgetPw);
  RunLoop::main().runUntil([&] { return !toasts(*screen->view()).isEmpty(); });
  EXPECT_EQ(toasts(*screen->view()), QStringList{QStringLiteral("该手机号已被注册,请换个号码重新注册")});
  driver_.runFor(2);
  // Ten digits are refused on the client, so neither a check nor a code request leaves the app for
  // this number.
  form->userName()->setText(QStringLiteral("1390000000"));
  tapControl(*form->getIdentifyingCodeButton());
  driver_.runFor(0.5);
  EXPECT_EQ(toasts(*screen->view()), QStringList{QStringLiteral("手机号不正确，请重新填写")});
  EXPECT_EQ(requestsTo(kCodePrefix), 0);

  // From here on the app believes it is offline. A valid new number is then used, so that the
  // network is the one remaining reason for a refusal.
  VLWhetherReachableModel::setReachabilityQuestion([] { return false; });
  driver_.runFor(2);
  form->userName()->setText(freshPhone());
  tapControl(*form->getIdentifyingCodeButton());
  driver_.runFor(0.5);
  EXPECT_EQ(toasts(*screen->view()), QStringList{QStringLiteral("请检查网络设置")});
  // Three taps but one check request: it belongs to the registered number, since the short number
  // and the offline attempt were both stopped before sending.
  EXPECT_EQ(requestsTo(kCheckPrefix), 1);
}

TEST_F(RegistrationTest, TheCountdownShowsThirtyToOneAndEndsOnTheThirtyFirstTick) {
  auto screen = open();
  const QString phone = freshPhone();
  askCode(*screen, phone);
  auto button = VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen)->getIdentifyingCodeButton();
  // A second request while the countdown's timer runs checks the number but asks no second code.
  tapControl(*button);
  RunLoop::main().runUntil([&] { return requestsTo(kCheckPrefix) == 2; });
  // The check's answer has to be handled before the code requests are counted. Counting earlier
  // would pass even if the answer went on to ask for a second code.
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the check answered";
  EXPECT_EQ(requestsTo(kCodePrefix), 1);
  // Tick n shows 31 - n: the first tick shows 30, the thirtieth shows 1, and the thirty-first
  // restores the title. The three waits of 1, 29 and 1 seconds land on exactly these ticks.
  driver_.runFor(1.0);
  EXPECT_EQ(button->titleForState(UIControlState::Normal), QStringLiteral("30 s"));
  EXPECT_FALSE(button->isUserInteractionEnabled());
  driver_.runFor(29.0);
  EXPECT_EQ(button->titleForState(UIControlState::Normal), QStringLiteral("1 s"));
  EXPECT_TRUE(screen->requestGuardRunning());
  driver_.runFor(1.0);
  EXPECT_EQ(button->titleForState(UIControlState::Normal), QStringLiteral("获取验证"));
  EXPECT_TRUE(button->isUserInteractionEnabled());
  EXPECT_FALSE(screen->requestGuardRunning());
  EXPECT_TRUE(toasts(*screen->view()).contains(QStringLiteral("验证码失效,请重新获取")));

  // The code received last still matches after it expired, but only for its own number.
  auto form = VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen);
  // A well-formed number that asked for no code is paired with the other number's valid code, so
  // the refusal can come from nothing but the pairing.
  form->userName()->setText(QStringLiteral("13911112222"));
  form->identifyingCode()->setText(AccountStore::confirmCode(phone));
  tapControl(*form->registerButton());
  EXPECT_FALSE(form->atStepTwo());
  form->userName()->setText(phone);
  // The code has to be typed again because the failed comparison above emptied the field.
  form->identifyingCode()->setText(AccountStore::confirmCode(phone));
  tapControl(*form->registerButton());
  EXPECT_TRUE(form->atStepTwo());
}

// During the countdown no time-out forgets a login: each end of it must, or the screen goes dead.
TEST_F(RegistrationTest, ALoginDuringTheCountdownHasNoGuardAndEveryEndOfItLetsTheNextOneGo) {
  auto screen = open();
  // This number serves to start the countdown and nothing else; the logins below use the sample
  // account.
  askCode(*screen, freshPhone());
  screen->pushToOtherView(VLRegisterView::kLoginLinkTag);
  driver_.runFor(1);
  // Four ways a login can end without a session: an answer of the wrong JSON type, a user id that
  // is not valid, a refusal with an unknown reason, and an HTTP failure. Each has to release the
  // screen on its own path.
  const std::pair<const char*, DevServerReply> ends[] = {
      {"not a dictionary", DevServerReply::json(QJsonArray{1})},
      {"user id 0", DevServerReply::json(QJsonObject{{"userId", 0}})},
      {"unknown errorType", DevServerReply::json(QJsonObject{{"userId", -1}, {"errorType", 9}})},
      {"server error", DevServerReply::error(500)},
  };
  for (const auto& [what, reply] : ends) {
    SCOPED_TRACE(what);
    // Counting from the current total makes each round prove that its own login was sent. If the
    // previous ending had left the login marked as running, the count would stay at its old value
    // and the wait would fail.
    const int sent = requestsTo(kSignInPath);
    server().setOverride(kSignInPath, reply);
    logIn(*screen, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return requestsTo(kSignInPath) == sent + 1; }, 2));
    // Once no outside work is pending the reply has been handled, so the next round does not start
    // while this login is still under way.
    RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 5);
    driver_.runFor(2);  // a toast no longer covers the form
  }
  EXPECT_TRUE(screen->requestGuardRunning()) << "still within the countdown";

  // The server now takes the request but does not answer, so nothing from its side ends this
  // login.
  server().setOverride(kSignInPath, DevServerReply::silence());
  logIn(*screen, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  // Four logins from the loop and this one make five. The request must have gone out before the
  // clock is moved on, or the wait below would not cover it.
  RunLoop::main().runUntil([&] { return requestsTo(kSignInPath) == 5; });
  driver_.runFor(VL_RegisterAndLoginViewController::kRequestTimeout + 1);
  EXPECT_FALSE(toasts(*screen->view()).contains(QStringLiteral("请求超时,请检查你的网络状态")));
  EXPECT_FALSE(toasts(*screen->view()).contains(QStringLiteral("正在登录...")));
  logIn(*screen, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  driver_.runFor(0.5);
  EXPECT_EQ(requestsTo(kSignInPath), 5) << "one login at a time";
  // The client's own time-out ends the silent one.
  driver_.runFor(60);
  // The silent reply has to be removed first, so that the last login gets the server's real answer
  // and can succeed.
  server().clearOverrides();
  logIn(*screen, AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return loggedIn(); }));
}

// The guard and the countdown are apart: a refusal that ends a login's guard leaves the countdown running.
TEST_F(RegistrationTest, ARefusedLoginDuringTheCountdownLeavesTheCountdownRunning) {
  auto screen = open();
  askCode(*screen, freshPhone());
  auto button = VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen)->getIdentifyingCodeButton();
  screen->pushToOtherView(VLRegisterView::kLoginLinkTag);
  driver_.runFor(1);
  // The reply is fixed in advance, so the refusal does not depend on the password typed below.
  // This error type is the one shown as a wrong password.
  server().setOverride(kSignInPath, DevServerReply::json(QJsonObject{{"userId", -1}, {"errorType", 1}}));
  logIn(*screen, AccountRoutes::kSamplePhone, QStringLiteral("wrongpass"));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return toasts(*screen->view()).contains(QStringLiteral("密码错误")); }));
  // The title carries the remaining seconds, so a countdown that is still alive must show another
  // number two seconds later, for example 26 instead of 28. A stopped one would keep this text.
  const QString shown = button->titleForState(UIControlState::Normal);
  driver_.runFor(2);
  EXPECT_NE(button->titleForState(UIControlState::Normal), shown) << "the countdown goes on";
  EXPECT_TRUE(screen->requestGuardRunning());
}

TEST_F(RegistrationTest, StepTwoChecksItsTextsThenRegistersLogsInAndShowsTheFirstProfile) {
  struct Case {
    const char* password;
    const char* school;
    const char* toast;
  };
  // The third row settles the order: a five-character password with no school reports the school,
  // so the password's length is checked last. The first row does the same for an empty password
  // beside an empty school.
  const Case cases[] = {
      {"", "", "密码为空"},
      {"", "北京大学", "密码为空"},
      {"12345", "", "学校不能为空"},
      {"12345", "北京大学", "密码长度应大于6位"},
  };
  auto screen = open();
  const QString phone = freshPhone();
  askCode(*screen, phone);
  auto form = VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen);
  form->identifyingCode()->setText(AccountStore::confirmCode(phone));
  tapControl(*form->registerButton());
  ASSERT_TRUE(form->atStepTwo());
  EXPECT_FALSE(screen->requestGuardRunning()) << "the comparison ends the countdown";
  driver_.runFor(2);
  for (const auto& c : cases) {
    form->password()->setText(QString::fromUtf8(c.password));
    form->schoolName()->setText(QString::fromUtf8(c.school));
    tapControl(*form->registerButton());
    EXPECT_EQ(toasts(*screen->view()), QStringList{QString::fromUtf8(c.toast)}) << c.password << "/" << c.school;
    // The wait after the last row also matters, because the return-key check further down expects
    // no toast at all.
    driver_.runFor(2);
  }
  // All four rows were stopped on the client; no registration reached the server.
  EXPECT_EQ(requestsTo(kRegisterPrefix), 0);

  // The return key of the password and school fields never runs step one's check.
  EXPECT_FALSE(form->textFieldShouldReturn(*form->password()));
  form->textFieldShouldReturn(*form->schoolName());
  EXPECT_TRUE(form->atStepTwo());
  EXPECT_TRUE(formToasts(*screen).isEmpty());

  // A question mark and a hash would start the query and the fragment of a URL. Unless they are
  // escaped, the server would see a path ending in "/pa" and register a shortened password.
  form->password()->setText(QStringLiteral("pa?ss#1"));
  form->schoolName()->setText(QStringLiteral("北京大学"));
  // The invitation code is optional: registerNumber leaves it empty and still gets through. Here
  // it is filled to show that it travels in the body together with the school.
  form->invationCode()->setText(QStringLiteral("INV1"));
  tapControl(*form->registerButton());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return loggedIn(); }));
  driver_.runFor(1);
  EXPECT_EQ(lastPathUnder(kRegisterPrefix), kRegisterPrefix + phone + "/pa?ss#1") << "the password is one segment";
  const QJsonObject body = lastBody(lastPathUnder(kRegisterPrefix));
  EXPECT_EQ(body.value("school").toString(), QStringLiteral("北京大学"));
  EXPECT_EQ(body.value("inviteCode").toString(), QStringLiteral("INV1"));
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kProfilePage);
  EXPECT_TRUE(VLCommonSingleValueModel::newinstance()->whetherRegisterSuccess);
  // The stored login must hold the number and the password exactly as typed, special characters
  // included, and not in the escaped form used for the request.
  EXPECT_EQ(VLSessionFiles::phoneLogin()->name, phone);
  EXPECT_EQ(VLSessionFiles::phoneLogin()->password, QStringLiteral("pa?ss#1"));
  EXPECT_EQ(relogins_, 0) << "the success step waits for the first profile";
  EXPECT_EQ(host_->presentedViewController(), screen);
}

TEST_F(RegistrationTest, ARefusedRegistrationSaysSoAtOnceAndALateOneIsIgnored) {
  auto screen = open();
  auto form = VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen);
  const QString phone = freshPhone();
  askCode(*screen, phone);
  form->identifyingCode()->setText(AccountStore::confirmCode(phone));
  tapControl(*form->registerButton());
  form->password()->setText(QStringLiteral("secret6"));
  form->schoolName()->setText(QStringLiteral("北京大学"));

  // The override covers this exact path, number and password included, so it must match what the
  // form below sends.
  const QString path = kRegisterPrefix + phone + "/secret6";
  server().setOverride(path, DevServerReply::json(QJsonObject{{"userId", -1}}));
  tapControl(*form->registerButton());
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return toasts(*screen->view()).contains(QStringLiteral("注册失败,请稍后重试")); }, 2));
  // The code comparison already ended the countdown, so a guard still running here could only
  // belong to the refused request, and it would block the second attempt.
  EXPECT_FALSE(screen->requestGuardRunning());

  // This answer would be a success, but it is held back so that the screen gives up first. That
  // way the case shows that the time-out, and not the content of the answer, decides the outcome.
  server().setOverride(path, DevServerReply::json(QJsonObject{{"userId", 4242}}).withDelay(0.5));
  driver_.runFor(2);
  tapControl(*form->registerButton());
  // Two requests are the refused one and this one. Waiting for the second to arrive makes sure
  // that it was really sent before its time-out runs.
  RunLoop::main().runUntil([&] { return requestsTo(path) == 2; });
  driver_.runFor(VL_RegisterAndLoginViewController::kRequestTimeout + 0.1);
  EXPECT_TRUE(toasts(*screen->view()).contains(QStringLiteral("请求超时,请检查你的网络状态")));
  ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "the late answer handled";
  // Acting on the late success would open the first profile and send a login. Both are checked
  // after the answer was handled, as an earlier look would prove nothing.
  EXPECT_NE(screen->currentPage(), VL_RegisterAndLoginViewController::kProfilePage);
  EXPECT_EQ(requestsTo(kSignInPath), 0);
}

TEST_F(RegistrationTest, TheFirstProfileChecksItsTextsUploadsAndEndsTheScreen) {
  auto opener = std::make_shared<LoginOpener>();
  auto screen = open();
  screen->setLoginStyle(1);
  screen->setDelegate(opener);
  const QString phone = freshPhone();
  registerNumber(*screen, phone);
  driver_.runFor(2);
  auto profile = VL_RegisterAndLoginViewControllerTestAPI::personInfoSetView(*screen);
  // The first row lacks both nickname and sex and reports the nickname, which fixes the order of
  // the two checks.
  const std::pair<const char*, const char*> cases[] = {{"", "昵称为空"}, {"小新", "性别为空"}};
  for (const auto& [nick, toast] : cases) {
    profile->nickName()->setText(QString::fromUtf8(nick));
    tapControl(*profile->loginButton());
    EXPECT_EQ(toasts(*screen->view()), QStringList{QString::fromUtf8(toast)});
    driver_.runFor(2);
  }
  EXPECT_EQ(server().requestCount(kUpdateInfoPath), 0);

  // Tapping both buttons in turn shows that the later choice replaces the earlier one. The chosen
  // button loses its border and the other one gets it back.
  tapControl(*profile->sexButton(VLPersonInfoSetView::kMaleTag));
  tapControl(*profile->sexButton(VLPersonInfoSetView::kFemaleTag));
  EXPECT_EQ(profile->userSex(), QStringLiteral("女"));
  EXPECT_EQ(profile->sexButton(VLPersonInfoSetView::kMaleTag)->layer().borderWidth(), 1);
  EXPECT_EQ(profile->sexButton(VLPersonInfoSetView::kFemaleTag)->layer().borderWidth(), 0);
  // The spaces around the nickname are deliberate: the request and the session below must both
  // hold them untrimmed.
  profile->nickName()->setText(QStringLiteral(" 小新 "));
  tapControl(*profile->loginButton());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return relogins_ == 1; }));
  driver_.runFor(1);

  const QJsonObject body = lastBody(kUpdateInfoPath);
  EXPECT_EQ(body.value("userName").toString(), QStringLiteral(" 小新 "));
  EXPECT_EQ(body.value("userSex").toString(), QStringLiteral("女"));
  // The case does not choose a year, so this is the form's default. It is sent as text and kept in
  // the session as a number.
  EXPECT_EQ(body.value("schoolYear").toString(), QStringLiteral("2012"));
  // Without a picked photo the default avatar goes up at 80 x 80, and the session keeps no picture.
  const auto uploaded = UIImage::imageWithData(*Base64::decode(body.value("userPhoto").toString()));
  ASSERT_TRUE(uploaded);
  EXPECT_EQ(uploaded->qImage().size(), QSize(80, 80));
  const auto session = VLLoginSingle::newinstance();
  EXPECT_EQ(session->userName, QStringLiteral(" 小新 "));
  EXPECT_EQ(session->userYearComeINSchool, 2012);
  EXPECT_EQ(opener->logins, 1);
  EXPECT_EQ(host_->presentedViewController(), nullptr);
}

TEST_F(RegistrationTest, ARefusedProfileSaysSoAtOnceAndAPickedAvatarIsUploaded) {
  QDir().mkpath(PhotoAlbum::directory());
  // A single flat colour makes the later check simple: whichever pixel is read from the upload
  // must have this colour.
  QImage picture(300, 300, QImage::Format_RGB32);
  picture.fill(QColor(40, 120, 200));
  const QString picturePath = PhotoAlbum::directory() + "/avatar-test.png";
  ASSERT_TRUE(picture.save(picturePath));

  auto screen = open();
  registerNumber(*screen, freshPhone());
  auto profile = VL_RegisterAndLoginViewControllerTestAPI::personInfoSetView(*screen);
  tapControl(*profile->logoImageButton());
  driver_.runFor(1);
  auto picker = std::dynamic_pointer_cast<UIImagePickerController>(screen->presentedViewController());
  ASSERT_TRUE(picker);
  picker->choosePictureAtPath(picturePath);
  driver_.runFor(1);
  // The same picture fills both image slots, so the result does not depend on which of them the
  // screen takes.
  picker->finishWithInfo(UIImagePickerMediaInfo{
      kUTTypeImage, UIImage::imageWithQImage(picture), UIImage::imageWithQImage(picture), {}, picturePath});
  driver_.runFor(1);
  EXPECT_EQ(screen->presentedViewController(), nullptr);

  profile->nickName()->setText(QStringLiteral("小蓝"));
  tapControl(*profile->sexButton(VLPersonInfoSetView::kMaleTag));
  // A zero update result is the server's refusal in an otherwise well-formed answer, so this
  // follows the refusal path and not the one for a failed request.
  server().setOverride(kUpdateInfoPath, DevServerReply::json(QJsonObject{{"updateResult", 0}}));
  tapControl(*profile->loginButton());
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return toasts(*screen->view()).contains(QStringLiteral("资料保存失败,请重新提交")); }, 2));
  EXPECT_FALSE(screen->requestGuardRunning());
  EXPECT_EQ(relogins_, 0);

  server().clearOverrides();
  driver_.runFor(2);
  // Nothing is typed or picked again before the second attempt: nickname, sex and photo must
  // survive the refusal. The body read below is that of the last request, which is this one.
  tapControl(*profile->loginButton());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return relogins_ == 1; }));
  const auto uploaded =
      UIImage::imageWithData(*Base64::decode(lastBody(kUpdateInfoPath).value("userPhoto").toString()));
  ASSERT_TRUE(uploaded);
  // Pixel 150,150 exists only if the upload is larger than 150 pixels each way. The 80 x 80
  // default avatar has no such pixel, so this also proves that the picked photo was sent.
  EXPECT_EQ(uploaded->qImage().pixelColor(150, 150), QColor(40, 120, 200));
  ASSERT_TRUE(VLLoginSingle::newinstance()->userPhoto);
  QFile::remove(picturePath);
}

TEST_F(RegistrationTest, APasswordResetChecksBothStepsAndChangesThePassword) {
  auto screen = open();
  const QString phone = freshPhone();
  registerNumber(*screen, phone);
  host_->dismissViewControllerAnimated(false);
  // An empty session stands for a logged-out user. The stored phone login is left alone, which is
  // how the new screen can still fill in the number.
  VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
  screen = open();
  screen->forgetPassword();
  driver_.runFor(1);
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kForgetPasswordPage);
  auto forget = VL_RegisterAndLoginViewControllerTestAPI::forgetPasswordView(*screen);
  EXPECT_EQ(forget->userName()->text(), phone) << "the last login's number";

  // An unregistered number gets no code.
  forget->userName()->setText(QStringLiteral("13700000000"));
  tapControl(*forget->getIdentifyingCodeButton());
  EXPECT_TRUE(VLCommonSingleValueModel::newinstance()->isForgetPw);
  ASSERT_TRUE(RunLoop::main().runUntil(
      [&] { return toasts(*screen->view()).contains(QStringLiteral("该手机号还没注册,请前去注册")); }, 2));
  EXPECT_EQ(requestsTo(kCodePrefix + "13700000000"), 0);

  // The first column is a label that the loop turns into field texts, not always the text itself.
  // An empty label empties the number, the ten digits are used as the number, and the other three
  // keep the valid one. The code is empty for "phone", "123" for "code3" and "0000" otherwise.
  const std::pair<const char*, const char*> stepOne[] = {{"", "手机号为空"},
                                                         {"phone", "验证码为空"},
                                                         {"1390000000", "手机号不正确，请重新填写"},
                                                         {"code3", "验证码为4位"},
                                                         {"wrong", "验证码不正确"}};
  for (const auto& [what, toast] : stepOne) {
    driver_.runFor(2);
    const QString kind = QString::fromUtf8(what);
    forget->userName()->setText(kind.isEmpty() ? QString() : kind == u"1390000000" ? kind : phone);
    forget->identifyingCode()->setText(kind == u"phone"   ? QString()
                                       : kind == u"code3" ? QStringLiteral("123")
                                                          : QStringLiteral("0000"));
    tapControl(*VLForgetPasswordViewTestAPI::nextButton(*forget));
    EXPECT_EQ(toasts(*screen->view()), QStringList{QString::fromUtf8(toast)}) << what;
  }
  driver_.runFor(2);
  forget->userName()->setText(phone);
  tapControl(*forget->getIdentifyingCodeButton());
  ASSERT_TRUE(
      RunLoop::main().runUntil([&] { return toasts(*screen->view()).contains(QStringLiteral("验证码发送成功")); }));
  driver_.runFor(1);
  EXPECT_EQ(forget->getIdentifyingCodeButton()->titleForState(UIControlState::Normal), QStringLiteral("30 s"));
  forget->identifyingCode()->setText(AccountStore::confirmCode(phone));
  tapControl(*VLForgetPasswordViewTestAPI::nextButton(*forget));
  driver_.runFor(1);
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kNewPasswordPage);
  EXPECT_FALSE(screen->requestGuardRunning());

  auto newPassword = VL_RegisterAndLoginViewControllerTestAPI::setNewPasswordView(*screen);
  // The checks run from emptiness over length to equality, with the new password before its
  // confirmation. Five characters are refused in either field, while six pass: "abcdef" beside
  // "abcdeg" gets as far as the comparison.
  const std::tuple<const char*, const char*, const char*> stepTwo[] = {{"", "", "新密码和确认密码同时为空"},
                                                                       {"", "abcdef", "新密码为空"},
                                                                       {"abcdef", "", "确认密码为空"},
                                                                       {"abcde", "abcdef", "新密码长度应大于6位"},
                                                                       {"abcdef", "abcde", "确认密码长度应大于6位"},
                                                                       {"abcdef", "abcdeg", "新密码两次不一致"}};
  for (const auto& [first, second, toast] : stepTwo) {
    driver_.runFor(2);
    newPassword->newPassword()->setText(QString::fromUtf8(first));
    newPassword->confirmPassword()->setText(QString::fromUtf8(second));
    tapControl(*VLSetNewPasswordViewTestAPI::confirmButton(*newPassword));
    EXPECT_EQ(toasts(*screen->view()), QStringList{QString::fromUtf8(toast)}) << first << "/" << second;
  }
  EXPECT_EQ(requestsTo(kForgetPrefix), 0);
  driver_.runFor(2);
  // The hash would start a URL fragment if it were not escaped, and the account would then get the
  // password "new".
  newPassword->newPassword()->setText(QStringLiteral("new#pw1"));
  newPassword->confirmPassword()->setText(QStringLiteral("new#pw1"));
  tapControl(*VLSetNewPasswordViewTestAPI::confirmButton(*newPassword));
  ASSERT_TRUE(
      RunLoop::main().runUntil([&] { return toasts(*screen->view()).contains(QStringLiteral("修改密码成功")); }));
  EXPECT_EQ(lastPathUnder(kForgetPrefix), kForgetPrefix + phone + "/new#pw1");
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kLoginPage);
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->isForgetPw);

  driver_.runFor(2);
  // No reply is overridden here, so this login succeeds only if the server really stored the new
  // password.
  logIn(*screen, phone, QStringLiteral("new#pw1"));
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return loggedIn(); }));
}

// Code for A, then a check of B whose code never comes: A's code resets A, never B, and it opens no registration.
TEST_F(RegistrationTest, AResetGoesToTheNumberWhoseCodeMatchedAndTheCodeServesOnlyItsForm) {
  auto screen = open();
  const QString first = freshPhone();
  const QString second = freshPhone();
  // Both numbers need an account, because the forgotten-password form asks for a code only if the
  // number is registered. Each round ends logged out with a new screen open, ready for the next
  // registration or for the reset.
  for (const QString& phone : {first, second}) {
    registerNumber(*screen, phone);
    host_->dismissViewControllerAnimated(false);
    VLLoginSingle::newinstanceWith(std::make_shared<VLLoginSingle>());
    screen = open();
  }
  screen->forgetPassword();
  auto forget = VL_RegisterAndLoginViewControllerTestAPI::forgetPasswordView(*screen);
  forget->userName()->setText(first);
  tapControl(*forget->getIdentifyingCodeButton());
  ASSERT_TRUE(
      RunLoop::main().runUntil([&] { return toasts(*screen->view()).contains(QStringLiteral("验证码发送成功")); }));
  // The first countdown has to be over before the second number asks, since no further code is
  // requested while it runs. The two extra seconds cover the closing tick and its toast.
  driver_.runFor(VL_RegisterAndLoginViewController::kCodeSeconds + 2);
  // Only the second number's code request stays unanswered. The screen has then asked for the
  // second number last but still holds the first number's code.
  server().setOverride(kCodePrefix + second, DevServerReply::silence());
  forget->userName()->setText(second);
  tapControl(*forget->getIdentifyingCodeButton());
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return requestsTo(kCodePrefix + second) == 1; }));
  driver_.runFor(2);

  forget->userName()->setText(first);
  forget->identifyingCode()->setText(AccountStore::confirmCode(first));
  tapControl(*VLForgetPasswordViewTestAPI::nextButton(*forget));
  driver_.runFor(1);
  ASSERT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kNewPasswordPage);
  VL_RegisterAndLoginViewControllerTestAPI::setNewPasswordView(*screen)->newPassword()->setText(
      QStringLiteral("reset77"));
  VL_RegisterAndLoginViewControllerTestAPI::setNewPasswordView(*screen)->confirmPassword()->setText(
      QStringLiteral("reset77"));
  tapControl(*VLSetNewPasswordViewTestAPI::confirmButton(
      *VL_RegisterAndLoginViewControllerTestAPI::setNewPasswordView(*screen)));
  ASSERT_TRUE(
      RunLoop::main().runUntil([&] { return toasts(*screen->view()).contains(QStringLiteral("修改密码成功")); }));
  // The reset must use the number that was compared with the code, not the one most recently asked
  // about; otherwise the second account would get the new password.
  EXPECT_EQ(lastPathUnder(kForgetPrefix), kForgetPrefix + first + "/reset77");
  EXPECT_EQ(requestsTo(kForgetPrefix + second), 0);

  // A code received on the forgotten-password form does not pass registration step one.
  driver_.runFor(2);
  screen->haveNoCounter();
  driver_.runFor(1);
  auto form = VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen);
  form->userName()->setText(first);
  // Number and code are the same pair that was accepted for the reset, so the form the code was
  // requested on is the one difference left.
  form->identifyingCode()->setText(AccountStore::confirmCode(first));
  tapControl(*form->registerButton());
  EXPECT_TRUE(formToasts(*screen).contains(QStringLiteral("验证码不正确")));
  EXPECT_FALSE(form->atStepTwo());
}

TEST_F(RegistrationTest, BackButtonsMoveBetweenPagesAndTheGuidesRegisterButtonEndsOnTheRootScreen) {
  auto screen = open();
  screen->forgetPassword();
  screen->pushToOtherView(28);
  driver_.runFor(1);
  tapControl(*VL_RegisterAndLoginViewControllerTestAPI::setNewPasswordView(*screen)->header()->leftBarBtn());
  driver_.runFor(1);
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kForgetPasswordPage);
  tapControl(*VL_RegisterAndLoginViewControllerTestAPI::forgetPasswordView(*screen)->header()->leftBarBtn());
  driver_.runFor(1);
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kLoginPage);
  screen->haveNoCounter();
  // Puts the form at step two directly, without a code, since this case is about navigation alone.
  VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen)->nextStepDone();
  tapControl(*VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen)->header()->leftBarBtn());
  driver_.runFor(1);
  EXPECT_FALSE(VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen)->atStepTwo()) << "back at step two shows step one";
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kRegisterPage);
  tapControl(*VLRegisterViewTestAPI::loginLink(*VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen)));
  driver_.runFor(1);
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kLoginPage);
  // The first screen is closed before the guide takes its place, so that the screen looked up
  // below is the one the guide presents.
  host_->dismissViewControllerAnimated(false);

  auto guide = std::make_shared<VLUserGuideViewController>();
  driver_.show(guide);
  guide->enterRegister();
  driver_.runFor(1);
  screen = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(guide->presentedViewController());
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->currentPage(), VL_RegisterAndLoginViewController::kRegisterPage);
  tapControl(*VL_RegisterAndLoginViewControllerTestAPI::registerView(*screen)->header()->leftBarBtn());
  driver_.runFor(1);
  // When the guide opened the registration, going back does not lead to the login page: the root
  // screen is presented on top. The flag checked next must be cleared as well, so that a later
  // registration is not taken for one from the guide.
  EXPECT_TRUE(isRootScreen(screen->presentedViewController()));
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->whetherTouchRegister);
}

// Without the success step, but logged in: the community knows the new student as after any other login.
TEST_F(RegistrationTest, ARegistrationFromTheGuideEndsOnTheRootScreenWithTheCommunitySessionOpen) {
  auto guide = std::make_shared<VLUserGuideViewController>();
  driver_.show(guide);
  guide->enterRegister();
  driver_.runFor(1);
  auto screen = std::dynamic_pointer_cast<VL_RegisterAndLoginViewController>(guide->presentedViewController());
  ASSERT_TRUE(screen);
  registerNumber(*screen, freshPhone());
  auto profile = VL_RegisterAndLoginViewControllerTestAPI::personInfoSetView(*screen);
  profile->nickName()->setText(QStringLiteral("新生"));
  tapControl(*profile->sexButton(VLPersonInfoSetView::kMaleTag));
  tapControl(*profile->loginButton());
  // Coming from the guide, saving the profile presents the root screen over this one, so this is
  // the sign of success here; the relogin counter used in other cases stays at zero.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return isRootScreen(screen->presentedViewController()); }));
  driver_.runFor(1);
  EXPECT_FALSE(VLCommonSingleValueModel::newinstance()->whetherTouchRegister);
  EXPECT_EQ(VLLoginSingle::newinstance()->userSex, QStringLiteral("男"));
  EXPECT_EQ(relogins_, 0);
  EXPECT_TRUE(loggedIn());
  const auto& community = CommunitySession::sharedSession();
  // The community login finishes on its own time after the root screen appears, so it needs a
  // separate wait before the account is read.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return community.isLoggedIn(); }));
  ASSERT_TRUE(community.currentAccount());
  // The community identifies the student by the app's user id written as decimal text, and the
  // name is the nickname from the first profile.
  EXPECT_EQ(community.currentAccount()->usid, QString::number(VLLoginSingle::newinstance()->userID));
  EXPECT_EQ(community.currentAccount()->name, QStringLiteral("新生"));
}
