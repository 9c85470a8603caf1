/*
 * Runs the community kit against the in-process server and checks what callers rely on: one answer
 * per call, given later from the run loop, bounded pages, shared post objects and error codes. A
 * restart is played by resetting the kit and setting the app key again, which brings the session
 * back from its archive file and the keychain. Several tests force the server's answers or count
 * the requests it received, to tell a refusal made by the kit from one made by the service. Within
 * a test the order of steps matters, as the session, the store and the server keep their state
 * from one step to the next.
 */
#include "CommunityKitFixture.h"
#include "DevServerReply.h"

#include "Device/Keychain.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/SystemLog.h"
#include "Foundation/UserDefaults.h"
#include "Kits/CommunityError.h"
#include "Kits/CommunityService.h"
#include "Kits/CommunitySessionArchive.h"
#include "TestEnvironment.h"
#include "TestResets.h"

#include <QFile>
#include <QImage>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Kind = CommunityListRequest::Kind;

class CommunityKitTest : public CommunityKitFixture {};

// A null error gives 0, so the tables below write 0 for success.
int code(const NSError& error) { return int(error.code()); }

}  // namespace

// Goes through firstPage, which also fails if a request answers before the call returns.
TEST_F(CommunityKitTest, EveryListKindAnswersOnceAfterTheCallReturned) {
  loginAs(kSampleUser);
  const std::shared_ptr<CommunityListRequest> requests[] = {
      CommunityListRequest::allTopics(2147483647),
      CommunityListRequest::topicFeeds("t1", 20, 0, true),
      CommunityListRequest::oneFeed("f1", {{"feed_id", "f1"}, {"comment_id", "sc1"}}),
      CommunityListRequest::feedComments("f1", CommunityListRequest::CommentOrder::MostLiked, 20),
      CommunityListRequest::feedLikes("f4", 20),
      CommunityListRequest::commentsReceived(20),
      CommunityListRequest::commentsSent(20),
      CommunityListRequest::likesReceived(20),
      CommunityListRequest::nearbyFeeds({"", "", 116.31, 39.99}, 20),
      CommunityListRequest::recommendedUsers(20),
      CommunityListRequest::recommendedTopics(20),
  };
  for (const auto& request : requests) {
    SCOPED_TRACE(int(request->kind()));
    const PageAnswer answer = firstPage(request);
    EXPECT_TRUE(answer.error.isNull()) << answer.error.localizedDescription().toStdString();
    // The sample user's list of sent comments may be empty, so for that kind only the error is
    // checked.
    if (request->kind() != Kind::CommentsSent) { EXPECT_FALSE(answer.list.isEmpty()); }
  }
}

TEST_F(CommunityKitTest, EveryActionAnswersOnceAfterTheCallReturned) {
  loginAs(kSecondUser);
  const CommunityFeedRef feed = feedWithId("f2");
  ASSERT_TRUE(feed);
  // Each action is wrapped to report just that it answered, whatever arguments its callback takes.
  // The blank comment is there because a refusal must come as late as a real answer does.
  const std::function<void(std::function<void()>)> actions[] = {
      [&](auto done) { CommunityActions::fetchConfigData([done](auto&&...) { done(); }); },
      [&](auto done) { CommunityActions::likeFeed(feed, true, [done](auto&&...) { done(); }); },
      [&](auto done) { CommunityActions::favouriteFeed(feed, true, [done](auto&&...) { done(); }); },
      [&](auto done) { CommunityActions::commentFeed(feed, "好", nullptr, [done](auto&&...) { done(); }); },
      [&](auto done) { CommunityActions::commentFeed(feed, " ", nullptr, [done](auto&&...) { done(); }); },
      [&](auto done) { CommunityActions::spamFeed(feed, [done](auto&&...) { done(); }); },
      [&](auto done) { CommunityActions::updateProfile({}, {}, [done](auto&&...) { done(); }); },
  };
  int index = 0;
  for (const auto& action : actions) {
    SCOPED_TRACE(index++);
    int answers = 0;
    action([&] { ++answers; });
    EXPECT_EQ(answers, 0) << "answered inside the call";
    RunLoop::main().runUntil([&] { return answers > 0; });
    // Runs the loop on after the first answer, so that a second one would still be counted.
    RunLoop::main().runFor(1);
    EXPECT_EQ(answers, 1);
  }
}

