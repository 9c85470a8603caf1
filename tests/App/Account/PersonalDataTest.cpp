/*
 * Drives the personal data screen through its real login, save, leave-prompt and logout paths
 * against the test server. Each case starts from a platform login, opens the screen on a
 * navigation stack and puts edits into the shared VLCommonSingleValueModel, where a change flag
 * marks each edited field. A save posts the values, and the cases then compare the request body,
 * the flags and the VLLoginSingle session. Both records are shared by the whole process, so the
 * fixture resets them before a case and removes the stored logins and archives after it. Nearly
 * everything is asynchronous: the run loop has to turn before a result is read.
 */
#include "Account/VLPersonalDataViewController.h"
#include "VLPersonalDataViewControllerTestAPI.h"

#include "AccountRoutes.h"
#include "DevServerReply.h"
#include "LoginScreenFixture.h"
#include "Foundation/FileManager.h"
#include "Foundation/RunLoop.h"
#include "AccountStore.h"
#include "Foundation/Settings.h"
#include "Kits/CommunityActions.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunitySession.h"
#include "Kits/ShareLoginBackend.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"
#include "UIKit/PhotoAlbum.h"
#include "UIKit/UIAlertView.h"
#include "UIKit/UIImage.h"
#include "UIKit/UIImagePickerController.h"
#include "UIKit/UILabel.h"
#include "UIKit/UINavigationController.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

namespace {

// The cases override the reply, count requests and read the posted body under this one path.
const QString kUpdatePath = DevServer::longBasePath() + "/user/updateInfo";

// Holds one navigation stack and the screen last pushed on it. The hooks and notification
// observers write into events_ and updates_, so a case can check what the screen reported and in
// which order.
class PersonalDataTest : public LoginScreenFixture {
protected:
  // The order matters: the login has to finish before its record is adjusted, and the record has
  // to be adjusted before a case opens the screen, which fills its rows from it.
  void SetUp() override {
    LoginScreenFixture::SetUp();
    // A platform login through the login screen: its user's saves change no stored account, and carry the token the
    // login kept.
    SocialAccount platform;
    platform.openId = QStringLiteral("qq-open");
    platform.usid = QStringLiteral("usid");
    platform.accessToken = QStringLiteral("qq-token");
    ShareLoginBackend::setLoginOutcome(QStringLiteral("qq"), ShareLoginResponseCode::Success, platform);
    LoginScreenFixture::open()->QQLogin();
    // The login is answered through the run loop, so nothing about the session may be read before
    // this wait succeeds.
    ASSERT_TRUE(RunLoop::main().runUntil([this] { return loggedIn(); }));
    auto record = VLLoginSingle::newinstance();
    // The platform identity's own account, made at this login.
    ASSERT_GT(record->userID, 0);
    ASSERT_NE(record->userID, AccountRoutes::kPlatformUserId);
    platformUserId_ = record->userID;
    ASSERT_FALSE(VLSessionFiles::userToken().isEmpty());
    // The login's avatar arrives on its own; the cases start from a session without one, and without the local
    // user's archives the login kept.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return record->userPhoto != nullptr; }));
    // Cleared only after the download has landed; cleared earlier, the late avatar would fill the
    // session again in the middle of a case.
    record->userPhoto.reset();
    removeLocalArchives();
    record->userName = QStringLiteral("小薇");
    // Sex, school and year are left empty on purpose, so that the screen has to supply its
    // defaults.
    record->userSex.clear();
    record->userSchool.clear();
    record->userYearComeINSchool = 0;
    auto app = VLCommonSingleValueModel::newinstance();
    // The flags live in a shared record, and one left set by an earlier case would turn a save
    // without edits into a real request.
    app->namechangeBool = app->sexchangeBool = app->schoolchangeBool = app->yearschoolchangeBool = false;
    // The plain root controller stays under the screen, so there is something to pop back to.
    navigation_ = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
    driver_.show(navigation_);
  }
  // Stored logins and archives are files or settings that outlast the fixture object; left behind,
  // they would change what the next case finds at login or logout.
  void TearDown() override {
    VLSessionFiles::removePhoneLogin();
    VLSessionFiles::removeThirdPartLogin();
    removeLocalArchives();
  }
  // Looks for each file first, so it can be called whether both, one or none of the archives
  // exist.
  static void removeLocalArchives() {
    for (const auto& path : {VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()}) {
      if (FileManager::fileExistsAtPath(path)) FileManager::removeItemAtPath(path);
    }
  }

