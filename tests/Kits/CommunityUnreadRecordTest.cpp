// The session's unread record and the signed-in user's lists against the in-process service: how the record is
// filled (login, configuration), emptied (logout, another user) and read from malformed answers; what the notice,
// mention, friends', newest and favourite lists hold; and the logout that ends the token.
#include "CommunityKitFixture.h"

#include "CommunityMessageSample.h"
#include "Kits/CommunityError.h"
#include "Kits/CommunityNotification.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

class CommunityUnreadRecordTest : public CommunityKitFixture {
protected:
  static std::array<int, 4> record() {
    const CommunityUnreadRecord& r = CommunitySession::sharedSession().unreadRecord();
    return {r.notices, r.mentions, r.comments, r.likes};
  }
  static void fetchConfig() {
    actionError([](auto done) { CommunityActions::fetchConfigData([done](const QJsonObject&, const NSError& e) { done(e); }); });
  }
};

using Counts = std::array<int, 4>;

}  // namespace

TEST_F(CommunityUnreadRecordTest, LoginAndConfigFillTheRecordAndLogoutOrAnotherUserEmptyIt) {
  auto& store = *server().community();
  const CommunityStore::Unread sampleBefore = store.unread("u1001");
  store.setUnread("u1001", {3, 2, 4, 5});
  store.setUnread("u1101", {0, 1, 0, 0});
  EXPECT_EQ(record(), (Counts{0, 0, 0, 0})) << "nobody signed in";
  loginAs(kSampleUser);
  EXPECT_EQ(record(), (Counts{3, 2, 4, 5}));
  store.setUnread("u1001", {1, 0, 0, 7});
  fetchConfig();
  EXPECT_EQ(record(), (Counts{1, 0, 0, 7}));
  loginAs(kSecondUser);
  EXPECT_EQ(record(), (Counts{0, 1, 0, 0})) << "none of the first user's counts";
  CommunitySession::sharedSession().logout();
  EXPECT_EQ(record(), (Counts{0, 0, 0, 0}));
  fetchConfig();
  EXPECT_EQ(record(), (Counts{0, 0, 0, 0})) << "the logged-out configuration";
  store.setUnread("u1001", sampleBefore);
}