// The smaller of the server's page size and the count asked decides a page. With a page size of 5
// and a count of 3, the eight topics come as 3, 3 and 2; with a page size of 2 the huge count
// still gives four pages of 2. A count below one, here -7, is taken as one and gives eight pages.
TEST_F(CommunityKitTest, PagesHoldThePageSizeOrASmallerCountAndSayWhetherMoreRemain) {
  struct Case {
    int pageSize;
    qint64 count;
    QList<int> sizes;  // all eight topics, page by page
  } cases[] = {{20, 2147483647, {8}},
               {20, 4, {4, 4}},
               {2, 2147483647, {2, 2, 2, 2}},
               {5, 3, {3, 3, 2}},
               {20, -7, {1, 1, 1, 1, 1, 1, 1, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    server().community()->setPageSize(c.pageSize);
    const auto request = CommunityListRequest::allTopics(c.count);
    PageAnswer answer = firstPage(request);
    QList<int> sizes{int(answer.list.size())};
    // The limit of ten lies above the longest case, eight pages, and keeps a list that does not
    // end from hanging the test.
    while (answer.hasNext && sizes.size() < 10) {
      answer = nextPage(request);
      sizes.append(int(answer.list.size()));
    }
    EXPECT_EQ(sizes, c.sizes);
    EXPECT_FALSE(request->hasNextPage());
  }
}

// A service that answers huge pages and always has a next one: a page gives at most the count asked, a page that
// repeats the one before ends the list without adding to it, and a list that never ends stops at its bound.
TEST_F(CommunityKitTest, AListTakesBoundedPagesFromAServiceThatNeverEnds) {
  const auto topics = [](int from, int count) {
    QJsonArray items;
    for (int i = from; i < from + count; ++i) items.append(QJsonObject{{"id", QStringLiteral("x%1").arg(i)}});
    return items;
  };
  const auto envelope = [](const QJsonArray& items, const QString& next) {
    return DevServerReply::json(QJsonObject{
        {"err_code", 0}, {"data", QJsonObject{{"items", items}, {"has_next", true}, {"next_cursor", next}}}});
  };
  // Every request gets the same 20000 topics and the same next cursor "c1". The first page is cut
  // to the 20 asked for. The second is asked with "c1" and names "c1" again as its next, which
  // ends the list with no rows added.
  server().setOverride("/community/topics", envelope(topics(0, 20000), "c1"));
  const auto repeating = CommunityListRequest::allTopics(20);
  const PageAnswer first = firstPage(repeating);
  EXPECT_EQ(first.list.size(), 20);
  EXPECT_TRUE(first.hasNext);
  const PageAnswer again = nextPage(repeating);
  EXPECT_TRUE(again.list.isEmpty()) << "the page named by the cursor it was asked with";
  EXPECT_FALSE(again.hasNext);
  EXPECT_FALSE(repeating->hasNextPage());
  // The list has ended, so this call sends nothing and the server's count stays at two.
  nextPage(repeating);
  EXPECT_EQ(server().requestCount("/community/topics"), 2) << "nothing more is asked";

  server().clearOverrides();
  // Makes each page different, so that the check for repeats does not end the list: page 0 gives
  // x0 to x299 and cursor "1", page 1 gives x300 to x599 and cursor "2". An empty cursor converts
  // to 0, the first page.
  server().setOverrideHandler("GET", "/community/topics", [&](const DevServerRequest& request) {
    const int page = request.queryItem("cursor").toInt();
    return envelope(topics(page * 300, 300), QString::number(page + 1));
  });
  const auto endless = CommunityListRequest::allTopics(2147483647);
  PageAnswer answer = firstPage(endless);
  qsizetype rows = answer.list.size();
  int pages = 1;
  // Four pages are expected to reach the bound on rows; the limit of 100 only stops the test if
  // the bound does not hold.
  while (answer.hasNext && pages < 100) {
    answer = nextPage(endless);
    rows += answer.list.size();
    ++pages;
  }
  EXPECT_EQ(rows, CommunityPaging::kMaxRows);
  EXPECT_EQ(pages, 4);
  EXPECT_FALSE(endless->hasNextPage());
}

// The same post fetched through a topic and by its id must be one shared object, so a change made
// through either reference shows in both without fetching again.
TEST_F(CommunityKitTest, OneObjectPerPostSoALikeShowsInEveryListHoldingIt) {
  loginAs(kSecondUser);
  const auto topicPosts = communityRecordsOf<CommunityFeedRef>(firstPage(CommunityListRequest::topicFeeds("t6", 50, 0, true)).list);
  ASSERT_FALSE(topicPosts.isEmpty());
  CommunityFeedRef fromTopic = topicPosts.first();
  // Looks for a post that is neither liked nor deleted, since a like on any other would be
  // refused. The first post is only a fallback, so the assertion below checks that it is not
  // liked.
  for (const auto& feed : topicPosts)
    if (!feed->liked && !feed->isDeleted()) fromTopic = feed;
  ASSERT_FALSE(fromTopic->liked);
  const CommunityFeedRef fromDetail = feedWithId(fromTopic->feedId);
  // Compares the pointers, not the contents.
  EXPECT_EQ(fromDetail, fromTopic);
  const int likes = fromTopic->likesCount;

  EXPECT_TRUE(actionError([&](auto done) { CommunityActions::likeFeed(fromDetail, true, done); }).isNull());
  EXPECT_TRUE(fromTopic->liked);
  EXPECT_EQ(fromTopic->likesCount, likes + 1);
  // Takes the like back through the other reference, then reads the state through the first one.
  EXPECT_TRUE(actionError([&](auto done) { CommunityActions::likeFeed(fromTopic, false, done); }).isNull());
  EXPECT_FALSE(fromDetail->liked);
  EXPECT_EQ(fromDetail->likesCount, likes);
}

// All four calls are made before the loop runs, so the first of each pair is still out when the
// second comes. The second is refused with 121212 and does not reach the server.
TEST_F(CommunityKitTest, ALikeRepeatedWhilePendingIsRefusedWithoutSending) {
  loginAs(kSecondUser);
  const CommunityFeedRef feed = feedWithId("f10");
  ASSERT_TRUE(feed);
  // Asks for the opposite of the present state, so that the first call is a real change.
  const bool like = !feed->liked;
  server().clearRequests();
  QList<int> codes;
  CommunityActions::likeFeed(feed, like, [&](auto&, const NSError& e) { codes << code(e); });
  CommunityActions::likeFeed(feed, like, [&](auto&, const NSError& e) { codes << code(e); });
  // A pending like does not block a delete of the same post: just two of the four answers carry
  // 121212, and one delete reaches the server. The codes of the calls that were sent are not
  // checked here.
  CommunityActions::deleteFeed(feed, [&](const NSError& e) { codes << code(e); });
  CommunityActions::deleteFeed(feed, [&](const NSError& e) { codes << code(e); });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return codes.size() == 4; }));
  EXPECT_EQ(codes.count(121212), 2);
  EXPECT_EQ(server().requestCount("/community/feed/like"), 1);
  EXPECT_EQ(server().requestCount("/community/feed/delete"), 1);
}

