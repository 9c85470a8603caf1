// A list's next page goes on after the last entry of the page before, whatever came or went meanwhile: a page of
// every paged list of the community, then a new entry at its head and one of the page taken away, then the next
// page, which is the one that followed before the change (a cursor that counted positions repeated the page's
// last entry after an addition and skipped one after a removal).
#include "CommunityNoticeSample.h"
#include "CommunityRoutesFixture.h"
#include "CommunityStore.h"
#include "DevServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kCursorViewer = QStringLiteral("u1001");
const QString kCursorAdministrator = QStringLiteral("u1106");  // 社团管理员: may delete anybody's posts and comments
const QString kCursorStudent = QStringLiteral("u1102");
// Posts of the viewer's own: the sample's f1, and one liked by a dozen members; a point near the sample campus.
const QString kCursorPost = QStringLiteral("f1");
const QString kCursorLikedPost = CommunityNoticeSample::kLikedPostId;
constexpr double kCursorLongitude = 116.3105;
constexpr double kCursorLatitude = 39.9925;

// The id of a listed entry: a post's, comment's, like's, notice's or topic's id, a user's uid.
QString entryId(const QJsonArray& items, qsizetype at) {
  const QJsonValue item = items.at(at);
  return item["id"].isString() ? item["id"].toString() : item["uid"].toString();
}

// The liker and the post of the last like on a page that a member the service knows gave.
std::pair<QString, QString> lastLike(const QJsonArray& shown) {
  for (qsizetype at = shown.size() - 1; at >= 0; --at) {
    const QString liker = shown.at(at)["creator"]["uid"].toString();
    if (!liker.isEmpty()) return {liker, shown.at(at)["feed"]["id"].toString()};
  }
  return {};
}

class CommunityCursorTest : public CommunityRoutesFixture {
protected:
  // The entries of a page of `count` after `cursor`, their ids, and the cursor it ends with.
  struct Page {
    QJsonArray items;
    QStringList ids;
    QString next;
  };
  Page page(const QString& route, const QString& query, int count, const QString& cursor = {}) {
    QString asked = QStringLiteral("count=%1").arg(count);
    if (!query.isEmpty()) asked += '&' + query;
    if (!cursor.isEmpty()) asked += QStringLiteral("&cursor=") + QString::fromLatin1(QUrl::toPercentEncoding(cursor));
    const QJsonObject data = ask(own_, "GET", route, {}, token_, asked).value("data").toObject();
    Page result{data.value("items").toArray(), {}, data.value("next_cursor").toString()};
    for (qsizetype at = 0; at < result.items.size(); ++at) result.ids.append(entryId(result.items, at));
    return result;
  }

  CommunityStore& store() { return *own_.community(); }

  // A post of `actor` with the body's fields; its id.
  QString post(const QString& actor, QJsonObject body) {
    if (!body.contains("content")) body.insert("content", QStringLiteral("新的一条"));
    const auto made = store().createFeed(actor, body, {});
    return std::get<QJsonValue>(made)["feeds"][0]["id"].toString();
  }

  void SetUp() override {
    CommunityRoutesFixture::SetUp();
    const QJsonObject login{
        {"platform_type", 15}, {"usid", "1001"}, {"name", "小薇"}, {"token", own_.accounts()->issueToken(1001)}};
    const QJsonObject answer = ask(own_, "POST", "/user/login", QJsonDocument(login).toJson());
    token_ = answer.value("data").toObject().value("session_token").toString().toLatin1();
  }

  DevServer own_;
  QByteArray token_;
};

}  // namespace

