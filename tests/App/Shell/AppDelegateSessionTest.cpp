/*
 * Launches the app delegate over stored logins, local archives and prepared server replies, and
 * checks which session results. Files, keychain entries and replies are set up before launch(),
 * because the launch and the first loop turns use them. Most outcomes are awaited as
 * USER_RELOGIN_SUCCEED or LOCAL_RELOGIN and then read from the shared VLLoginSingle record,
 * VLSessionFiles and the documents folder. terminateProcess() writes the session back according to
 * its login state, so checks on what survives come after it.
 */
#include "ShellTestFixture.h"

#include "Other/VLAllTypeInfoModel.h"
#include "Other/VLCommonSingleValueModel.h"
#include "Other/VLLoginSingle.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLThreeSortModel.h"
#include "Other/VLUserThirdPartLoginData.h"

#include "Device/Keychain.h"
#include "Foundation/FileManager.h"
#include "Foundation/KeyedUnarchiver.h"
#include "Foundation/PropertyList.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Kits/ShareLoginBackend.h"
#include "Kits/ShareLoginKit.h"
#include "Network/NetworkState.h"
#include "UIKit/UIAlertView.h"

#include "AlertDriver.h"
#include "TestResets.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QString kPhone = QStringLiteral("13800001111");
const QString kPassword = QStringLiteral("s3cret-pw");
const QString kLoginPath = DevServer::longBasePath() + "/user/login";

// An accepted login carries a positive userId; the refused case below answers with -1 instead. The
// token given here is the one later read through VLSessionFiles::userToken().
QJsonObject loginReply(qint64 userId) {
  return {{"userId", userId}, {"userName", "小明"}, {"token", "im-token"}, {"school", "北京大学"}};
}

class AppDelegateSessionTest : public ShellTestFixture {
protected:
  void SetUp() override {
    ShellTestFixture::SetUp();
    // Later launches: the guide is behind the user.
    UserDefaults::standardUserDefaults().setBool(true, "firstLaunch");
  }
  // Only POST requests to the login path get this reply. It has to be set before launch(), since
  // the stored login is sent soon after.
  void answerLogin(const DevServerReply& reply) { server().setOverride(kLoginPath, reply, "POST"); }
  static bool exists(const QString& name) { return FileManager::fileExistsAtPath(documents(name)); }
  static std::shared_ptr<VLLoginSingle> archived(const QString& name) {
    // The cast gives null for an object of another type as well as for a failed decode, so callers
    // check the result before using it.
    return std::dynamic_pointer_cast<VLLoginSingle>(KeyedUnarchiver::unarchiveObjectWithFile(documents(name)));
  }
  // Only for reading an archive without making it current.
  static QString collectedIn(const QString& name) {
    // Held before decoding, because decoding can replace the shared record; putting it back
    // afterwards keeps a check from changing the session under test.
    const auto current = VLLoginSingle::newinstance();
    const auto decoded = archived(name);
    VLLoginSingle::newinstanceWith(current);
    // The marker tells an archive that could not be read from one whose collection is empty.
    return decoded ? decoded->userCollect : QStringLiteral("<none>");
  }
};

}  // namespace