TEST_F(CommunityKitTest, TheKitsOwnRefusalsSendNothing) {
  // A post without an id, made here and not known to the service; it must be refused with the same
  // code as no post at all.
  const CommunityFeedRef loose = std::make_shared<CommunityFeed>();
  // Fetched before any login in this test, and kept for the logged-out case as well.
  const CommunityFeedRef f3 = feedWithId("f3");
  ASSERT_TRUE(f3);
  struct Case {
    const char* name;
    bool loggedIn;
    std::function<void(std::function<void(const NSError&)>)> call;
    int code;
  } cases[] = {
      {"empty comment", true, [&](auto done) { CommunityActions::commentFeed(f3, "  ", nullptr, [done](auto&, auto& e) { done(e); }); }, 20007},
      {"unknown post", true, [&](auto done) { CommunityActions::likeFeed(loose, true, [done](auto&, auto& e) { done(e); }); }, 20002},
      {"no post", true, [&](auto done) { CommunityActions::favouriteFeed(nullptr, true, done); }, 20002},
      {"logged out", false, [&](auto done) { CommunityActions::likeFeed(f3, true, [done](auto&, auto& e) { done(e); }); }, 10003},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.loggedIn) loginAs(kSecondUser);
    else CommunitySession::sharedSession().logout();
    // A login or logout sends requests of its own. Were they still out when the record is cleared,
    // they would be counted against the refusal that follows.
    ASSERT_TRUE(TestEnvironment::waitUntilNoWorkIsOut()) << "what the login or logout sent is answered";
    server().clearRequests();
    EXPECT_EQ(code(actionError(c.call)), c.code);
    EXPECT_TRUE(server().requests().isEmpty());
  }
}

