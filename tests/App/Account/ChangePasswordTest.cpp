/*
 * Drives the change-password screen against the shared content server. The fixture puts a
 * signed-in session together by hand (user id, token, stored phone login) and pushes the screen
 * over a plain root controller; change() then types three texts and saves. The tests read the
 * result from the toasts, the requests the server recorded, the stored login and the depth of the
 * navigation stack. As the server is shared, the test that really changes the password has to
 * change it back.
 */
#include "Account/VLChangePassWordVIewController.h"
#include "SessionToken.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "DevServerReply.h"
#include "LoginScreenFixture.h"
#include "Foundation/PropertyList.h"
#include "Foundation/RunLoop.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"
#include "UIKit/UINavigationController.h"
#include "UIKit/UITextField.h"

#include <gtest/gtest.h>

namespace {

const QString kChangePath = DevServer::longBasePath() + "/user/changePasswd";

class ChangePasswordTest : public LoginScreenFixture {
protected:
  // The base SetUp() must run first: it replaces the current VLLoginSingle with a fresh one, which
  // would lose a user id set earlier. The stored phone login is what the screen compares the typed
  // old password with.
  void SetUp() override {
    LoginScreenFixture::SetUp();
    VLLoginSingle::newinstance()->userID = AccountRoutes::kSampleUserId;
    saveTokenOf(AccountRoutes::kSampleUserId);
    VLSessionFiles::savePhoneLogin(AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
    navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    driver_.show(navigation_);
    screen_ = std::make_shared<VLChangePassWordVIewController>();
    navigation_->pushViewController(screen_, false);
    driver_.runFor(1);
  }
  // The phone login is stored outside the fixture object, so it has to be removed explicitly.
  void TearDown() override { VLSessionFiles::removePhoneLogin(); }

  void change(const QString& old, const QString& fresh, const QString& again) {
    // Time passes before typing so that the toast of an earlier call is gone: the table test
    // compares the whole list of toasts with a single text.
    driver_.runFor(2);
    screen_->oldPassword()->setText(old);
    screen_->newPassword1()->setText(fresh);
    screen_->newPassword2()->setText(again);
    screen_->saveAndPop();
  }

  std::shared_ptr<UINavigationController> navigation_;
  std::shared_ptr<VLChangePassWordVIewController> screen_;
};

}  // namespace

TEST_F(ChangePasswordTest, TheTextsAndTheOldPasswordAreCheckedBeforeAnythingIsSent) {
  const QString good = AccountRoutes::kSamplePassword;
  // The rows fix the order of the checks: empty texts, then lengths, then the old password and the
  // match of the new ones. "12345" is also a wrong password, yet gets the toast about its length;
  // "wrong12" with "abcdef" and "abcdeg" fails both last checks and gets the combined toast. Six
  // characters are enough, as "abcdef" passes where "abcde" does not.
  const struct {
    QString old, fresh, again;
    const char* toast;
  } cases[] = {
      {"", "", "", "原密码和新密码和新密码确认同时为空"},
      {good, "", "", "新密码和新密码确认同时为空"},
      {"", "abcdef", "abcdef", "原密码为空"},
      {good, "", "abcdef", "新密码为空"},
      {good, "abcdef", "", "新密码确认为空"},
      {"12345", "abcdef", "abcdef", "原密码长度应大于6位"},
      {good, "abcde", "abcdef", "新密码长度应大于6位"},
      {good, "abcdef", "abcde", "新密码确认长度应大于6位"},
      {"wrong12", "abcdef", "abcdef", "原密码不正确"},
      {"wrong12", "abcdef", "abcdeg", "原密码不正确且新密码两次不一致"},
      {good, "abcdef", "abcdeg", "两次新密码不一致"},
  };
  for (const auto& c : cases) {
    change(c.old, c.fresh, c.again);
    EXPECT_EQ(toasts(*screen_->view()), QStringList{QString::fromUtf8(c.toast)}) << c.toast;
  }
  // Without a phone login no old password matches.
  VLSessionFiles::removePhoneLogin();
  change(good, "abcdef", "abcdef");
  EXPECT_EQ(toasts(*screen_->view()), QStringList{QStringLiteral("原密码不正确")});
  // Covers the eleven rows and the call without a phone login: none of the twelve reached the
  // server.
  EXPECT_EQ(server().requestCount(kChangePath), 0);
}

TEST_F(ChangePasswordTest, AnAcceptedChangeRewritesTheKeychainAndARefusalSaysSo) {
  // The override answers in place of the route, so the server's password stays the sample one and
  // the second change can use it as the old password.
  server().setOverride(kChangePath, DevServerReply::json(QJsonObject{{"updatePasswdResult", 0}}));
  change(AccountRoutes::kSamplePassword, "newpass", "newpass");
  ASSERT_TRUE(
      RunLoop::main().runUntil([&] { return toasts(*screen_->view()).contains(QStringLiteral("修改密码失败")); }));
  EXPECT_EQ(VLSessionFiles::phoneLogin()->password, AccountRoutes::kSamplePassword);

  server().clearOverrides();
  // Read before the second change, because the accepted reply replaces the stored token.
  const QString tokenBefore = VLSessionFiles::userToken();
  change(AccountRoutes::kSamplePassword, "newpass", "newpass");
  ASSERT_TRUE(
      RunLoop::main().runUntil([&] { return toasts(*screen_->view()).contains(QStringLiteral("修改密码成功")); }));
  // The change ended the session's token; the session goes on with the one its reply handed over.
  EXPECT_EQ(server().accounts()->userForToken(tokenBefore), std::nullopt);
  EXPECT_NE(VLSessionFiles::userToken(), tokenBefore);
  EXPECT_EQ(server().accounts()->userForToken(VLSessionFiles::userToken()), AccountRoutes::kSampleUserId);
  // The refused attempt was recorded under the same path, hence last().
  const QJsonObject body = server().requests(kChangePath).last().json().toObject();
  EXPECT_EQ(body.value("userId").toInteger(), AccountRoutes::kSampleUserId);
  EXPECT_EQ(body.value("oldPasswd").toString(), AccountRoutes::kSamplePassword);
  EXPECT_EQ(body.value("newPasswd").toString(), QStringLiteral("newpass"));
  EXPECT_EQ(VLSessionFiles::phoneLogin()->password, QStringLiteral("newpass"));
  EXPECT_EQ(VLSessionFiles::phoneLogin()->name, AccountRoutes::kSamplePhone);
  // The login file holds the name alone, although phoneLogin() also gives the password.
  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(VLSessionFiles::loginPath())->keys(), QStringList{"name"});
  // The success toast shows while the screen is still on the stack; the pop comes kPopDelay later,
  // and the half second is margin.
  EXPECT_EQ(navigation_->viewControllers().size(), 2u);
  driver_.runFor(VLChangePassWordVIewController::kPopDelay + 0.5);
  EXPECT_EQ(navigation_->viewControllers().size(), 1u);

