#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "Kits/CommunityBackend.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunitySession.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

CommunityAccount appAccount(const QString& userId = "26") {
  CommunityAccount account;
  account.usid = userId;
  account.name = "小红";
  account.gender = 0;
  return account;
}

struct LoginAnswer {
  QList<CommunityUser> users;
  NSError error;
};

QList<LoginAnswer> login(const CommunityAccount& account) {
  QList<LoginAnswer> answers;
  CommunityKit::loginWithAccount(account, [&answers](const QList<CommunityUser>& users, const NSError& error) {
    answers.append({users, error});
  });
  EXPECT_TRUE(answers.isEmpty()) << "answered before the run loop turned";
  RunLoop::main().runFor(1.0);
  return answers;
}

}  // namespace

TEST(CommunityKit, AppKeyReachesTheGlueAndRetriesAFailedAlias) {
  QStringList keys;
  QStringList aliases;
  CommunityKit::setLoginManagerAppKeyHook([&](const QString& key) { keys << "login:" + key; });
  CommunityKit::setMessageManagerAppKeyHook([&](const QString& key) { keys << "message:" + key; });
  CommunityKit::setAddAliasHook([&](const QString& uid, const QString& type) { aliases << uid + "/" + type; });

  CommunityKit::setAppKey("6b2d9e4f1a8c3e7d05f9a2c4");
  EXPECT_EQ(keys, (QStringList{"login:6b2d9e4f1a8c3e7d05f9a2c4", "message:6b2d9e4f1a8c3e7d05f9a2c4"}));
  EXPECT_EQ(CommunityKit::appKey(), "6b2d9e4f1a8c3e7d05f9a2c4");
  EXPECT_TRUE(aliases.isEmpty());

  ASSERT_EQ(login(appAccount()).size(), 1);
  UserDefaults::standardUserDefaults().setBool(true, "TaviMessageAddAliasFail");
  CommunityKit::setAppKey("6b2d9e4f1a8c3e7d05f9a2c4");
  EXPECT_EQ(aliases, QStringList{CommunitySession::sharedSession().uid() + "/TV_COMMUNITY"});
}

TEST(CommunityKit, LoginFillsTheSessionWhenTheAnswerArrives) {
  const QList<LoginAnswer> answers = login(appAccount());
  ASSERT_EQ(answers.size(), 1);
  ASSERT_TRUE(answers[0].error.isNull());
  ASSERT_EQ(answers[0].users.size(), 1);
  const CommunityUser user = answers[0].users[0];
  EXPECT_EQ(user.name, "小红");
  const auto& session = CommunitySession::sharedSession();
  EXPECT_EQ(session.uid(), user.uid);
  ASSERT_TRUE(session.loggedInUser());
  EXPECT_EQ(session.currentAccount()->usid, "26");

  EXPECT_EQ(login(appAccount()).value(0).users.value(0).uid, user.uid) << "one uid per account";
  EXPECT_NE(login(appAccount("27")).value(0).users.value(0).uid, user.uid);
}

TEST(CommunityKit, RefusedLoginsLeaveTheSessionAlone) {
  CommunityAccount nameless = appAccount();
  nameless.name.clear();
  QList<LoginAnswer> answers = login(nameless);
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0].error.code(), static_cast<int>(CommunityKitError::InvalidAccount));
  EXPECT_TRUE(answers[0].users.isEmpty());

  CommunityBackend::setLoginError(NSError::withDescription(NSURLErrorDomain, NSURLErrorNotConnectedToInternet, "off"));
  answers = login(appAccount());
  ASSERT_EQ(answers.size(), 1);
  EXPECT_EQ(answers[0].error.code(), NSURLErrorNotConnectedToInternet);
  EXPECT_FALSE(CommunitySession::sharedSession().isLoggedIn());
}