TEST_F(CommunityCursorTest, ANextPageGoesOnAfterTheLastEntryWhateverCameOrWentMeanwhile) {
  const QString place =
      QStringLiteral("longitude=%1&latitude=%2").arg(kCursorLongitude, 0, 'f', 4).arg(kCursorLatitude, 0, 'f', 4);
  // Six comments on the viewer's post.
  for (int c = 0; c < 6; ++c) store().addComment({QStringLiteral("cc%1").arg(c), kCursorPost, kCursorStudent, "评论"});
  for (int n = 0; n < 6; ++n)
    store().addNotice(kCursorViewer, {QStringLiteral("cn%1").arg(n), kCursorAdministrator, "通知", {}});
  for (const char* topic : {"t2", "t3", "t4", "t5"}) store().followTopic(kCursorViewer, topic, true, {});
  const auto deletePost = [this](const QJsonArray& shown) {
    store().deleteFeed(kCursorAdministrator, entryId(shown, 0), {});
  };
  const auto newPost = [this](QJsonObject body) {
    return [this, body](const QJsonArray&) { post(kCursorStudent, body); };
  };
  using Change = std::function<void(const QJsonArray& shown)>;
  struct Case {
    const char* route;
    QString query;
    int count;
    // What others do meanwhile, told the entries of the page shown: an entry comes at the head of the list, or one
    // of the page goes (none where no entry of the list can go).
    Change added;
    Change removed;
  };
  const Case cases[] = {
      {"/feeds/newest", {}, 3, newPost({}), deletePost},
      // A topic lists its deleted posts too.
      {"/topic/feeds", "topic_id=t1&reverse=1", 3, newPost({{"topic_ids", QJsonArray{"t1"}}}), nullptr},
      {"/feeds/friends", {}, 3, [&](const QJsonArray&) { post(QStringLiteral("u1101"), {}); }, deletePost},
      {"/me/feeds/mentioned", {}, 1, newPost({{"related_uids", QJsonArray{kCursorViewer}}}), deletePost},
      {"/me/favourites",
       {},
       1,
       [&](const QJsonArray&) { store().favouriteFeed(kCursorViewer, post(kCursorStudent, {}), true, {}); },
       [&](const QJsonArray& shown) { store().favouriteFeed(kCursorViewer, entryId(shown, 0), false, {}); }},
      {"/search/feeds", "keyword=%E6%A0%A1%E5%9B%AD", 3, newPost({{"content", "校园一角"}}), deletePost},
      {"/user/feeds", "uid=u1101", 3, [&](const QJsonArray&) { post(QStringLiteral("u1101"), {}); }, deletePost},
      {"/feeds/nearby", place, 3,
       newPost(
           {{"location", QJsonObject{{"name", "这里"}, {"geo_point", QJsonArray{kCursorLongitude, kCursorLatitude}}}}}),
       deletePost},
      {"/feed/comments", "order=1&feed_id=" + kCursorPost, 3,
       [&](const QJsonArray&) {
         store().comment(kCursorStudent, {{"feed_id", kCursorPost}, {"content", "又一条"}}, {});
       },
       [&](const QJsonArray& shown) { store().deleteComment(kCursorAdministrator, entryId(shown, 0), {}); }},
      {"/feed/likes", "feed_id=" + kCursorLikedPost, 3,
       [&](const QJsonArray&) { store().likeFeed(QStringLiteral("u1120"), kCursorLikedPost, true, {}); },
       [&](const QJsonArray& shown) {
         const auto [liker, likedPost] = lastLike(shown);
         store().likeFeed(liker, likedPost, false, {});
       }},
      {"/me/comments/received",
       {},
       3,
       [&](const QJsonArray&) {
         store().comment(kCursorStudent, {{"feed_id", kCursorPost}, {"content", "给你"}}, {});
       },
       [&](const QJsonArray& shown) { store().deleteComment(kCursorAdministrator, entryId(shown, 0), {}); }},
      {"/me/likes/received",
       {},
       3,
       [&](const QJsonArray&) { store().likeFeed(QStringLiteral("u1121"), kCursorPost, true, {}); },
       [&](const QJsonArray& shown) {
         const auto [liker, likedPost] = lastLike(shown);
         store().likeFeed(liker, likedPost, false, {});
       }},
      {"/me/notices",
       {},
       3,
       [&](const QJsonArray&) {
         store().addNotice(kCursorViewer, {"cn-new", kCursorAdministrator, "新通知", {}});
       },
       nullptr},
      {"/users/recommended",
       {},
       3,
       [&](const QJsonArray&) {
         store().addUser({QStringLiteral("a-new"), QStringLiteral("新人")});
       },
       nullptr},
      {"/search/users", "keyword=%E5%B0%8F", 2,
       [&](const QJsonArray&) {
         store().addUser({QStringLiteral("a-small"), QStringLiteral("小新")});
       },
       nullptr},
      {"/user/following", "uid=" + kCursorViewer, 3, nullptr,
       [&](const QJsonArray& shown) { store().followUser(kCursorViewer, entryId(shown, 0), false, {}); }},
      {"/user/fans", "uid=" + kCursorViewer, 3,
       [&](const QJsonArray&) {
         store().addUser({QStringLiteral("a-fan"), QStringLiteral("新粉丝")});
         store().addFollow(QStringLiteral("a-fan"), kCursorViewer);
       },
       [&](const QJsonArray& shown) { store().followUser(entryId(shown, 0), kCursorViewer, false, {}); }},
      {"/user/topics", "uid=" + kCursorViewer, 2, nullptr,
       [&](const QJsonArray& shown) { store().followTopic(kCursorViewer, entryId(shown, 0), false, {}); }},
  };
  for (const Case& c : cases) {
    for (const bool adding : {true, false}) {
      const Change& change = adding ? c.added : c.removed;
      if (!change) continue;
      SCOPED_TRACE(std::string(c.route) + " " + c.query.toStdString() + (adding ? " added" : " removed"));
      const QStringList before = page(c.route, c.query, 2 * c.count).ids;
      ASSERT_EQ(before.size(), 2 * c.count) << "the list is long enough";
      const Page first = page(c.route, c.query, c.count);
      ASSERT_EQ(first.ids, before.mid(0, c.count));
      ASSERT_FALSE(first.next.isEmpty());
      change(first.items);
      EXPECT_NE(page(c.route, c.query, c.count).ids, first.ids) << "the change shows on a first page";
      EXPECT_EQ(page(c.route, c.query, c.count, first.next).ids, before.mid(c.count));
    }
  }
}

