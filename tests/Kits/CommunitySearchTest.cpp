// The community kit's search requests against the local service: users by name and posts by text, for a reader
// logged in or not, with keywords that only arrive whole when the query carries them encoded.

#include "CommunityKitFixture.h"
#include "CommunitySearchSample.h"

#include <gtest/gtest.h>

namespace {

class CommunitySearchTest : public CommunityKitFixture {
protected:
  struct Found {
    QStringList userNames;
    QStringList feedTexts;
    QStringList feedIds;
  };

  static Found search(const QString& keyword) {
    Found found;
    const PageAnswer users = firstPage(CommunityListRequest::searchUsers(keyword, 20));
    const PageAnswer feeds = firstPage(CommunityListRequest::searchFeeds(keyword, 20));
    EXPECT_TRUE(users.error.isNull() && feeds.error.isNull());
    for (const CommunityUserRef& user : communityRecordsOf<CommunityUserRef>(users.list)) found.userNames << user->name;
    for (const CommunityFeedRef& feed : communityRecordsOf<CommunityFeedRef>(feeds.list)) {
      found.feedTexts << feed->text;
      found.feedIds << feed->feedId;
    }
    return found;
  }
};

}  // namespace

TEST_F(CommunitySearchTest, UsersAndPostsHoldingTheKeywordAreFoundLoggedInOrNot) {
  for (const bool loggedIn : {false, true}) {
    SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
    if (loggedIn) loginAs(kSampleUser);
    const Found both = search(CommunitySearchSample::bothKeyword());
    EXPECT_EQ(both.userNames.size(), CommunitySearchSample::photographerCount());
    EXPECT_GE(both.feedTexts.size(), 2);
    for (const QString& text : both.userNames + both.feedTexts)
      EXPECT_TRUE(text.contains(CommunitySearchSample::bothKeyword())) << text.toStdString();
    const Found nothing = search(CommunitySearchSample::nothingKeyword());
    EXPECT_TRUE(nothing.userNames.isEmpty());
    EXPECT_TRUE(nothing.feedTexts.isEmpty());
  }
}

TEST_F(CommunitySearchTest, AKeywordTravelsWholeWhateverCharactersItHolds) {
  for (const QString& keyword : CommunitySearchSample::encodedKeywords()) {
    SCOPED_TRACE(keyword.toStdString());
    const Found found = search(keyword);
    EXPECT_TRUE(found.userNames.isEmpty());
    EXPECT_EQ(found.feedIds, QStringList{CommunitySearchSample::readingClubFeedId()});
  }
}

TEST_F(CommunitySearchTest, PostsPageByTheCountAskedAndABlankKeywordFindsNothing) {
  server().community()->setPageSize(2);
  auto request = CommunityListRequest::searchFeeds(CommunitySearchSample::bothKeyword(), 2);
  const PageAnswer first = firstPage(request);
  ASSERT_TRUE(first.error.isNull());
  EXPECT_EQ(first.list.size(), 2);
  EXPECT_TRUE(first.hasNext);
  const PageAnswer next = nextPage(request);
  EXPECT_FALSE(next.list.isEmpty());
  const Found blank = search(QStringLiteral("  "));
  EXPECT_TRUE(blank.userNames.isEmpty());
  EXPECT_TRUE(blank.feedTexts.isEmpty());
}