TEST(CommunityKit, UpdateAndLogout) {
  QStringList removed;
  CommunityKit::setRemoveAliasHook([&](const QString& uid, const QString& type) { removed << uid + "/" + type; });
  NSError updateError;
  int updates = 0;
  auto update = [&](const CommunityUser& user) {
    CommunityKit::updateUser(user, [&](const NSError& e) {
      updateError = e;
      ++updates;
    });
    RunLoop::main().runFor(1.0);
  };
  update(CommunityUser{"00000001", "新名字", 1, {}, {}});
  EXPECT_EQ(updateError.code(), static_cast<int>(CommunityKitError::NotLoggedIn));

  CommunityUser user = login(appAccount()).value(0).users.value(0);
  user.name = "新名字";
  update(user);
  EXPECT_TRUE(updateError.isNull());
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(CommunitySession::sharedSession().loggedInUser()->name, "新名字");

  CommunitySession::sharedSession().logout();
  EXPECT_EQ(removed, QStringList{user.uid + "/TV_COMMUNITY"});
  EXPECT_FALSE(CommunitySession::sharedSession().isLoggedIn());
  EXPECT_FALSE(CommunitySession::sharedSession().currentAccount());
  CommunitySession::sharedSession().logout();
  EXPECT_EQ(removed.size(), 1) << "no alias to remove without a user";
}

TEST(CommunityKit, FeedsEntryPointMakesTheApplicationsScreen) {
  EXPECT_EQ(CommunityKit::feedsViewController(), nullptr);
  int made = 0;
  CommunityKit::setFeedsViewControllerFactory([&] {
    ++made;
    return std::shared_ptr<UIViewController>();
  });
  CommunityKit::feedsViewController();
  CommunityKit::feedsViewController();
  EXPECT_EQ(made, 2) << "a new screen each time";
}

TEST(CommunityKit, LikesAndCommentsOnPostsOfTheService) {
  CommunityBackend::addFeed({"f1", "00000009", "第一条", 3, 0, false});
  CommunityBackend::addFeed({"f2", "00000009", "第二条", 0, 0, false});
  QList<NSError> likeAnswers;
  auto like = [&](const QString& feedId, bool on) {
    CommunityKit::likeFeed(feedId, on, [&](const NSError& e) { likeAnswers.append(e); });
  };

  like("f1", true);
  RunLoop::main().runFor(1.0);
  ASSERT_EQ(likeAnswers.size(), 1);
  EXPECT_EQ(likeAnswers[0].code(), static_cast<int>(CommunityKitError::NotLoggedIn));

  login(appAccount());
  likeAnswers.clear();
  CommunityBackend::setResponseDelay(1.0);
  like("f1", true);
  like("f1", true);  // repeated before the answer
  like("missing", true);
  RunLoop::main().runFor(2.0);
  ASSERT_EQ(likeAnswers.size(), 3);
  EXPECT_EQ(likeAnswers[0].code(), static_cast<int>(CommunityKitError::RequestPending));
  EXPECT_TRUE(likeAnswers[1].isNull());
  EXPECT_EQ(likeAnswers[2].code(), static_cast<int>(CommunityKitError::NoSuchFeed));
  EXPECT_EQ(CommunityBackend::feedWithId("f1")->likeCount, 4);
  EXPECT_TRUE(CommunityBackend::feedWithId("f1")->liked);

  QList<CommunityComment> comments;
  QList<NSError> commentErrors;
  auto comment = [&](const QString& text) {
    CommunityKit::commentFeed("f2", text, {}, [&](const CommunityComment& c, const NSError& e) {
      comments.append(c);
      commentErrors.append(e);
    });
  };
  comment("  ");
  comment("说得好");
  RunLoop::main().runFor(0.0);
  ASSERT_EQ(commentErrors.size(), 1) << "an empty comment is refused without the service";
  EXPECT_EQ(commentErrors[0].code(), static_cast<int>(CommunityKitError::EmptyComment));
  RunLoop::main().runFor(1.0);
  ASSERT_EQ(commentErrors.size(), 2);
  EXPECT_TRUE(commentErrors[1].isNull());
  EXPECT_EQ(comments[1].uid, CommunitySession::sharedSession().uid());
  EXPECT_EQ(CommunityBackend::commentsOfFeed("f2").size(), 1);
  EXPECT_EQ(CommunityBackend::feedWithId("f2")->commentCount, 1);

  QList<CommunityFeed> listed;
  CommunityKit::fetchFeeds([&](const QList<CommunityFeed>& feeds, const NSError&) { listed = feeds; });
  RunLoop::main().runFor(1.0);
  ASSERT_EQ(listed.size(), 2);
  EXPECT_EQ(listed[0].feedId, "f2") << "newest first";
}