TEST_F(AppDelegateSessionTest, StoredPhoneLoginLogsInAgainAndArchivesTheLoggedInSession) {
  ASSERT_TRUE(VLSessionFiles::savePhoneLogin(kPhone, kPassword));
  // The local user's archives exist beside the stored phone login, so the end of the test can show
  // that a logged-in session leaves them alone.
  writeLocalArchives();
  QJsonObject reply = loginReply(26);
  reply["userPhoto"] = QString(rootUrl() + "/images/none.png");
  answerLogin(DevServerReply::json(reply));

  launch();
  ASSERT_TRUE(waitForPosted("USER_RELOGIN_SUCCEED"));
  // The extra second lets a late second post or request arrive, so the exact counts below also
  // rule out duplicates.
  RunLoop::main().runFor(1.0);

  const auto requests = server().requests(kLoginPath);
  ASSERT_EQ(requests.size(), 1);
  const QJsonObject body = requests.first().json().toObject();
  EXPECT_EQ(body.value("telnumber").toString(), kPhone);
  EXPECT_EQ(body.value("password").toString(), kPassword);
  // The request is built before any reply, so it carries -1, the id a blank record has.
  EXPECT_EQ(body.value("userId").toInteger(), -1);

  const auto record = VLLoginSingle::newinstance();
  EXPECT_TRUE(record->isLogined);
  EXPECT_EQ(record->userID, 26);
  EXPECT_EQ(record->userCounter, kPhone);
  EXPECT_EQ(VLSessionFiles::userToken(), QStringLiteral("im-token"));
  EXPECT_TRUE(record->userToken.isEmpty()) << "the token lives in the keychain, not in the archive";
  EXPECT_EQ(VLCommonSingleValueModel::newinstance()->remainUserName, kPhone);
  EXPECT_TRUE(exists("loginedLoginSingle.data"));
  EXPECT_TRUE(exists("loginedThirdType.data"));
  EXPECT_EQ(posted("USER_RELOGIN_SUCCEED"), 1);
  EXPECT_EQ(posted("LOCAL_RELOGIN"), 0);
  EXPECT_FALSE(AlertDriver::isShowing());
  EXPECT_TRUE(exists("login.plist"));
  // The password is kept in the keychain, never in the property list or the log.
  const auto plist = PropertyList::dictionaryWithContentsOfFile(documents("login.plist"));
  ASSERT_TRUE(plist);
  EXPECT_EQ(plist->keys(), QStringList{"name"});
  // Searching the raw bytes also catches a password stored under a nested key or inside another
  // value, which the key list would miss.
  EXPECT_FALSE(FileManager::contentsAtPath(documents("login.plist"))->contains(kPassword.toUtf8()));
  EXPECT_FALSE(log_->lines().join('\n').contains(kPassword));

  terminateProcess();
  // Termination while logged in writes the "logined" pair. The local archive still holds "7,9,",
  // the collection that writeLocalArchives() put there.
  EXPECT_TRUE(archived("loginedLoginSingle.data")->isLogined);
  EXPECT_EQ(collectedIn("LocalLoginSingle.data"), QStringLiteral("7,9,"));
}

TEST_F(AppDelegateSessionTest, APasswordFromAnOlderFileMovesToTheKeychain) {
  // Writes the older layout by hand, with the password under "pass"; savePhoneLogin() would
  // already have put it in the keychain.
  ASSERT_TRUE(PropertyList::writeToFile(QVariantMap{{"name", kPhone}, {"pass", kPassword}}, documents("login.plist")));
  answerLogin(DevServerReply::json(loginReply(26)));
  launch();
  ASSERT_TRUE(waitForPosted("USER_RELOGIN_SUCCEED"));
  EXPECT_EQ(server().requests(kLoginPath).first().json().toObject().value("password").toString(), kPassword);
  // After the launch the file has lost "pass" while phoneLogin() still returns the password, so
  // the move loses nothing and the login itself still used it.
  EXPECT_EQ(PropertyList::dictionaryWithContentsOfFile(documents("login.plist"))->keys(), QStringList{"name"});
  EXPECT_EQ(VLSessionFiles::phoneLogin()->password, kPassword);
}