// The rows run in order on the same posts and each builds on the state left by those before it, so
// a row cannot be moved or dropped on its own. Code 0 means success.
TEST_F(CommunityKitTest, TheServiceRulesAnswerTheirCodes) {
  loginAs(kSecondUser);
  const auto comments = [](const QString& feedId) {
    return communityRecordsOf<CommunityCommentRef>(firstPage(CommunityListRequest::feedComments(feedId, {}, 50)).list);
  };
  // A post the second user has not liked: every sample student likes some of the posts.
  const CommunityFeedRef f4 = feedWithId("f4");
  const CommunityFeedRef deleted = feedWithId("f8");
  const CommunityFeedRef others = feedWithId("f17");  // by the sample user
  ASSERT_TRUE(f4 && deleted && others);
  // A deleted post can still be fetched by its id, but its text and images are empty.
  EXPECT_TRUE(deleted->isDeleted());
  EXPECT_TRUE(deleted->text.isEmpty());
  EXPECT_TRUE(deleted->images.isEmpty());
  CommunityCommentRef mine;
  // This comment is the material for the last three rows, which delete it and then reply to it and
  // like it.
  EXPECT_TRUE(actionError([&](auto done) { CommunityActions::commentFeed(f4, "我的评论", nullptr, [&mine, done](auto& c, auto& e) { mine = c; done(e); }); }).isNull());
  ASSERT_TRUE(mine);
  const CommunityCommentRef othersComment = comments("f17").first();
  ASSERT_NE(othersComment->creator->uid, "u1101");

  // The pairs show both sides of a rule. A like passes and its repeat gives 20003; after the
  // unlike, a second unlike gives 20012. A comment of 300 characters is accepted and one of 301
  // gives 20007. Once the own comment is deleted, a reply and a like on it both give 20014.
  struct Case {
    const char* name;
    std::function<void(std::function<void(const NSError&)>)> call;
    int code;
  } cases[] = {
      {"like", [&](auto d) { CommunityActions::likeFeed(f4, true, [d](auto&, auto& e) { d(e); }); }, 0},
      {"like twice", [&](auto d) { CommunityActions::likeFeed(f4, true, [d](auto&, auto& e) { d(e); }); }, 20003},
      {"unlike", [&](auto d) { CommunityActions::likeFeed(f4, false, [d](auto&, auto& e) { d(e); }); }, 0},
      {"unlike unliked", [&](auto d) { CommunityActions::likeFeed(f4, false, [d](auto&, auto& e) { d(e); }); }, 20012},
      {"comment of 301", [&](auto d) { CommunityActions::commentFeed(f4, QString(301, u'字'), nullptr, [d](auto&, auto& e) { d(e); }); }, 20007},
      {"comment of 300", [&](auto d) { CommunityActions::commentFeed(f4, QString(300, u'字'), nullptr, [d](auto&, auto& e) { d(e); }); }, 0},
      {"like deleted post", [&](auto d) { CommunityActions::likeFeed(deleted, true, [d](auto&, auto& e) { d(e); }); }, 20001},
      {"favourite", [&](auto d) { CommunityActions::favouriteFeed(f4, true, d); }, 0},
      {"favourite twice", [&](auto d) { CommunityActions::favouriteFeed(f4, true, d); }, 10019},
      {"report", [&](auto d) { CommunityActions::spamFeed(f4, d); }, 0},
      {"report twice", [&](auto d) { CommunityActions::spamFeed(f4, d); }, 40002},
      {"delete another's post", [&](auto d) { CommunityActions::deleteFeed(others, d); }, 10004},
      {"delete another's comment", [&](auto d) { CommunityActions::deleteComment(othersComment, others, [d](auto&, auto& e) { d(e); }); }, 10004},
      {"delete own comment", [&](auto d) { CommunityActions::deleteComment(mine, f4, [d](auto&, auto& e) { d(e); }); }, 0},
      {"reply to deleted comment", [&](auto d) { CommunityActions::replyComment(mine, "回复", [d](auto&, auto& e) { d(e); }); }, 20014},
      {"like deleted comment", [&](auto d) { CommunityActions::likeComment(mine, true, [d](auto&, auto& e) { d(e); }); }, 20014},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(code(actionError(c.call)), c.code);
  }
  // The delete marks the comment object the test already holds; it was not fetched again.
  EXPECT_EQ(mine->status, CommunityComment::kDeletedStatus);
}

// The account names the second user in every row and only the token changes. A token issued to
// another user is genuine but must be refused all the same, as it does not belong to the user
// named.
TEST_F(CommunityKitTest, AnApplicationLoginIsAcceptedOnlyWithThatUsersToken) {
  struct Case {
    const char* name;
    QString token;
    bool accepted;
  } cases[] = {
      {"own token", server().accounts()->issueToken(kSecondUser), true},
      {"another user's token", server().accounts()->issueToken(kSampleUser), false},
      {"no token", "", false},
      {"made-up token", "sample-messaging-token-1101", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The accepted login comes first, so without this logout its uid would still be there when the
    // refused rows expect an empty one.
    CommunitySession::sharedSession().logout();
    CommunityAccount account = appAccount(kSecondUser);
    account.token = c.token;
    EXPECT_EQ(login(account).isNull(), c.accepted);
    EXPECT_EQ(CommunitySession::sharedSession().uid(), c.accepted ? "u1101" : "");
  }
}

// A login's answer that comes after a logout, or after another login began, belongs to a session that is over.
TEST_F(CommunityKitTest, AnOutdatedLoginAnswerKeepsNothing) {
  struct Answer {
    QList<CommunityUserRef> users;
    NSError error;
  };
  // Starts a login without waiting for it. The answer is written through the reference, so the
  // optional must live until the answer has come.
  const auto startLogin = [](qint64 userId, std::optional<Answer>& answer) {
    CommunityActions::login(appAccount(userId),
                            [&answer](const QList<CommunityUserRef>& users, const NSError& error) {
                              answer = Answer{users, error};
                            });
  };
  auto& session = CommunitySession::sharedSession();

  std::optional<Answer> first;
  startLogin(kSampleUser, first);
  session.logout();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return first.has_value(); }));
  // The caller still gets its answer, as a cancellation with no users, instead of being left to
  // wait.
  EXPECT_EQ(first->error.code(), NSURLErrorCancelled);
  EXPECT_TRUE(first->users.isEmpty());
  EXPECT_FALSE(session.isLoggedIn()) << "the logout stands";
  EXPECT_FALSE(QFile::exists(CommunitySessionArchive::filePath())) << "nothing archived for the next launch";

  // A quick logout and a login as another user: whichever answer comes first, the later login's user stays.
  std::optional<Answer> outdated;
  std::optional<Answer> current;
  startLogin(kSampleUser, outdated);
  session.logout();
  startLogin(kSecondUser, current);
  // Waits for both answers and assumes nothing about which comes first.
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return outdated && current; }));
  EXPECT_EQ(outdated->error.code(), NSURLErrorCancelled);
  EXPECT_TRUE(current->error.isNull());
  EXPECT_EQ(session.uid(), "u1101");
  // Restarts the kit to look at the archive: an outdated answer must not have written its user
  // over the later login's.
  CommunityKit::reset(TestResets::key());
  CommunityKit::setAppKey("6b8fb4e64cca0d705d43fdd0");
  EXPECT_EQ(session.uid(), "u1101") << "the archive holds the later login";
}