  // Builds a new screen on every call and replaces screen_, so a case that opens twice has to have
  // left the first one. Session values meant to show in the rows must be set before the call.
  void open() {
    VLPersonalDataHooks hooks;
    hooks.getOutLogin = [this] { events_ << "getOutLogin"; };
    hooks.updatedInfo = [this](const std::shared_ptr<UIImage>&) { ++updates_; };
    screen_ = std::make_shared<VLPersonalDataViewController>(std::move(hooks));
    navigation_->pushViewController(screen_, false);
    driver_.runFor(1);
  }
  // Only the root is left on the stack. This works as a test because the cases keep at most one
  // screen above it.
  bool popped() const { return navigation_->viewControllers().size() == 1; }
  // Screens pushed on a navigation controller present through it.
  std::shared_ptr<UIViewController> presented() const {
    auto shown = screen_->presentedViewController();
    return shown ? shown : navigation_->presentedViewController();
  }
  // Gives the alert at the front of the pending ones, or null when there is none. An alert that
  // was not answered would be returned again in place of a later one.
  static std::shared_ptr<UIAlertView> shownAlert() {
    const auto alerts = UIAlertView::pendingAlerts();
    return alerts.empty() ? nullptr : alerts.front();
  }

  std::shared_ptr<UINavigationController> navigation_;
  qint64 platformUserId_ = 0;
  std::shared_ptr<VLPersonalDataViewController> screen_;
  // One list for the hook and the notifications alike, so that their relative order can be
  // compared.
  QStringList events_;
  int updates_ = 0;
};

}  // namespace

// With sex, school and year unset the rows read 男, 无 and 0, and the default sex is also written
// back into the session.
TEST_F(PersonalDataTest, TheRowsShowTheSessionWithItsDefaults) {
  open();
  EXPECT_EQ(screen_->nameLable()->text(), QStringLiteral("小薇"));
  EXPECT_EQ(screen_->sexLable()->text(), QStringLiteral("男"));
  EXPECT_EQ(VLPersonalDataViewControllerTestAPI::schoollable(*screen_)->text(), QStringLiteral("无"));
  EXPECT_EQ(screen_->yearLabel()->text(), QStringLiteral("0"));
  EXPECT_EQ(VLLoginSingle::newinstance()->userSex, QStringLiteral("男"));
  // Rows count from 1900, so row 112 is 2012. The unset year 0 gets this default row, while a real
  // year that is too early, such as 1800, goes to row 0.
  EXPECT_EQ(screen_->selectRow(), 112);  // 2012

  // A stored year outside the picker's range opens it on the nearest end.
  const struct {
    // 2015 - 1900 gives row 115. 2500 would be row 600 and is held at the last row, 200, which is
    // the year 2100; 1800 would be negative and is held at 0.
    qint64 year;
    qint64 row;
  } years[] = {{2015, 115}, {2500, 200}, {1800, 0}};
  for (const auto& c : years) {
    // The previous screen goes first, since the starting row is worked out for a newly opened
    // screen and the stack should hold only one.
    navigation_->popToRootViewControllerAnimated(false);
    VLLoginSingle::newinstance()->userYearComeINSchool = c.year;
    open();
    EXPECT_EQ(screen_->selectRow(), c.row) << c.year;
    screen_->customTime();
    driver_.runFor(1);
    // The wheel itself has to stand on the same row as selectRow(), not merely the stored number.
    EXPECT_EQ(VLPersonalDataViewControllerTestAPI::yearPickerView(*screen_)->selectedRowInComponent(0), c.row)
        << c.year;
    // Closes what customTime() brought up, so the next pass can pop the screen underneath.
    screen_->dismissViewControllerAnimated(false);
    driver_.runFor(1);
  }
}

