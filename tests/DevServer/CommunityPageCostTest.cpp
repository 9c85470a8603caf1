// A page of a community list costs the page, not the store: with ten thousand posts by one user, ten thousand
// comments on one post and ten thousand likes of it, a page of every list reads its own entries and one more,
// from its cursor however deep (each list once wrote every post of the store, and counted every comment and topic
// post anew for each: seconds a page, and the store's lock held meanwhile against everybody else). Only the lists
// that put entries in an order of their own (the nearby posts by distance, a post's comments, the likes received)
// read what they order, once. What a page costs is counted by the store, not timed.
#include "AccountStore.h"
#include "CommunityRoutesFixture.h"
#include "CommunityStore.h"
#include "DevServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

constexpr int kBulk = 10000;
constexpr int kPage = 20;
// A page reads its entries and one more to know whether another follows; a list in an order of its own reads
// each of what it orders once besides.
constexpr qint64 kPageReads = kPage + 1;
constexpr qint64 kOrderedReads = kBulk + 1000;
const QString kViewer = QStringLiteral("u1101");
const QString kAuthor = QStringLiteral("u1102");
const QString kViewersPost = QStringLiteral("bulk-mine");

class CommunityPageCostTest : public CommunityRoutesFixture {
protected:
  static void SetUpTestSuite() {
    server_ = new DevServer;
    fill(*server_->community());
    const QJsonObject login{{"platform_type", 15},
                            {"usid", "1101"},
                            {"name", "x"},
                            {"token", server_->accounts()->issueToken(1101)}};
    token_ = answer("POST", "/user/login", {}, QJsonDocument(login).toJson())["data"]["session_token"]
                 .toString()
                 .toLatin1();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  // Ten thousand posts of the author, each placed, in topic t1, mentioning, liked and favourited by the viewer,
  // who follows the author; one post of the viewer's with ten thousand comments and likes of others, and ten
  // thousand comments of the viewer's on the author's newest post.
  static void fill(CommunityStore& store) {
    store.addFollow(kViewer, kAuthor);
    CommunityStore::Feed mine{kViewersPost, kViewer, QStringLiteral("我的帖子")};
    mine.createTime = QStringLiteral("2026-01-01 08:00:00");
    for (int i = 0; i < kBulk; ++i) mine.likes.append({QStringLiteral("fan-%1").arg(i), mine.createTime});
    store.addFeed(mine);
    for (int i = 0; i < kBulk; ++i) {
      CommunityStore::Feed feed{QStringLiteral("bulk-%1").arg(i), kAuthor, QStringLiteral("长帖 %1").arg(i),
                                {QStringLiteral("t1")}, {kViewer}};
      feed.place = CommunityStore::Place{116.3 + i * 1e-4, 39.9, QStringLiteral("图书馆"), QStringLiteral("校内")};
      feed.createTime = QStringLiteral("2026-01-02 08:00:00");
      feed.likes.append({kViewer, feed.createTime});
      feed.favouritedBy.insert(kViewer);
      store.addFeed(feed);
    }
    for (int i = 0; i < kBulk; ++i) {
      store.addComment({QStringLiteral("to-me-%1").arg(i), kViewersPost, kAuthor, QString::number(i)});
      store.addComment({QStringLiteral("by-me-%1").arg(i), QStringLiteral("bulk-%1").arg(kBulk - 1), kViewer,
                        QString::number(i)});
    }
  }

  static const QJsonObject answer(const QString& method, const QString& route, const QString& query,
                                  const QByteArray& body = {}) {
    return ask(*server_, method, route, body, token_, query);
  }

  // A page of a list, of at most kPage, and the entries of the store it read.
  static std::pair<QJsonObject, qint64> countedPage(const QString& route, const QString& query) {
    const qint64 before = server_->community()->entriesRead();
    const QString count = QStringLiteral("count=%1").arg(kPage);
    const QJsonObject page = answer("GET", route, query.isEmpty() ? count : query + '&' + count);
    return {page, server_->community()->entriesRead() - before};
  }

  // The query of a list's page that starts `entries` deep: the cursor a page of that many ended with.
  static QString deepQuery(const QString& route, const QString& query, int entries) {
    CommunityStore& store = *server_->community();
    store.setPageSize(entries);
    const QString count = QStringLiteral("count=%1").arg(entries);
    const QJsonObject page = answer("GET", route, query.isEmpty() ? count : query + '&' + count);
    store.setPageSize(CommunityStore::kDefaultPageSize);
    const QString cursor = QString::fromLatin1(QUrl::toPercentEncoding(page["data"]["next_cursor"].toString()));
    return (query.isEmpty() ? QString() : query + '&') + QStringLiteral("cursor=") + cursor;
  }

  static DevServer* server_;
  static QByteArray token_;
};

DevServer* CommunityPageCostTest::server_ = nullptr;
QByteArray CommunityPageCostTest::token_;

}  // namespace

