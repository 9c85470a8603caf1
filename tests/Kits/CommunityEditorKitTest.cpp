// What the post editor asks of the community kit: posting settings at login, followed users, nearby places,
// forwards with their mentions, and the draft slot that belongs to the session's user.
#include "CommunityKitFixture.h"

#include "CommunityEditorSample.h"

#include "Foundation/JSON.h"
#include "Kits/CommunityPosting.h"
#include "Kits/CommunitySessionArchive.h"
#include "TestResets.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Has account type 1 and the permission to post announcements, where the sample user has type 0
// and no permission. Its session uid is "u1106".
constexpr qint64 kAnnouncer = 1106;

class CommunityEditorKitTest : public CommunityKitFixture {};

}  // namespace

// Logs in an ordinary user and then the announcer with no logout between, so the second round also
// shows that a login replaces the settings of the one before. The maximum length and the topic
// name switch are the same for both.
TEST_F(CommunityEditorKitTest, ALoginTellsThePostingSettingsOfItsUser) {
  struct Case {
    qint64 user;
    int accountType;
    bool mayAnnounce;
  };
  for (const Case& c : {Case{kSampleUser, 0, false}, Case{kAnnouncer, 1, true}}) {
    SCOPED_TRACE(c.user);
    loginAs(c.user);
    const CommunitySession& session = CommunitySession::sharedSession();
    EXPECT_EQ(session.maxFeedLength(), CommunityStore::kMaxFeedLength);
    EXPECT_TRUE(session.showTopicName());
    EXPECT_EQ(session.accountType(), c.accountType);
    EXPECT_EQ(session.mayPostAnnouncements(), c.mayAnnounce);
  }
}