TEST_F(AppDelegateSessionTest, AFailedPhoneLoginShowsTheAlertAndBringsBackTheLocalSession) {
  // Each row is a different way to fail, and all must end alike. The "network down" row carries a
  // good reply on purpose: it must not help, because no request is sent.
  struct Case {
    const char* name;
    bool networkDown;
    DevServerReply reply;
  } const cases[] = {
      {"refused", false, DevServerReply::json(QJsonObject{{"userId", -1}})},
      {"network down", true, DevServerReply::json(loginReply(26))},
      {"server error", false, DevServerReply::error(500)},
      {"error reply", false, DevServerReply::json(QJsonObject{{"code", 0}, {"message", "服务器异常"}})},
      {"malformed", false, DevServerReply::data("application/json", "{\"userId\":")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(VLSessionFiles::savePhoneLogin(kPhone, kPassword));
    // The other secrets of the login: the content server's token and the community session's.
    ASSERT_TRUE(VLSessionFiles::saveUserToken(QStringLiteral("stored-token")));
    // Set by hand so that its removal can be checked: a failed login has to clear this session
    // too, not just the phone password and the user token.
    ASSERT_TRUE(Keychain::setPassword(QStringLiteral("community-token"), "community", "session"));
    VLSessionFiles::forgetUserTokenInMemory(TestResets::key());
    // Written anew for each row, since the failure must bring back this record ("7,9,") and this
    // node rather than a blank session.
    writeLocalArchives();
    answerLogin(c.reply);
    if (c.networkDown) NetworkState::force({.reachable = false});
    // Notifications of the previous row would otherwise end the wait below at once and spoil the
    // counts.
    resetPosted();

    launch();
    ASSERT_TRUE(waitForPosted("LOCAL_RELOGIN"));
    RunLoop::main().runFor(0.5);

    EXPECT_EQ(posted("LOCAL_RELOGIN"), 1);
    EXPECT_EQ(posted("USER_RELOGIN_SUCCEED"), 0);
    // From here the login must be gone everywhere: the file, the combined lookup, and the keychain
    // entries for the password, the user token and the community session.
    EXPECT_FALSE(exists("login.plist"));
    EXPECT_FALSE(VLSessionFiles::phoneLogin());
    EXPECT_FALSE(Keychain::passwordForService("Vorla login.plist", kPhone));
    EXPECT_FALSE(Keychain::passwordForService("Vorla userToken", "userToken")) << "a logged-out sandbox keeps no token";
    EXPECT_FALSE(Keychain::passwordForService("community", "session"));
    EXPECT_FALSE(VLLoginSingle::newinstance()->isLogined);
    EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, QStringLiteral("7,9,"));
    EXPECT_EQ(VLThreeSortModel::shareInstance()->name, QStringLiteral("心理学"));
    // The phone number outlives the dropped login, although its password does not.
    EXPECT_EQ(VLCommonSingleValueModel::newinstance()->remainUserName, kPhone);
    // Without a network the launch gives up before sending, so the count is 0; the other four rows
    // reach the server once and do not retry.
    EXPECT_EQ(server().requestCount(kLoginPath), c.networkDown ? 0 : 1);
    EXPECT_TRUE(AlertDriver::isShowing());
    EXPECT_EQ(AlertDriver::title(), QStringLiteral("提示"));
    EXPECT_EQ(AlertDriver::message(), QStringLiteral("自动登录失败，请重新登录"));
    EXPECT_EQ(AlertDriver::buttonTitles(), QStringList({"取消", "好"}));
    EXPECT_EQ(delegate_->alertV()->tag(), 123);

    // The local user's session survives the end of the process.
    terminateProcess();
    // Termination archives the restored record, so reading "7,9," here shows that the failed login
    // did not overwrite it with a blank one.
    EXPECT_EQ(collectedIn("LocalLoginSingle.data"), QStringLiteral("7,9,"));
    server().reset();
    // Undoes the forced state. The "network down" row is second, and the three rows after it need
    // a network to reach the server.
    NetworkState::useSystem();
  }
}