// The call passes no author. The comment comes back with "u1101" as its creator, the user whose
// token the request carried.
TEST_F(CommunityKitTest, ActionsActAsTheTokensUser) {
  loginAs(kSecondUser);
  CommunityCommentRef comment;
  const CommunityFeedRef feed = feedWithId("f21");
  // The returned error is not looked at; the assertion on the comment below takes its place.
  actionError([&](auto done) { CommunityActions::commentFeed(feed, "谁在说话", nullptr, [&comment, done](auto& c, auto& e) { comment = c; done(e); }); });
  ASSERT_TRUE(comment);
  EXPECT_EQ(comment->creator->uid, "u1101");
}

// Code 70017 on any action must end the session and then post the notification once. The check
// inside the observer sees the session as it is while the notification is being posted; the one at
// the end could not show that order.
TEST_F(CommunityKitTest, CommunityClosedPostsTheNotificationAndLogsOut) {
  loginAs(kSecondUser);
  const CommunityFeedRef feed = feedWithId("f22");
  int posted = 0;
  const Subscription subscription = NotificationCenter::defaultCenter().addObserverForName(
      CommunityActions::kTaviCommunityInvalidErrorNotification, nullptr, [&](const Notification&) {
        ++posted;
        EXPECT_FALSE(CommunitySession::sharedSession().isLoggedIn()) << "logged out before the notification";
      });
  // Forced codes are set on the path without the "/community" prefix that requests and overrides
  // carry.
  server().community()->setForcedCode("/feed/like", 70017);
  EXPECT_EQ(code(actionError([&](auto done) { CommunityActions::likeFeed(feed, true, done); })), 70017);
  EXPECT_EQ(posted, 1);
  EXPECT_FALSE(CommunitySession::sharedSession().isLoggedIn());
}

// The server drops its sessions while the kit keeps its token, as after a restart of the service.
// The next request is answered with 10005, and that answer alone logs the kit out.
TEST_F(CommunityKitTest, AnUnknownTokenAfterARestartAnswers10005AndLogsOut) {
  loginAs(kSecondUser);
  server().community()->forgetSessions();
  const PageAnswer answer = firstPage(CommunityListRequest::commentsReceived(20));
  EXPECT_EQ(code(answer.error), 10005);
  EXPECT_FALSE(CommunitySession::sharedSession().isLoggedIn());
}