// Follows one edit through a refused save and then an accepted one on the same screen; the flag
// must survive the first and be cleared by the second.
TEST_F(PersonalDataTest, ASaveNeedsAChangeAndClearsTheFlagsOnlyWhenAccepted) {
  open();
  // With no flag set, saving sends nothing and leaving asks nothing.
  screen_->saveChanges();
  driver_.runFor(1);
  EXPECT_EQ(server().requestCount(kUpdatePath), 0);
  screen_->popPersonal();
  driver_.runFor(1);
  EXPECT_TRUE(popped());
  EXPECT_EQ(shownAlert(), nullptr);

  auto app = VLCommonSingleValueModel::newinstance();
  open();
  // Stands in for an editor: the new value and its flag go into the shared model, and
  // viewWillAppear is called by hand as on the return from that editor.
  app->userName = QStringLiteral("新名字");
  app->namechangeBool = true;
  screen_->viewWillAppear(false);
  // An updateResult of 0 in a well-formed reply is a refusal, as distinct from a failed
  // connection.
  server().setOverride(kUpdatePath, DevServerReply::json(QJsonObject{{"updateResult", 0}}));
  screen_->saveChanges();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return toasts(*screen_->view()).contains("您的信息更新失败"); }));
  // The refusal ends the overlay at once instead of waiting for the time-out.
  driver_.runFor(1);
  EXPECT_FALSE(toasts(*screen_->view()).contains("更新中..."));
  // Runs past the moment when the time-out would have fired, to show that the refusal also called
  // it off.
  driver_.runFor(VLPersonalDataViewController::kSaveTimeout);
  EXPECT_FALSE(toasts(*screen_->view()).contains("请求超时,请检查你的网络状态"));
  // The flag stays set so that the edit can be sent again, and the session keeps the old name
  // because the server did not take the new one.
  EXPECT_TRUE(app->namechangeBool);
  EXPECT_EQ(VLLoginSingle::newinstance()->userName, QStringLiteral("小薇"));
  EXPECT_EQ(updates_, 0);

  server().clearOverrides();
  // Saves again without touching the model; this goes out only because the refusal left the flag
  // set.
  screen_->saveChanges();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return toasts(*screen_->view()).contains("您的信息更新成功"); }));
  // The refused save went to the same path, so the newest request is the one to examine.
  const DevServerRequest saved = server().requests(kUpdatePath).last();
  EXPECT_EQ(saved.header(AccountRoutes::kUserTokenField), VLSessionFiles::userToken().toLatin1())
      << "sent as the logged-in user";
  const QJsonObject body = saved.json().toObject();
  // The whole form is sent, not just the edited name: the untouched fields go along with the
  // defaults shown in their rows.
  EXPECT_EQ(body.value("userName").toString(), QStringLiteral("新名字"));
  EXPECT_EQ(body.value("userSex").toString(), QStringLiteral("男"));
  EXPECT_EQ(body.value("school").toString(), QStringLiteral("无"));
  EXPECT_EQ(body.value("schoolYear").toString(), QStringLiteral("0"));
  // A session without its picture sends none: neither the placeholder nor a blank one replaces the server's.
  EXPECT_EQ(body.value("userPhoto").toString(), QString());
  EXPECT_FALSE(app->namechangeBool);
  EXPECT_EQ(VLLoginSingle::newinstance()->userName, QStringLiteral("新名字"));
  EXPECT_EQ(updates_, 1);
  // The screen leaves by itself kPopDelay after the success message; the extra half second covers
  // the pop.
  driver_.runFor(VLPersonalDataViewController::kPopDelay + 0.5);
  EXPECT_TRUE(popped());
}