TEST_F(AppDelegateSessionTest, TheAlertsGoodAsksForTheLoginScreenAndCancelDoesNothing) {
  ASSERT_TRUE(VLSessionFiles::savePhoneLogin(kPhone, kPassword));
  NetworkState::force({.reachable = false});
  launch();
  // The alert comes up after launch() has returned, so the loop must run until it shows; pressing
  // a button earlier would find no alert.
  ASSERT_TRUE(RunLoop::main().runUntil(&AlertDriver::isShowing));
  ASSERT_TRUE(AlertDriver::pressButton("取消"));
  EXPECT_EQ(posted("chongxindenglu"), 0);

  // Cancel closed the alert, so the same one is shown again. The count is still 0 at this point,
  // which ties the single post to the second button.
  delegate_->alertV()->show();
  ASSERT_TRUE(AlertDriver::pressButton("好"));
  EXPECT_EQ(posted("chongxindenglu"), 1);
}

TEST_F(AppDelegateSessionTest, AStoredAccountWithAValidTokenLogsInAtTheServer) {
  SocialAccount account;
  account.platformName = "qq";
  account.openId = "OPEN/ID?1";
  account.usid = "qq-user";
  account.accessToken = "qq-access-token";
  ShareLoginBackend::setLoginOutcome("qq", ShareLoginResponseCode::Success, account);
  // Logging in through the kit first gives it a valid token. The launch then uses the login path
  // directly instead of asking the kit and registering.
  ShareLoginKit::login("qq", nullptr, {});
  RunLoop::main().runFor(0.5);
  ASSERT_TRUE(ShareLoginKit::isTokenValid("qq"));
  ASSERT_TRUE(VLSessionFiles::saveThirdPartLogin(account.openId, account.accessToken, "qq"));

  // The account id reaches the server as one path segment, escaped ("/" and "?" included).
  const QString loginPath = DevServer::shortBasePath() + "/user/thirdPart/login/OPEN/ID?1";
  // The path is given unescaped, with "/" and "?" as they stand in the id, and the count below
  // looks it up in the same form.
  server().setOverride(loginPath, DevServerReply::json(loginReply(31)), "POST");
  launch();
  ASSERT_TRUE(waitForPosted("USER_RELOGIN_SUCCEED"));

  EXPECT_EQ(server().requestCount(loginPath), 1);
  EXPECT_EQ(VLLoginSingle::newinstance()->userID, 31);
  // A phone login puts the phone number here; an account login has none, so the field stays null.
  EXPECT_TRUE(VLLoginSingle::newinstance()->userCounter.isNull());
  EXPECT_FALSE(log_->lines().join('\n').contains("qq-access-token"));
}

TEST_F(AppDelegateSessionTest, AnExpiredAccountLogsInAgainThroughTheKitAndRegistersAtTheServer) {
  // Only the stored login is written and the kit has not logged in, so the token does not count as
  // valid and the launch goes through the kit.
  ASSERT_TRUE(VLSessionFiles::saveThirdPartLogin("wx-old", "old-token", "wechat"));
  writeLocalArchives();
  SocialAccount account;
  // The kit calls this platform "wxsession", while the stored login and the server path use
  // "wechat"; the launch has to map one to the other.
  account.platformName = "wxsession";
  account.openId = "wx-open-1";
  account.userName = "微信用户";
  // The slash checks that the token survives unchanged, both in the request path and in what is
  // stored afterwards.
  account.accessToken = "fresh/token";
  ShareLoginBackend::setLoginOutcome("wxsession", ShareLoginResponseCode::Success, account);
  const QString registerPath = DevServer::shortBasePath() + "/user/thirdPart/register/wechat/wx-open-1/fresh/token";
  server().setOverride(registerPath, DevServerReply::json(loginReply(44)), "POST");
  launch();
  ASSERT_TRUE(waitForPosted("USER_RELOGIN_SUCCEED"));

  const auto requests = server().requests(registerPath);
  ASSERT_EQ(requests.size(), 1);
  const QJsonObject registerBody = requests.first().json().toObject();
  EXPECT_EQ(registerBody.value("uuid").toString(), VLCommonSingleValueModel::newinstance()->uuid);
  EXPECT_EQ(VLLoginSingle::newinstance()->userID, 44);
  // The new id and token replace "wx-old" and "old-token", so the next launch starts from the
  // fresh account. The token can be read back, yet is absent from the property list.
  const auto stored = VLSessionFiles::thirdPartLogin();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->openid, QStringLiteral("wx-open-1"));
  EXPECT_EQ(stored->platform, QStringLiteral("wechat"));
  EXPECT_EQ(stored->token, QStringLiteral("fresh/token"));
  EXPECT_FALSE(FileManager::contentsAtPath(documents("thirdPart.plist"))->contains("fresh/token"));
  EXPECT_FALSE(log_->lines().join('\n').contains("fresh/token"));
  // The user name may be logged and the token may not, so this line also shows that the capture
  // was recording during the login.
  EXPECT_TRUE(log_->contains("username is 微信用户"));
}