// A screen asks again from inside an answer (the topics, as a logged-out student once the service ended the
// session): that request answers once too, whatever the first answered and whichever request object asks.
TEST_F(CommunityKitTest, AListAskedFromInsideAnotherListsAnswerAnswersOnce) {
  enum class Before { Nothing, ServiceForgetsTheSession, ServiceForcesTheCode };
  struct Case {
    const char* name;
    Before before;
    bool sameRequest;
    int firstCode;
    int secondCode;
  };
  const Case cases[] = {
      {"after a page", Before::Nothing, false, 0, 0},
      {"after a page, on the same request", Before::Nothing, true, 0, 0},
      {"after 10005, logged out", Before::ServiceForgetsTheSession, false, 10005, 0},
      {"after 10005, logged out, on the same request", Before::ServiceForgetsTheSession, true, 10005, 0},
      {"after a forced 10005", Before::ServiceForcesTheCode, false, 10005, 10005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the code forced by an earlier round, so that each case sets its own conditions before
    // the list is asked.
    server().community()->clearForcedCodes();
    loginAs(kSecondUser);
    // Done after the login, so that the kit still holds a token the server no longer knows.
    if (c.before == Before::ServiceForgetsTheSession) server().community()->forgetSessions();
    if (c.before == Before::ServiceForcesTheCode) server().community()->setForcedCode("/topics", 10005);
    const auto first = CommunityListRequest::allTopics(20);
    std::optional<NSError> firstError;
    QList<PageAnswer> answers;
    first->fetchFirstPage([&](const CommunityList&, bool, const NSError& error) {
      firstError = error;
      // A new request object is held just by this local and let go when the callback returns, so
      // its answer must come without the caller keeping it. On the same request, the second fetch
      // starts while the first is still giving its answer.
      const auto again = c.sameRequest ? first : CommunityListRequest::allTopics(20);
      again->fetchFirstPage([&](const CommunityList& list, bool hasNext, const NSError& secondError) {
        answers.append({list, hasNext, secondError});
      });
      EXPECT_TRUE(answers.isEmpty()) << "answered inside the call";
    });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return !answers.isEmpty(); }));
    // Gives a second answer to the inner request time to arrive before the answers are counted.
    RunLoop::main().runFor(1);
    ASSERT_EQ(answers.size(), 1);
    EXPECT_EQ(code(*firstError), c.firstCode);
    // Once the session is forgotten, the first ask gets 10005 and logs out, and the second
    // succeeds without a login. A forced code stays in place, so there both asks get 10005.
    EXPECT_EQ(code(answers.first().error), c.secondCode);
    EXPECT_EQ(answers.first().list.isEmpty(), c.secondCode != 0);
    if (c.before == Before::ServiceForgetsTheSession) {
      // The last request for topics is the inner one. It must carry no token header, or the
      // service would refuse it as it did the first.
      const DevServerRequest asked = server().requests("/community/topics").last();
      EXPECT_FALSE(asked.hasHeader(CommunityService::kTokenHeaderField.toLatin1())) << "asked as logged out";
    }
  }
}

// The uid could come from the archive file alone, so the test also sends a request, which has to
// succeed with the token read back.
TEST_F(CommunityKitTest, TheSessionSurvivesARestartWithItsTokenInTheKeychain) {
  loginAs(kSecondUser);
  CommunityKit::reset(TestResets::key());
  EXPECT_FALSE(CommunitySession::sharedSession().isLoggedIn());
  CommunityKit::setAppKey("6b8fb4e64cca0d705d43fdd0");
  EXPECT_EQ(CommunitySession::sharedSession().uid(), "u1101");
  EXPECT_TRUE(firstPage(CommunityListRequest::commentsSent(20)).error.isNull());
}

// Setting the app key must show the archived user at once without a keychain read. Requests made
// before the token is known are held back, not sent without it and not failed, and go out once
// reads are released.
TEST_F(CommunityKitTest, WhileKeychainReadsAreHeldTheArchivedSessionShowsAndItsRequestsWaitForItsToken) {
  loginAs(kSecondUser);
  CommunityKit::reset(TestResets::key());
  // Held before the app key is set, since that call is the one that would read the token.
  Keychain::holdReads();
  const int reads = Keychain::readCount();
  CommunityKit::setAppKey("6b8fb4e64cca0d705d43fdd0");
  auto& session = CommunitySession::sharedSession();
  EXPECT_EQ(session.uid(), "u1101") << "taken from the archive's file";
  EXPECT_EQ(Keychain::readCount(), reads);

  // From here on, the record shows just what the restored session sends.
  server().clearRequests();
  std::optional<NSError> configured;
  CommunityActions::fetchConfigData([&configured](const QJsonObject&, const NSError& e) { configured = e; });
  std::optional<PageAnswer> page;
  const auto sent = CommunityListRequest::commentsSent(20);
  sent->fetchFirstPage([&page](const CommunityList& list, bool hasNext, const NSError& e) {
    page = PageAnswer{list, hasNext, e};
  });
  // Gives the requests time to leave if they were going to; neither may reach the server yet.
  RunLoop::main().runFor(1);
  EXPECT_TRUE(server().requests().isEmpty()) << "nothing goes out without its token";

  Keychain::releaseReads();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return configured && page; }));
  EXPECT_TRUE(configured->isNull());
  EXPECT_TRUE(page->error.isNull()) << "answered as the archived session's user";
  // Guards the loop below, which would pass without checking anything if no request had been sent.
  ASSERT_FALSE(server().requests().isEmpty());
  for (const DevServerRequest& request : server().requests())
    EXPECT_FALSE(request.header(CommunityService::kTokenHeaderField.toUtf8()).isEmpty()) << request.path.toStdString();
}