// The login's avatar download ends after the screen opened: the save sends that photo and the session keeps it.
TEST_F(PersonalDataTest, ASaveSendsThePhotoTheSessionHasNowAndKeepsIt) {
  // The screen must open without a photo, so that a picture taken over at opening cannot pass for
  // the later one.
  VLLoginSingle::newinstance()->userPhoto.reset();
  open();
  QImage red(120, 120, QImage::Format_ARGB32);
  red.fill(Qt::red);
  const auto downloaded = UIImage::imageWithQImage(red);
  // Set directly on the session behind the open screen's back, which is how a finished download
  // looks to it.
  VLLoginSingle::newinstance()->userPhoto = downloaded;
  auto app = VLCommonSingleValueModel::newinstance();
  app->userName = QStringLiteral("新名字");
  app->namechangeBool = true;
  screen_->viewWillAppear(false);
  screen_->saveChanges();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return toasts(*screen_->view()).contains("您的信息更新成功"); }));
  const QJsonObject body = server().requests(kUpdatePath).last().json().toObject();
  const auto sent = UIImage::imageWithData(QByteArray::fromBase64(body.value("userPhoto").toString().toLatin1()));
  ASSERT_TRUE(sent);
  // This 120-pixel photo is sent scaled to 80 by 80, unlike a freshly picked avatar, which goes
  // out in its own size.
  EXPECT_EQ(sent->size(), CGSize(80, 80));
  // Samples the middle of the picture, away from edges that scaling could blend.
  EXPECT_EQ(sent->qImage().pixelColor(40, 40), QColor(Qt::red));
  // Compares the pointers: the session must hold the very same image object, not the smaller copy
  // made for sending.
  EXPECT_EQ(VLLoginSingle::newinstance()->userPhoto, downloaded);
}

// Takes both answers of the prompt in turn: button 1 saves and then leaves, button 0 leaves and
// drops the edits.
TEST_F(PersonalDataTest, TheLeavePromptSavesOrDropsTheEdits) {
  auto app = VLCommonSingleValueModel::newinstance();
  open();
  // A single flag is enough to bring up the prompt, even with no value changed.
  app->yearschoolchangeBool = true;
  screen_->popPersonal();
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->message(), QStringLiteral("是否保存对资料的修改"));
  alert->buttonTapped(1);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return toasts(*screen_->view()).contains("您的信息更新成功"); }));
  // Waits out the delay between the success message and the pop, plus a second for the pop itself.
  driver_.runFor(VLPersonalDataViewController::kPopDelay + 1);
  EXPECT_TRUE(popped());

  open();
  app->sexchangeBool = true;
  screen_->popPersonal();
  alert = shownAlert();
  ASSERT_TRUE(alert);
  alert->buttonTapped(0);
  driver_.runFor(1);
  EXPECT_TRUE(popped());
  // Dropping the edits has to clear the flag too, or the next visit would ask about an edit that
  // was given up.
  EXPECT_FALSE(app->sexchangeBool);
  // The one request comes from the first half; the second half added none.
  EXPECT_EQ(server().requestCount(kUpdatePath), 1);
}