TEST_F(AppDelegateSessionTest, ARejectedAccountLoginLeavesTheSessionLoggedOut) {
  ASSERT_TRUE(VLSessionFiles::saveThirdPartLogin("sina-1", "t", "sina"));
  writeLocalArchives();
  SocialAccount account;
  // Only usid is filled in here; openId stays unset, unlike in the two tests above.
  account.usid = "sina-1";
  account.accessToken = "t2";
  ShareLoginBackend::setLoginOutcome("sina", ShareLoginResponseCode::Success, account);
  // The placeholders match any platform, id and token, so the refusal does not depend on which
  // values the launch puts in the path.
  server().setOverrideHandler("POST", DevServer::shortBasePath() + "/user/thirdPart/register/{p}/{id}/{token}",
                              [](const DevServerRequest&) {
                                // This reply has no userId, only a code and a message, and must
                                // count as a refusal even though the request itself succeeded.
                                return DevServerReply::json(QJsonObject{{"code", 0}, {"message", "注册失败"}});
                              });
  launch();
  ASSERT_TRUE(waitForPosted("LOCAL_RELOGIN"));
  EXPECT_FALSE(VLLoginSingle::newinstance()->isLogined);
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, QStringLiteral("7,9,"));
  EXPECT_EQ(posted("USER_RELOGIN_SUCCEED"), 0);
  // The stored account stays for the next launch.
  EXPECT_EQ(VLSessionFiles::thirdPartLogin()->openid, QStringLiteral("sina-1"));
}

TEST_F(AppDelegateSessionTest, AStoredAccountWithoutNetworkIsDroppedAndTheLocalSessionRestored) {
  ASSERT_TRUE(VLSessionFiles::saveThirdPartLogin("qq-1", "t", "qq"));
  writeLocalArchives();
  // With no network the stored account is removed, whereas a refusal by the server leaves it in
  // place. No reply is awaited, so a single loop turn is enough.
  NetworkState::force({.reachable = false});
  launch();
  // The stored login runs on the loop's first turn, after the first frame.
  RunLoop::main().runFor(0);
  EXPECT_TRUE(AlertDriver::isShowing());
  EXPECT_FALSE(exists("thirdPart.plist"));
  EXPECT_EQ(posted("LOCAL_RELOGIN"), 1);
  EXPECT_EQ(VLLoginSingle::newinstance()->userCollect, QStringLiteral("7,9,"));
}

TEST_F(AppDelegateSessionTest, AnUnknownPlatformWithAnExpiredTokenDoesNothingAndKeepsTheArchives) {
  ASSERT_TRUE(VLSessionFiles::saveThirdPartLogin("x-1", "t", "weibo"));
  writeLocalArchives();
  // The bytes are kept rather than a decoded record, so even a rewrite with equal contents could
  // show up as a difference.
  const auto before = FileManager::contentsAtPath(documents("LocalLoginSingle.data"));
  // Comparing pointers later shows that no archive was decoded into a new shared record; the id of
  // -1 shows that no login filled this one.
  const auto fresh = VLLoginSingle::newinstance();
  launch();
  // Nothing is posted in this case, so there is no event to wait for; a full second is given for a
  // wrong one to appear.
  RunLoop::main().runFor(1.0);
  EXPECT_EQ(VLLoginSingle::newinstance(), fresh);
  EXPECT_EQ(VLLoginSingle::newinstance()->userID, -1);
  // Counts cannot be negative, so a sum of zero means that neither notification was posted.
  EXPECT_EQ(posted("LOCAL_RELOGIN") + posted("USER_RELOGIN_SUCCEED"), 0);
  EXPECT_FALSE(AlertDriver::isShowing());
  // The blank record of this run is not written over the local user's archive.
  terminateProcess();
  EXPECT_EQ(FileManager::contentsAtPath(documents("LocalLoginSingle.data")), before);
}

