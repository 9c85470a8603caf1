// The people side of the community kit against the local service: profiles, follows, reports, followed topics,
// the people lists with their stored relations, and the platform logins' token and name rules.

#include "CommunityKitFixture.h"
#include "CommunityPeopleSample.h"

#include "Kits/CommunityError.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunityPeople.h"

#include <gtest/gtest.h>

namespace {

class CommunityPeopleTest : public CommunityKitFixture {
protected:
  static CommunityUserRef profile(const QString& uid) {
    const auto users = communityRecordsOf<CommunityUserRef>(firstPage(CommunityListRequest::userProfile(uid)).list);
    return users.isEmpty() ? nullptr : users.first();
  }
  static NSError follow(const CommunityUserRef& user, bool follow) {
    return actionError([&](auto done) { CommunityPeople::followUser(user, follow, done); });
  }
  static CommunityAccount platformAccount(const QString& usid, const QString& name, const QString& token) {
    CommunityAccount account;
    account.platformType = 0;
    account.usid = usid;
    account.name = name;
    account.token = token;
    return account;
  }
};

}  // namespace

TEST_F(CommunityPeopleTest, FollowingTwiceAnswers10007AndUnfollowingUpdatesTheCounts) {
  loginAs(kSecondUser);
  const CommunityUserRef target = profile(CommunityPeopleSample::albumMemberUid());
  ASSERT_TRUE(target);
  ASSERT_TRUE(target->fansCount.has_value());
  const int fans = *target->fansCount;
  EXPECT_TRUE(follow(target, true).isNull());
  EXPECT_TRUE(target->isFollow);
  EXPECT_EQ(target->fansCount, fans + 1);
  EXPECT_EQ(follow(target, true).code(), int(CommunityErrorCode::AlreadyFollowed));
  EXPECT_TRUE(follow(target, false).isNull());
  EXPECT_FALSE(target->isFollow);
  EXPECT_EQ(target->fansCount, fans);
}

TEST_F(CommunityPeopleTest, ReportingAUserTwiceAnswers40002AndAnOfficialAccountCannotBeReported) {
  loginAs(kSecondUser);
  const CommunityUserRef member = profile(CommunityPeopleSample::albumMemberUid());
  const CommunityUserRef official = profile(CommunityPeopleSample::officialUid());
  ASSERT_TRUE(member && official);
  EXPECT_EQ(official->accountType, 3);
  const auto report = [](const CommunityUserRef& user) {
    return actionError([&](auto done) { CommunityPeople::spamUser(user, done); });
  };
  EXPECT_TRUE(report(member).isNull());
  EXPECT_EQ(report(member).code(), int(CommunityErrorCode::AlreadyReported));
  EXPECT_FALSE(report(official).isNull());
}

TEST_F(CommunityPeopleTest, FollowingAndFansPageByFortyAndAreKeptOnTheUser) {
  loginAs(kSampleUser);
  const QString me = QStringLiteral("u%1").arg(kSampleUser);
  server().community()->setPageSize(40);
  for (const auto& request : {CommunityListRequest::following(me, 40), CommunityListRequest::fans(me, 40)}) {
    SCOPED_TRACE(int(request->kind()));
    const PageAnswer first = firstPage(request);
    ASSERT_TRUE(first.error.isNull());
    EXPECT_EQ(first.list.size(), 40);
    EXPECT_TRUE(first.hasNext);
    const PageAnswer next = nextPage(request);
    EXPECT_FALSE(next.list.isEmpty());
  }
  const CommunityUserRef user = CommunityIdentityMap::existingUser(me);
  ASSERT_TRUE(user);
  EXPECT_EQ(user->storedFollowing.size(), 40);
  EXPECT_EQ(user->storedFans.size(), 40);
}

TEST_F(CommunityPeopleTest, FollowingATopicMarksItForTheFollowedTopicsList) {
  loginAs(kSecondUser);
  const auto topics = communityRecordsOf<CommunityTopicRef>(firstPage(CommunityListRequest::recommendedTopics(20)).list);
  ASSERT_FALSE(topics.isEmpty());
  const CommunityTopicRef topic = topics.first();
  EXPECT_FALSE(topic->isFocused);
  EXPECT_TRUE(actionError([&](auto done) { CommunityPeople::followTopic(topic, true, done); }).isNull());
  EXPECT_TRUE(topic->isFocused);
  const auto followed = communityRecordsOf<CommunityTopicRef>(
      firstPage(CommunityListRequest::followedTopics(QStringLiteral("u%1").arg(kSecondUser), 100)).list);
  ASSERT_EQ(followed.size(), 1);
  EXPECT_EQ(followed.first(), topic);
}

TEST_F(CommunityPeopleTest, PlatformLoginsNeedATokenAndAGoodName) {
  struct Case {
    const char* name;
    QString token;
    int code;
  };
  const Case cases[] = {
      {"无令牌的人", QString(), 50003},
      {"a", QStringLiteral("t"), 10010},
      {"ab-c", QStringLiteral("t"), 10016},
      {"社区管理员小号", QStringLiteral("t"), 10012},
      {"小薇", QStringLiteral("t"), 10013},
      {"新来的同学", QStringLiteral("t"), 0},
  };
  int usid = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NSError error = login(platformAccount(QString::number(++usid), QString::fromUtf8(c.name), c.token));
    EXPECT_EQ(error.isNull() ? 0 : int(error.code()), c.code);
  }
}

TEST_F(CommunityPeopleTest, AlbumEntriesKeepTheirPicturesInOrder) {
  const auto entries = communityRecordsOf<CommunityFeedRef>(
      firstPage(CommunityListRequest::userAlbum(CommunityPeopleSample::albumMemberUid(), 20)).list);
  QList<qsizetype> pictures;
  for (const CommunityFeedRef& entry : entries) pictures.append(entry->images.size());
  EXPECT_EQ(pictures, (QList<qsizetype>{2, 0, 3}));
}