TEST_F(CommunityPageCostTest, EveryPageReadsItsOwnEntriesAtTenThousandPosts) {
  const auto deep = [](const QString& route, const QString& query) { return deepQuery(route, query, kBulk - kPage); };
  struct Case {
    const char* route;
    QString query;
    bool full;        // a page of 20 with a next one
    QString firstId;  // empty: any
    qint64 reads;     // at most
  } cases[] = {
      {"/feeds/newest", {}, true, "bulk-9999", kPageReads},
      {"/feeds/newest", deep("/feeds/newest", {}), true, "bulk-19", kPageReads},
      {"/feeds/nearby", "longitude=116.3&latitude=39.9", true, "bulk-0", kOrderedReads},
      {"/feeds/friends", {}, true, "bulk-9999", kPageReads},
      {"/topic/feeds", "topic_id=t1&reverse=1", true, "bulk-9999", kPageReads},
      {"/topic/feeds", deep("/topic/feeds", "topic_id=t1&reverse=1"), true, "bulk-19", kPageReads},
      {"/topic/feeds", "topic_id=t1&reverse=0", true, {}, kPageReads},
      {"/topic/feeds", "topic_id=t8", false, {}, kPageReads},
      {"/me/feeds/mentioned", {}, true, "bulk-9999", kPageReads},
      {"/me/favourites", {}, true, "bulk-9999", kPageReads},
      {"/search/feeds", "keyword=%E9%95%BF%E5%B8%96", true, "bulk-9999", kPageReads},
      {"/user/feeds", "uid=" + kAuthor, true, "bulk-9999", kPageReads},
      {"/user/feeds", deep("/user/feeds", "uid=" + kAuthor), true, "bulk-19", kPageReads},
      {"/user/album", "uid=" + kAuthor, true, "bulk-9999", kPageReads},
      {"/me/comments/received", {}, true, "to-me-9999", kPageReads},
      {"/me/comments/sent", {}, true, "by-me-9999", kPageReads},
      {"/feed/comments", "feed_id=" + kViewersPost + "&order=1", true, "to-me-9999", kOrderedReads},
      {"/feed/likes", "feed_id=" + kViewersPost, true, QString(kViewersPost + "-fan-9999"), kPageReads},
      {"/me/likes/received", {}, true, {}, kOrderedReads},
      {"/topics", {}, false, {}, kPageReads},
      {"/topics/recommended", {}, false, {}, kPageReads},
      {"/users/recommended", {}, false, {}, kPageReads},
      {"/search/users", "keyword=a", false, {}, kOrderedReads},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.route) + " " + c.query.toStdString());
    const auto [page, reads] = countedPage(c.route, c.query);
    EXPECT_EQ(page.value("err_code").toInt(-1), 0);
    const QJsonArray items = page["data"]["items"].toArray();
    if (c.full) {
      ASSERT_EQ(items.size(), kPage);
      EXPECT_TRUE(page["data"]["has_next"].toBool());
    }
    if (!c.firstId.isEmpty()) {
      EXPECT_EQ(items.first()["id"].toString(), c.firstId);
    }
    EXPECT_LE(reads, c.reads);
  }
}