TEST_F(AppDelegateSessionTest, RestoresWhicheverLocalArchiveExists) {
  struct Case {
    const char* name;
    bool record;
    bool node;
  } const cases[] = {{"both", true, true}, {"only the node", false, true}, {"only the record", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeLocalArchives(c.record, c.node);
    const auto fresh = VLLoginSingle::newinstance();
    resetPosted();
    launch();
    // Checked without running the loop: local archives are restored within launch() itself, and
    // one post covers both files or either alone.
    EXPECT_EQ(posted("LOCAL_RELOGIN"), 1);
    // A restored record is a new object, so the pointer changes exactly in the rows that wrote
    // one; the node is recognised by its name instead.
    EXPECT_EQ(VLLoginSingle::newinstance() != fresh, c.record);
    EXPECT_EQ(VLThreeSortModel::shareInstance()->name == QStringLiteral("心理学"), c.node);
    terminateProcess();
    // Removed after termination, which may write these files itself. Otherwise "only the node"
    // would start with a record left by "both".
    FileManager::removeItemAtPath(documents("LocalLoginSingle.data"));
    FileManager::removeItemAtPath(documents("LocalThirdType.data"));
  }
}

TEST_F(AppDelegateSessionTest, TheFirstRunTakesItsListsFromTheCategoryTree) {
  const auto record = VLLoginSingle::newinstance();
  // Four groups, two of them empty: id 19, marked as topped, is in the first and id 121 in the
  // last. The lists built from this must keep those positions.
  record->userFocusId =
      QJsonDocument::fromJson(R"([[{"thirdTypeId":19,"isToped":1}],[],[],[{"thirdTypeId":121}]])").array();
  launch();
  // No archive exists, so the launch fills this same record in place; the checks through this
  // pointer depend on that.
  ASSERT_EQ(VLLoginSingle::newinstance(), record);
  const auto tree = VLAllTypeInfoModel::newinstance();
  const auto computer = tree->getThreeSortModelByThirdTypeId(19);
  const auto fitness = tree->getThreeSortModelByThirdTypeId(121);
  // Both nodes are dereferenced or compared below, so a missing one ends the test here.
  ASSERT_TRUE(computer && fitness);
  // The record holds the tree's own nodes, marked from its subscription list.
  ASSERT_TRUE(record->userAllTypeArray.has_value());
  EXPECT_EQ(*record->userAllTypeArray, tree->allTypeArray);
  EXPECT_TRUE(computer->isIntrest && computer->whetherToTop);
  ASSERT_EQ(record->userInterestNoStructArray.size(), 4);
  EXPECT_EQ(record->userInterestNoStructArray[0], VLThreeSortList{computer});
  EXPECT_TRUE(record->userInterestNoStructArray[1].isEmpty() && record->userInterestNoStructArray[2].isEmpty());
  EXPECT_EQ(record->userInterestNoStructArray[3], VLThreeSortList{fitness});
  ASSERT_EQ(record->userInterestStructArray.size(), 4);
  // The grouped list has a parent of its own holding just the subscribed child. Filtering the
  // tree's parent instead would drop the unsubscribed children from the tree.
  EXPECT_EQ(record->userInterestStructArray[0][0]->subArray, VLThreeSortList{computer});
  EXPECT_NE(record->userInterestStructArray[0][0], tree->allTypeArray[0][0]);

  // The first run's archive keeps the lists and the tree they share.
  const auto stored = archived("LocalLoginSingle.data");
  ASSERT_TRUE(stored && stored->userAllTypeArray.has_value());
  ASSERT_EQ(stored->userInterestNoStructArray.size(), 4);
  ASSERT_EQ(stored->userInterestNoStructArray[0].size(), 1);
  // This compares pointers: the decoded list entry must be the same object as the fifth child in
  // the decoded tree, not an equal copy, so a change to one is seen in the other.
  EXPECT_EQ(stored->userInterestNoStructArray[0][0], (*stored->userAllTypeArray)[0][0]->subArray.at(4));
}

TEST_F(AppDelegateSessionTest, UnreadableLocalArchivesAreSetAsideAndTheLaunchStartsAsTheFirst) {
  // Both files exist but neither can be decoded, so the launch must treat them differently from
  // files that are missing.
  ASSERT_TRUE(FileManager::writeToFile(QByteArray("bplist00 damaged"), documents("LocalLoginSingle.data")));
  ASSERT_TRUE(FileManager::writeToFile(QByteArray("<plist>"), documents("LocalThirdType.data")));
  const auto record = VLLoginSingle::newinstance();
  resetPosted();
  launch();

  EXPECT_EQ(posted("LOCAL_RELOGIN"), 0);
  // The damaged files are renamed rather than deleted, which also frees the original names for the
  // archive that this launch writes.
  EXPECT_TRUE(exists("LocalLoginSingle.data.corrupt") && exists("LocalThirdType.data.corrupt"));
  ASSERT_EQ(VLLoginSingle::newinstance(), record);
  EXPECT_TRUE(record->userAllTypeArray.has_value());
  EXPECT_EQ(record->userInterestNoStructArray.size(), 4);
  // The original name now holds a readable archive with the category tree, just as after a first
  // run.
  const auto stored = archived("LocalLoginSingle.data");
  EXPECT_TRUE(stored && stored->userAllTypeArray.has_value());
}

TEST_F(AppDelegateSessionTest, TerminationArchivesByLoginState) {
  writeLocalArchives(true, false);
  launch();
  // Adding "12," makes the value differ from the "7,9," on disk, so reading it back shows that
  // termination really wrote the record.
  VLLoginSingle::newinstance()->userCollect = QStringLiteral("7,9,12,");
  terminateProcess();
  // Logged out, without "LocalThirdType.data": only the record is written.
  EXPECT_EQ(collectedIn("LocalLoginSingle.data"), QStringLiteral("7,9,12,"));
  EXPECT_FALSE(exists("LocalThirdType.data"));
  EXPECT_FALSE(exists("loginedLoginSingle.data"));

  launch();
  // The second launch restored the local user; marking that record as logged in is enough to send
  // the termination to the other pair of files.
  VLLoginSingle::newinstance()->isLogined = true;
  VLLoginSingle::newinstance()->userID = 5;
  terminateProcess();
  EXPECT_TRUE(exists("loginedLoginSingle.data"));
  EXPECT_TRUE(exists("loginedThirdType.data"));
  // The logged-in run leaves the local archive as the first run wrote it, so the two sessions do
  // not overwrite each other.
  EXPECT_EQ(collectedIn("LocalLoginSingle.data"), QStringLiteral("7,9,12,"));
}

TEST_F(AppDelegateSessionTest, ThirdPartyLoginTypesNameTheKitsPlatforms) {
  struct Case {
    int type;
    QString platform;
  } const cases[] = {{1, "qq"}, {2, "wxsession"}, {3, "sina"}, {0, ""}, {4, ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(VLUserThirdPartLoginData::platformNameForType(c.type), c.platform) << c.type;
    // With a null second argument the login is refused for each type, including the three that
    // have a platform.
    EXPECT_FALSE(VLUserThirdPartLoginData::loginWithType(c.type, nullptr));
  }
}