// A list of comments goes on after its page's last entry when older comments went with their post.
TEST_F(CommunityCursorTest, ACommentListGoesOnWhenOlderCommentsGoWithTheirPost) {
  const struct {
    const char* route;
    QString writer;
    QString author;
  } cases[] = {{"/me/comments/sent", kCursorViewer, kCursorStudent},
               {"/me/comments/received", kCursorStudent, kCursorViewer}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.route);
    const QString older = post(c.author, {});
    const QString newer = post(c.author, {});
    for (const QString& commented : {older, older, older, newer, newer, newer, newer, newer, newer})
      store().comment(c.writer, {{"feed_id", commented}, {"content", "评论"}}, {});
    const QStringList before = page(c.route, {}, 6).ids;
    const Page first = page(c.route, {}, 3);
    ASSERT_EQ(first.ids, before.mid(0, 3));
    ASSERT_TRUE(std::holds_alternative<QJsonValue>(store().deleteFeed(c.author, older, {})));
    EXPECT_EQ(page(c.route, {}, 3, first.next).ids, before.mid(3));
  }
}

// A cursor the service never gave, or one naming nothing it holds, gives an empty last page.
TEST_F(CommunityCursorTest, ACursorNamingNothingGivesAnEmptyLastPage) {
  for (const char* cursor : {"no-such-post", "-3", "99999", "a,b,c,d", "%"}) {
    SCOPED_TRACE(cursor);
    const Page next = page("/feeds/newest", {}, 3, QString::fromLatin1(cursor));
    EXPECT_TRUE(next.ids.isEmpty());
    EXPECT_TRUE(next.next.isEmpty());
    EXPECT_TRUE(page("/me/likes/received", {}, 3, QString::fromLatin1(cursor)).ids.isEmpty());
  }
}