// Each round logs in, which archives the session, edits the posting settings inside the archive
// file, drops the kit's state and sets the app key so that the archive is read back.
TEST_F(CommunityEditorKitTest, ThePostingSettingsSurviveARestartWithTheSession) {
  struct Case {
    const char* name;
    // Tells three states apart: no value leaves the file as the login wrote it, an undefined JSON
    // value removes the key, and an object replaces it.
    std::optional<QJsonValue> archived;  // written over the login's own; none: the login's
    qint32 maxFeedLength;
    int accountType;
    bool mayAnnounce;
  };
  // Absent or mistyped settings fall back to 300, type 0 and no permission. Each value must have
  // its own JSON type: the number 1 is not taken as true for the permission, and "lots" does not
  // become a length.
  const Case cases[] = {
      {"the login's", std::nullopt, CommunityStore::kMaxFeedLength, 1, true},
      {"a longer maximum", QJsonObject{{"max_feed_length", 500}, {"account_type", 1}, {"bulletin_permission", true}},
       500, 1, true},
      {"an archive without them", QJsonValue(QJsonValue::Undefined), 300, 0, false},
      {"malformed", QJsonObject{{"max_feed_length", "lots"}, {"account_type", "x"}, {"bulletin_permission", 1}}, 300,
       0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new login in each round puts a full archive back, since the round before ended with a
    // session restored from an edited one.
    loginAs(kAnnouncer);
    if (c.archived) {
      QFile file(CommunitySessionArchive::filePath());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      QJsonObject json = JSON::parse(file.readAll()).value.toObject();
      file.close();
      if (c.archived->isUndefined()) json.remove("posting_settings");
      else json.insert("posting_settings", *c.archived);
      // Truncated on opening, because the edited JSON may be shorter than what it replaces and the
      // old tail would make the file unreadable.
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(JSON::serialize(json));
      file.close();
    }
    CommunityKit::reset(TestResets::key());
    // Shows that the reset emptied the session in memory, so the values checked below can only
    // come from the archive.
    EXPECT_FALSE(CommunitySession::sharedSession().mayPostAnnouncements());
    CommunityKit::setAppKey("6b8fb4e64cca0d705d43fdd0");
    const CommunitySession& session = CommunitySession::sharedSession();
    EXPECT_EQ(session.uid(), "u1106");
    EXPECT_EQ(session.maxFeedLength(), c.maxFeedLength);
    EXPECT_TRUE(session.showTopicName());
    EXPECT_EQ(session.accountType(), c.accountType);
    EXPECT_EQ(session.mayPostAnnouncements(), c.mayAnnounce);
  }
}

TEST_F(CommunityEditorKitTest, FollowedUsersAndNearbyPlacesNearestFirst) {
  loginAs(kSampleUser);
  const auto followed =
      communityRecordsOf<CommunityUserRef>(firstPage(CommunityListRequest::following(CommunitySession::sharedSession().uid(), 1000)).list);
  ASSERT_GE(followed.size(), 5);
  EXPECT_EQ(followed.first()->name, QStringLiteral("阿杰")) << "in the order followed";

  const auto places = communityRecordsOf<CommunityPlaceRef>(
      firstPage(CommunityListRequest::nearbyPlaces(CommunityEditorSample::kPlacesLatitude,
                                                    CommunityEditorSample::kPlacesLongitude, 20))
          .list);
  ASSERT_EQ(places.size(), 5);
  EXPECT_EQ(places.first()->name, QStringLiteral("北京大学"));
  // Neighbours may be equally far away, so the order is checked as not decreasing.
  for (int i = 1; i < places.size(); ++i) EXPECT_LE(places.at(i - 1)->distance, places.at(i)->distance);
  // A uid that nobody has is answered with an error, not with an empty list.
  EXPECT_FALSE(firstPage(CommunityListRequest::following(QStringLiteral("nobody"), 10)).error.isNull());
}

// The sample user forwards a post, then a second user fetches the new one by its id. That way the
// check covers what the service kept and hands to others, not just what the sender's answer held.
TEST_F(CommunityEditorKitTest, AForwardQuotesThePostWithItsMentionsAndOthersSeeIt) {
  loginAs(kSampleUser);
  const CommunityFeedRef middle = feedWithId(CommunityEditorSample::kChainMiddle);
  ASSERT_TRUE(middle);
  CommunityFeedEntity entity;
  entity.text = QStringLiteral(" //@阿杰：终于不用抢座了 ");
  // The same user is put in twice on purpose; one mention must remain of the two.
  entity.relatedUsers = {middle->creator, middle->creator};
  QList<CommunityFeedRef> created;
  const NSError error = actionError([&](auto done) {
    CommunityPosting::forwardFeed(middle, entity, [&, done](const QList<CommunityFeedRef>& feeds, const NSError& e) {
      // The created posts are kept before done runs, since done is what ends the wait in
      // actionError.
      created = feeds;
      done(e);
    });
  });
  ASSERT_TRUE(error.isNull());
  ASSERT_EQ(created.size(), 1);
  const QString id = created.first()->feedId;

  loginAs(kSecondUser);
  const CommunityFeedRef seen = feedWithId(id);
  ASSERT_TRUE(seen);
  ASSERT_TRUE(seen->originFeed);
  EXPECT_EQ(seen->originFeed->feedId, CommunityEditorSample::kChainMiddle);
  EXPECT_EQ(seen->relatedUsers.size(), 1) << "a user mentioned twice is kept once";
}

// Logging in again as the same user keeps the draft, a login as another user hides it, and a
// logout drops it.
TEST_F(CommunityEditorKitTest, TheDraftBelongsToTheSessionsUser) {
  loginAs(kSampleUser);
  CommunitySession::sharedSession().setDraftFeed(std::make_shared<CommunityFeedEntity>());
  loginAs(kSampleUser);
  EXPECT_TRUE(CommunitySession::sharedSession().draftFeed()) << "the same user keeps it";
  loginAs(kSecondUser);
  EXPECT_FALSE(CommunitySession::sharedSession().draftFeed()) << "another user does not see it";
  // The second user gets a draft of their own first, otherwise the check after the logout would
  // pass on an empty slot.
  CommunitySession::sharedSession().setDraftFeed(std::make_shared<CommunityFeedEntity>());
  CommunitySession::sharedSession().logout();
  EXPECT_FALSE(CommunitySession::sharedSession().draftFeed());
}