// Deleting posts takes them out of the lists that keep their own order: the next page starts after the page
// before, whatever was deleted behind it.
TEST_F(CommunityPageCostTest, DeletedPostsLeaveTheNewestAndTheirAuthorsPages) {
  const QJsonObject post{{"content", "待删"}, {"topic_ids", QJsonArray{"t1"}}};
  const QString posted =
      answer("POST", "/feed/create", {}, QJsonDocument(post).toJson())["data"]["feeds"][0]["id"].toString();
  const QString me = kViewer;
  auto firstOf = [](const QString& route, const QString& query) {
    return answer("GET", route, query)["data"]["items"][0]["id"].toString();
  };
  EXPECT_EQ(firstOf("/feeds/newest", "count=1"), posted);
  EXPECT_EQ(firstOf("/user/feeds", "uid=" + me + "&count=1"), posted);
  answer("POST", "/feed/delete", {}, QJsonDocument(QJsonObject{{"feed_id", posted}}).toJson());
  EXPECT_EQ(firstOf("/feeds/newest", "count=1"), "bulk-9999");
  EXPECT_NE(firstOf("/user/feeds", "uid=" + me + "&count=1"), posted);
  EXPECT_EQ(firstOf("/feeds/newest", deepQuery("/feeds/newest", {}, 1) + "&count=1"), "bulk-9998");
}

// The counts a post and a person show are kept, not counted: they stay right as comments and posts come and go.
TEST_F(CommunityPageCostTest, CountsFollowCommentsAndPostsAsTheyComeAndGo) {
  auto commentsOn = [](const QString& feedId) {
    return answer("GET", "/feed", "feed_id=" + feedId)["data"]["items"][0]["comments_count"].toInt(-1);
  };
  auto postsOf = [](const QString& uid) {
    return answer("GET", "/user/profile", "uid=" + uid)["data"]["items"][0]["feed_count"].toInt(-1);
  };
  auto topicPosts = [] {
    for (const QJsonValue& topic : answer("GET", "/topics", "count=20")["data"]["items"].toArray()) {
      if (topic["id"].toString() == "t1") return topic["feed_count"].toInt(-1);
    }
    return -1;
  };
  ASSERT_EQ(commentsOn(kViewersPost), kBulk);
  const int authorsPosts = postsOf(kAuthor);
  const int inTopic = topicPosts();
  EXPECT_GE(authorsPosts, kBulk);
  EXPECT_GE(inTopic, kBulk);

  const QJsonObject comment{{"feed_id", kViewersPost}, {"content", "再加一条"}};
  const QString added =
      answer("POST", "/feed/comment", {}, QJsonDocument(comment).toJson())["data"]["comment"]["id"].toString();
  EXPECT_EQ(commentsOn(kViewersPost), kBulk + 1);
  answer("POST", "/comment/delete", {}, QJsonDocument(QJsonObject{{"comment_id", added}}).toJson());
  EXPECT_EQ(commentsOn(kViewersPost), kBulk);

  const QJsonObject post{{"content", "新帖"}, {"topic_ids", QJsonArray{"t1", "t1"}}};
  const int viewersPosts = postsOf(kViewer);
  const QString posted =
      answer("POST", "/feed/create", {}, QJsonDocument(post).toJson())["data"]["feeds"][0]["id"].toString();
  EXPECT_EQ(postsOf(kViewer), viewersPosts + 1);
  EXPECT_EQ(topicPosts(), inTopic + 1);
  answer("POST", "/feed/delete", {}, QJsonDocument(QJsonObject{{"feed_id", posted}}).toJson());
  EXPECT_EQ(postsOf(kViewer), viewersPosts);
  EXPECT_EQ(topicPosts(), inTopic);
  EXPECT_EQ(postsOf(kAuthor), authorsPosts);
}

// A later page of the received comments starts where the one before ended.
TEST_F(CommunityPageCostTest, ReceivedCommentsReadOnFromTheCursor) {
  const QString route = QStringLiteral("/me/comments/received");
  const QJsonArray first = answer("GET", route, "count=20")["data"]["items"].toArray();
  const QJsonObject second = answer("GET", route, deepQuery(route, {}, 20) + "&count=20")["data"].toObject();
  const QJsonArray items = second["items"].toArray();
  ASSERT_EQ(items.size(), 20);
  EXPECT_EQ(first.last()["id"].toString(), "to-me-9980");
  EXPECT_EQ(items.first()["id"].toString(), "to-me-9979");
  const QJsonArray deep =
      answer("GET", route, deepQuery(route, {}, kBulk - kPage) + "&count=20")["data"]["items"].toArray();
  ASSERT_EQ(deep.size(), 20);
  EXPECT_EQ(deep.first()["id"].toString(), "to-me-19");
  EXPECT_EQ(deep.last()["id"].toString(), "to-me-0");
}