  // Back to the sample password for the other tests that share the server.
  auto again = std::make_shared<VLChangePassWordVIewController>();
  // change() types into screen_, so it must point to the new controller before the call.
  screen_ = again;
  navigation_->pushViewController(again, false);
  driver_.runFor(1);
  change(QStringLiteral("newpass"), AccountRoutes::kSamplePassword, AccountRoutes::kSamplePassword);
  // Waiting for the stored password also waits for the server's acceptance, since a refusal leaves
  // the stored one untouched.
  EXPECT_TRUE(RunLoop::main().runUntil(
      [&] { return VLSessionFiles::phoneLogin()->password == AccountRoutes::kSamplePassword; }));
}

TEST_F(ChangePasswordTest, AClickAtOneInstantOnEachFieldStartsEditingIt) {
  driver_.tap(CGPoint(200, 300));
  for (const auto& field : {screen_->oldPassword(), screen_->newPassword1(), screen_->newPassword2()}) {
    SCOPED_TRACE(field->placeholder().toStdString());
    // Converting to a null view gives window coordinates, as in UIKit.
    auto touch = driver_.touchDown(field->convertPointToView(field->bounds().center(), nullptr));
    // The clock does not move between touch down and touch up, and runFor(0) adds no time either,
    // so editing must start without any delay having passed.
    driver_.touchUp(touch);
    driver_.runFor(0);
    EXPECT_TRUE(field->isEditing());
  }
}