TEST_F(CommunityUnreadRecordTest, MalformedCountsReadAsZero) {
  struct Case {
    const char* name;
    QJsonObject counts;
    Counts expected;
  } const cases[] = {
      {"all four", {{"notice", 1}, {"mention", 2}, {"comment", 3}, {"like", 4}}, {1, 2, 3, 4}},
      {"missing", {{"like", 4}}, {0, 0, 0, 4}},
      {"negative", {{"notice", -3}, {"mention", 2}}, {0, 2, 0, 0}},
      {"null and array", {{"mention", QJsonValue()}, {"comment", QJsonArray{1}}, {"like", QJsonObject{}}}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CommunityUnreadRecord unread{9, 9, 9, 9};
    unread.take(c.counts);
    EXPECT_EQ((Counts{unread.notices, unread.mentions, unread.comments, unread.likes}), c.expected);
  }
}

TEST_F(CommunityUnreadRecordTest, TheSignedInUsersListsHoldWhatTheirNamesSay) {
  loginAs(kSampleUser);
  const QStringList followed{"u1101", "u1102", "u1103", "u1104", "u1111"};
  const auto feeds = [](const CommunityList& list) { return communityRecordsOf<CommunityFeedRef>(list); };
  struct Case {
    const char* name;
    std::shared_ptr<CommunityListRequest> request;
    std::function<bool(const CommunityRecord&)> holds;
  } const cases[] = {
      {"notices", CommunityListRequest::userNotifications(20),
       [](const CommunityRecord& r) {
         const auto* notice = std::get_if<CommunityNotificationRef>(&r);
         return notice && (*notice)->sender && (*notice)->sender->name == "社团管理员" && !(*notice)->text.isEmpty();
       }},
      {"mentions", CommunityListRequest::mentionFeeds(20),
       [](const CommunityRecord& r) {
         const auto& feed = std::get<CommunityFeedRef>(r);
         return std::any_of(feed->relatedUsers.cbegin(), feed->relatedUsers.cend(),
                            [](const CommunityUserRef& u) { return u->uid == "u1001"; });
       }},
      {"friends", CommunityListRequest::friendsFeeds(20),
       [&](const CommunityRecord& r) { return followed.contains(std::get<CommunityFeedRef>(r)->creator->uid); }},
      {"favourites", CommunityListRequest::favouriteFeeds(),
       [](const CommunityRecord& r) { return std::get<CommunityFeedRef>(r)->isFavourite; }},
      {"newest", CommunityListRequest::newestFeeds(20),
       [](const CommunityRecord& r) { return !std::get<CommunityFeedRef>(r)->isDeleted(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PageAnswer answer = firstPage(c.request);
    ASSERT_TRUE(answer.error.isNull());
    ASSERT_FALSE(answer.list.isEmpty());
    for (const CommunityRecord& record : answer.list) EXPECT_TRUE(c.holds(record));
  }
  const PageAnswer notices = firstPage(CommunityListRequest::userNotifications(20));
  EXPECT_EQ(std::get<CommunityNotificationRef>(notices.list.first())->notificationId,
            CommunityMessageSample::kNewestNoticeId);
  EXPECT_EQ(feeds(firstPage(CommunityListRequest::mentionFeeds(20)).list).first()->feedId,
            CommunityMessageSample::kNewestMentionId);
}

TEST_F(CommunityUnreadRecordTest, NoticesPageByTwentyAndTheirFirstPageClearsTheServicesCount) {
  loginAs(kSampleUser);
  auto& store = *server().community();
  const CommunityStore::Unread before = store.unread("u1001");
  store.setUnread("u1001", {4, 3, 0, 0});
  const auto request = CommunityListRequest::userNotifications(20);
  const PageAnswer first = firstPage(request);
  EXPECT_EQ(first.list.size(), 20);
  EXPECT_TRUE(first.hasNext);
  EXPECT_EQ(store.unread("u1001").notices, 0);
  EXPECT_EQ(store.unread("u1001").mentions, 3) << "only the notices' count";
  store.setUnread("u1001", {2, 3, 0, 0});
  const PageAnswer second = nextPage(request);
  EXPECT_EQ(second.list.size(), CommunityMessageSample::kNotices - 20);
  EXPECT_FALSE(second.hasNext);
  EXPECT_EQ(store.unread("u1001").notices, 2) << "a later page clears nothing";
  firstPage(CommunityListRequest::mentionFeeds(20));
  EXPECT_EQ(store.unread("u1001").mentions, 0);
  store.setUnread("u1001", before);
}

TEST_F(CommunityUnreadRecordTest, LoggedOutTheSignedInListsAnswerNotLoggedIn) {
  CommunitySession::sharedSession().logout();
  for (const auto& request : {CommunityListRequest::userNotifications(20), CommunityListRequest::mentionFeeds(20),
                              CommunityListRequest::friendsFeeds(20), CommunityListRequest::favouriteFeeds()}) {
    SCOPED_TRACE(int(request->kind()));
    EXPECT_TRUE(CommunityError::is(firstPage(request).error, CommunityErrorCode::NotLoggedIn));
  }
  EXPECT_TRUE(firstPage(CommunityListRequest::newestFeeds(20)).error.isNull()) << "everybody's newest posts";
}

TEST_F(CommunityUnreadRecordTest, ALogoutSignsOutAtOnceAndEndsTheTokenOnTheService) {
  loginAs(kSampleUser);
  NSError answer = NSError::withDescription("test", 1, "unanswered");
  bool answered = false;
  CommunityActions::logout([&](const NSError& error) {
    answer = error;
    answered = true;
  });
  EXPECT_FALSE(CommunitySession::sharedSession().isLoggedIn());
  EXPECT_EQ(record(), (Counts{0, 0, 0, 0}));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered; }));
  EXPECT_TRUE(answer.isNull()) << "the service knew the token";
  answered = false;
  CommunityActions::logout([&](const NSError& error) {
    answer = error;
    answered = true;
  });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return answered; }));
  EXPECT_TRUE(CommunityError::is(answer, CommunityErrorCode::NotLoggedIn));
}