// The archive file is still there but its token is gone. The session shows as logged in while the
// keychain cannot be read, and is logged out during the release itself, with no run of the loop
// between.
TEST_F(CommunityKitTest, AnArchivedSessionWhoseTokenTheKeychainLostIsLoggedOutWhenItIsRead) {
  loginAs(kSecondUser);
  CommunityKit::reset(TestResets::key());
  ASSERT_TRUE(Keychain::deletePasswordForService("community", "session"));
  // Opened before the app key is set, so that the message is caught whenever the archive is read.
  SystemLog::Capture log;
  Keychain::holdReads();
  CommunityKit::setAppKey("6b8fb4e64cca0d705d43fdd0");
  EXPECT_TRUE(CommunitySession::sharedSession().isLoggedIn()) << "until the keychain may be read";
  Keychain::releaseReads();
  EXPECT_FALSE(CommunitySession::sharedSession().isLoggedIn());
  EXPECT_TRUE(log.contains("the archived session cannot be read"));
}

// Fetches the topics once so that they are stored, then restarts the kit with a server root where
// nothing is expected to answer.
TEST_F(CommunityKitTest, StoredResultsShowAfterARestartWithoutTheServerAndGoWithLogout) {
  loginAs(kSecondUser);
  const PageAnswer fresh = firstPage(CommunityListRequest::allTopics(2147483647));
  ASSERT_EQ(fresh.list.size(), 8);
  CommunityKit::reset(TestResets::key());
  // Set while the kit is reset, so that nothing after the restart can reach the test server.
  Settings::setValue(QStringLiteral("serverRoot"), QStringLiteral("http://127.0.0.1:9"));
  CommunityKit::setAppKey("6b8fb4e64cca0d705d43fdd0");
  const auto stored = [] {
    std::optional<CommunityList> list;
    // Uses a new request object each time, so the rows come from what was stored and not from an
    // earlier request.
    CommunityListRequest::allTopics(2147483647)->fetchStoredResult([&](const CommunityList& l, const NSError&) { list = l; });
    // A stored result is also given later, not from inside the call.
    EXPECT_FALSE(list);
    RunLoop::main().runUntil([&] { return list.has_value(); });
    return list.value_or(CommunityList{});
  };
  const auto topics = communityRecordsOf<CommunityTopicRef>(stored());
  ASSERT_EQ(topics.size(), 8);
  EXPECT_EQ(topics.first()->name, "校园生活");
  // Shows that the server really is out of reach: a normal fetch fails with a URL error while the
  // stored topics still show.
  EXPECT_EQ(firstPage(CommunityListRequest::allTopics(20)).error.domain(), NSURLErrorDomain);
  CommunitySession::sharedSession().logout();
  EXPECT_TRUE(stored().isEmpty());
}

TEST_F(CommunityKitTest, EveryLoginBindsTheAliasAndAFailureSetsTheDefault) {
  QStringList bound;
  NSError aliasAnswer = NSError::withDescription("PushKit", 3, "offline");
  // The hook answers at once with whatever aliasAnswer holds at that time. It is captured by
  // reference, so changing the variable below changes the later answers.
  CommunityKit::setAddAliasHook([&](const QString& alias, const QString& type, CommunityKit::AliasResponse response) {
    bound << alias + "/" + type;
    response(aliasAnswer);
  });
  loginAs(kSecondUser);
  EXPECT_EQ(bound, QStringList{"u1101/TV_COMMUNITY"});
  EXPECT_TRUE(UserDefaults::standardUserDefaults().boolForKey("TaviMessageAddAliasFail"));

  // A null error stands for success. The next set-up binds a second time because the failure was
  // noted, and its success clears the note, so the set-up after that leaves the count at two.
  aliasAnswer = {};
  CommunityKit::setAppKey("6b8fb4e64cca0d705d43fdd0");
  EXPECT_EQ(bound.size(), 2) << "set-up binds again while the default is set";
  EXPECT_FALSE(UserDefaults::standardUserDefaults().boolForKey("TaviMessageAddAliasFail"));
  CommunityKit::setAppKey("6b8fb4e64cca0d705d43fdd0");
  EXPECT_EQ(bound.size(), 2);
}

TEST_F(CommunityKitTest, TheMessageBoxCountsUnreadAndTheFirstReceivedPageClearsIt) {
  loginAs(kSampleUser);
  const auto unread = [] {
    QJsonObject box;
    actionError([&](auto done) {
      CommunityActions::fetchConfigData([&box, done](const QJsonObject& data, const NSError& e) {
        box = data.value("msg_box").toObject();
        done(e);
      });
    });
    // A missing count reads as -1, so it cannot be mistaken for a count that was cleared to 0.
    return std::pair(box.value("comment").toInt(-1), box.value("like").toInt(-1));
  };
  // Starts with 3 comments and 5 likes. The first page of received comments clears just the
  // comments, giving 0 and 5, and the first page of received likes then clears the rest.
  server().community()->setUnread("u1001", 3, 5);
  EXPECT_EQ(unread(), std::pair(3, 5));
  firstPage(CommunityListRequest::commentsReceived(20));
  EXPECT_EQ(unread(), std::pair(0, 5));
  firstPage(CommunityListRequest::likesReceived(20));
  EXPECT_EQ(unread(), std::pair(0, 0));
}