TEST_F(PersonalDataTest, LogoutRestoresTheLocalSessionAndForgetsBothLogins) {
  // The local user's archives, as a login writes them.
  auto local = std::make_shared<VLLoginSingle>();
  local->userID = -1;
  local->isLogined = true;  // an archive written at the wrong moment must not log anybody back in
  // archiveSession takes only paths and writes the current session, so the local record has to be
  // made current before it is archived.
  VLLoginSingle::newinstanceWith(local);
  ASSERT_TRUE(
      VLSessionFiles::archiveSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  auto logged = std::make_shared<VLLoginSingle>();
  logged->userID = AccountRoutes::kSampleUserId;
  logged->isLogined = true;
  // Switches to the logged-in session after the archive is written, so logout has a different
  // record to bring back.
  VLLoginSingle::newinstanceWith(logged);
  // Both kinds of stored login are present at once, to show that logout forgets both and not just
  // the one in use.
  VLSessionFiles::savePhoneLogin(AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  VLSessionFiles::saveThirdPartLogin(QStringLiteral("openid"), QStringLiteral("token"), QStringLiteral("qq"));
  auto& center = NotificationCenter::defaultCenter();
  const Subscription relogin = center.addObserverForName(QStringLiteral("LOCAL_RELOGIN"), nullptr,
                                                         [this](const Notification&) { events_ << "LOCAL_RELOGIN"; });
  const Subscription community = center.addObserverForName(CommunityKit::userLogoutSucceedNotification, nullptr,
                                                           [this](const Notification&) { events_ << "community"; });

  open();
  screen_->askLogout();
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->message(), QStringLiteral("确定注销登录"));
  shownAlert()->buttonTapped(1);
  driver_.runFor(1);
  // The order is part of the check: the relogin notice first, the community logout next, and the
  // screen's own hook last.
  EXPECT_EQ(events_, (QStringList{"LOCAL_RELOGIN", "community", "getOutLogin"}));
  // The replaced record is marked logged out as well, for code that still holds a pointer to it.
  EXPECT_FALSE(logged->isLogined);
  EXPECT_EQ(VLLoginSingle::newinstance()->userID, -1);
  // The archive said logged in, so this can only hold if logout clears the flag after restoring
  // the record.
  EXPECT_FALSE(VLLoginSingle::newinstance()->isLogined);
  EXPECT_FALSE(VLSessionFiles::phoneLogin());
  EXPECT_FALSE(VLSessionFiles::thirdPartLogin());
  EXPECT_TRUE(popped());
}

// Runs logout twice from one login: first with no archive, which must change nothing, then with
// only one of the two files.
TEST_F(PersonalDataTest, LogoutWithoutLocalArchivesFailsAndWithOneStillEndsLoggedOut) {
  VLSessionFiles::savePhoneLogin(AccountRoutes::kSamplePhone, AccountRoutes::kSamplePassword);
  open();
  screen_->askLogout();
  shownAlert()->buttonTapped(1);
  driver_.runFor(1);
  ASSERT_TRUE(shownAlert());
  EXPECT_EQ(shownAlert()->message(), QStringLiteral("注销失败"));
  // The failure alert is answered here, because shownAlert() would otherwise return it again in
  // place of the next prompt.
  shownAlert()->buttonTapped(0);
  // A failed logout leaves the stored login, the session and the screen as they were, so it can be
  // tried again.
  EXPECT_TRUE(VLSessionFiles::phoneLogin());
  EXPECT_TRUE(VLLoginSingle::newinstance()->isLogined);
  EXPECT_FALSE(popped());

  // Only the subscription archive: the session becomes a fresh logged-out record with the four groups.
  ASSERT_TRUE(
      VLSessionFiles::archiveSession(VLSessionFiles::localLoginSinglePath(), VLSessionFiles::localThirdTypePath()));
  // Leaves the file at localThirdTypePath() alone, so the session record cannot be restored and a
  // new one has to be made.
  FileManager::removeItemAtPath(VLSessionFiles::localLoginSinglePath());
  screen_->askLogout();
  shownAlert()->buttonTapped(1);
  driver_.runFor(1);
  const auto record = VLLoginSingle::newinstance();
  EXPECT_FALSE(record->isLogined);
  // The new record must not carry over the identity that was just logged out.
  EXPECT_NE(record->userID, platformUserId_);
  EXPECT_EQ(record->userInterestStructArray.size(), 4);
  EXPECT_FALSE(VLSessionFiles::phoneLogin());
  EXPECT_TRUE(popped());
}

// Joins three places that must agree after a save: the session, the posted body and the community
// user.
TEST_F(PersonalDataTest, APickedAvatarIsShownAtOnceUploadedAsPickedAndMirroredToTheCommunity) {
  Settings::setValue(QStringLiteral("serverRoot"), rootUrl());
  CommunityAccount account;
  account.usid = QString::number(AccountRoutes::kSampleUserId);
  account.name = QStringLiteral("小薇");
  // Starts as 1 so that the later change to 0 shows the edited sex reached the community.
  account.gender = 1;
  account.token = server().accounts()->issueToken(AccountRoutes::kSampleUserId);
  // The screen login's own community login may count as logged in already: the case waits for its own answer.
  auto answered = std::make_shared<bool>(false);
  CommunityActions::login(account, [answered](const QList<CommunityUserRef>&, const NSError&) { *answered = true; });
  ASSERT_TRUE(RunLoop::main().runUntil([answered] { return *answered; }));
  ASSERT_TRUE(CommunitySession::sharedSession().isLoggedIn());

  QDir().mkpath(PhotoAlbum::directory());
  QImage picture(300, 300, QImage::Format_RGB32);
  picture.fill(QColor(40, 120, 200));
  // The picture is saved to disk because the picker's result carries a file path beside the
  // images.
  const QString picturePath = PhotoAlbum::directory() + "/personal-avatar.png";
  ASSERT_TRUE(picture.save(picturePath));
  open();
  screen_->pickHeadPhoto();
  driver_.runFor(1);
  auto picker = std::dynamic_pointer_cast<UIImagePickerController>(presented());
  ASSERT_TRUE(picker);
  // Finishes the picker by hand, as if the user had chosen the picture.
  picker->finishWithInfo(UIImagePickerMediaInfo{
      kUTTypeImage, UIImage::imageWithQImage(picture), UIImage::imageWithQImage(picture), {}, picturePath});
  driver_.runFor(1);
  EXPECT_EQ(presented(), nullptr);
  EXPECT_TRUE(screen_->isPickPhoto());
  ASSERT_TRUE(VLLoginSingle::newinstance()->userPhoto);
  // The picked image is in the session before any save, still at its full 300 by 300.
  EXPECT_EQ(VLLoginSingle::newinstance()->userPhoto->qImage().size(), QSize(300, 300));

  VLCommonSingleValueModel::newinstance()->userSex = QStringLiteral("女");
  VLCommonSingleValueModel::newinstance()->sexchangeBool = true;
  screen_->viewWillAppear(false);
  screen_->saveChanges();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return toasts(*screen_->view()).contains("您的信息更新成功"); }));
  const QJsonObject body = server().requests(kUpdatePath).last().json().toObject();
  const auto sent = UIImage::imageWithData(QByteArray::fromBase64(body.value("userPhoto").toString().toLatin1()));
  ASSERT_TRUE(sent);
  // Sent in the picked size; the reduction to 80 by 80 seen for a downloaded photo does not apply
  // here.
  EXPECT_EQ(sent->qImage().size(), QSize(300, 300));
  // The pick counts as delivered once the save is accepted.
  EXPECT_FALSE(screen_->isPickPhoto());
  // Fetched once before the wait, so the checks below read the update through this same user
  // object.
  const auto community = CommunitySession::sharedSession().loggedInUser();
  ASSERT_TRUE(community);
  // Another update without a picture (the tab's account sync) may answer first: wait for the one with it.
  EXPECT_TRUE(RunLoop::main().runUntil([&] { return !community->iconUrlStrWithType(2).isEmpty(); }))
      << "the picked portrait is the community portrait";
  // 女 is 0 on the community side, where the account began with 1.
  EXPECT_EQ(community->gender, 0);
  EXPECT_EQ(community->name, QStringLiteral("小薇"));
  EXPECT_EQ(VLLoginSingle::newinstance()->userSex, QStringLiteral("女"));
}