// Every screen that shows the message icon asks for the configuration as it appears: each ask reaches the service,
// so counts that grew while the program ran show; asks made while one is out share its answer.
TEST_F(CommunityKitTest, EachConfigurationAskReachesTheServiceAndAsksMeanwhileShareIt) {
  const auto configCount = [] { return server().requestCount("/community/config"); };
  const auto comments = [] {
    int count = -1;
    const NSError error = actionError([&count](auto done) {
      CommunityActions::fetchConfigData([&count, done](const QJsonObject& data, const NSError& e) {
        count = data.value("msg_box").toObject().value("comment").toInt(-1);
        done(e);
      });
    });
    EXPECT_TRUE(error.isNull());
    return count;
  };
  loginAs(kSampleUser);
  // Taken after the login, so that requests sent during it are not part of the counts below.
  const int before = configCount();
  int together = 0;
  // All three asks are made before the loop runs, so they meet one request and each gets its own
  // callback.
  for (int screen = 0; screen < 3; ++screen)
    CommunityActions::fetchConfigData([&together](const QJsonObject&, const NSError&) { ++together; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return together == 3; }));
  EXPECT_EQ(configCount(), before + 1) << "asks while the request is out share it";

  server().community()->setUnread("u1001", 3, 5);
  EXPECT_EQ(comments(), 3) << "counts that grew after the login";
  EXPECT_EQ(CommunitySession::sharedSession().unreadRecord().comments, 3);
  server().community()->setUnread("u1001", 4, 5);
  EXPECT_EQ(comments(), 4);
  // One request shared by the three asks, and one for each of the two single asks since.
  EXPECT_EQ(configCount(), before + 3);

  // The failing answer has to reach the caller as an error and leave the session's record at 4,
  // the last count it was told.
  server().setOverride("/community/config", DevServerReply::error(500));
  const NSError error = actionError([](auto done) { CommunityActions::fetchConfigData(done); });
  EXPECT_FALSE(error.isNull());
  EXPECT_EQ(CommunitySession::sharedSession().unreadRecord().comments, 4) << "a failure changes no count";
}

TEST_F(CommunityKitTest, AProfileUpdateServesTheUploadedPortrait) {
  loginAs(kSecondUser);
  // Twice as wide as high and larger than the stored size, so that both the scaling and the
  // proportions can be checked.
  QImage portrait(2000, 1000, QImage::Format_RGB32);
  portrait.fill(Qt::red);
  CommunityAccount account = appAccount(kSecondUser);
  account.name = "阿杰";
  QList<CommunityUserRef> users;
  EXPECT_TRUE(actionError([&](auto done) {
                CommunityActions::updateProfile(account, portrait, [&users, done](auto& u, auto& e) { users = u; done(e); });
              }).isNull());
  ASSERT_EQ(users.size(), 1);
  // The answer holds the same user object as the session, so the session shows the new portrait
  // without another fetch.
  EXPECT_EQ(users.first(), CommunitySession::sharedSession().loggedInUser());
  const QString url = users.first()->iconUrlStrWithType(2);
  ASSERT_FALSE(url.isEmpty());
  // Takes what follows the first "=" in the query; it is still percent-encoded and is decoded
  // before the store is asked for the image.
  const QString name = QUrl(url).query().section('=', 1);
  const auto png = server().community()->image(QUrl::fromPercentEncoding(name.toLatin1()));
  ASSERT_TRUE(png);
  // The longer side is brought down to 640 and the other follows: 2000 by 1000 becomes 640 by 320.
  EXPECT_EQ(QImage::fromData(*png).size(), QSize(640, 320));
}

// These ids hold characters that mean something in a URL. Put in unescaped, "&" would end the
// value, "%" would start an escape, and the second id could be read as a request for f1.
TEST_F(CommunityKitTest, IdsWithReservedCharactersReachTheirRecord) {
  for (const QString id : {"a/b", "x?feed_id=f1", "100%", "空 格&"}) {
    SCOPED_TRACE(id.toStdString());
    CommunityStore::Feed feed;
    feed.id = id;
    feed.creator = "u1001";
    feed.content = "特殊的编号";
    // Added straight to the store, as the test needs to choose the id itself.
    server().community()->addFeed(feed);
    const CommunityFeedRef found = feedWithId(id);
    ASSERT_TRUE(found);
    // Compares the id as well, since an id cut short or misread could still find some other post.
    EXPECT_EQ(found->feedId, id);
  }
}
