// What each user keeps, in every store of the content server, against one budget of its own, through the routes
// clients call: a user filling a store meets its budget while another user's room is untouched, what is deleted or
// answered is given back, and past its own room a user needs one of a bounded number of seats.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "ContactsStore.h"
#include "DevServer.h"
#include "UserStoreBudget.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr qint64 kKibibyte = 1024;
// Small enough to reach in a few requests: past 2 KiB a user needs one of two seats, which holds 16 KiB.
constexpr UserStoreBudget::Limits kLimits{2 * kKibibyte, 16 * kKibibyte, 2};

// A photo-like picture, as the post editor sends: a few kilobytes at 48 pixels a side.
QString jpegBase64(int side = 48) {
  QImage noise(side, side, QImage::Format_RGB32);
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, QRandomGenerator::global()->generate());
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  noise.save(&buffer, "JPEG", 90);
  return QString::fromLatin1(bytes.toBase64());
}

// A user as its programs reach the server: a login token, a community session and a contacts cookie, and the ids
// of what it kept, the latest last.
struct Actor {
  qint64 userId = 0;
  QByteArray token;
  QByteArray session;
  QByteArray cookie;
  QStringList kept;
  int asked = 0;  // requests so far: each names something new
  QString key() const { return AccountStore::budgetKey(userId); }
};

class UserStoreBudgetTest : public ::testing::Test {
public:
  // A server of its own, whose users' budgets have `limits`.
  void startServer(const UserStoreBudget::Limits& limits = kLimits) {
    server_ = std::make_unique<DevServer>();
    server_->budget()->setLimits(limits);
  }
  void SetUp() override { startServer(); }
  UserStoreBudget& budget() { return *server_->budget(); }

  Actor actor(qint64 userId) {
    Actor made{userId, server_->accounts()->logIn(userId).toLatin1()};
    const QJsonObject login{{"platform_type", 15}, {"usid", QString::number(userId)}, {"name", "x"}, {"token", QString(made.token)}};
    made.session = community("/user/login", login, {})["data"]["session_token"].toString().toLatin1();
    made.cookie = "contacts_session=" + server_->contacts()->openSession(QString::number(userId)).toLatin1();
    return made;
  }

  const QJsonObject answered(DevServerRequest request) {
    return QJsonDocument::fromJson(server_->answer(std::move(request)).body).object();
  }
  const QJsonObject content(const QString& path, const QByteArray& body, const Actor& who) {
    DevServerRequest request{"POST", DevServer::longBasePath() + path, {}, {{AccountRoutes::kUserTokenField, who.token}}, body};
    return answered(request);
  }
  const QJsonObject community(const QString& route, const QJsonObject& body, const QByteArray& session) {
    DevServerRequest request{"POST", "/community" + route, {}, {}, QJsonDocument(body).toJson()};
    if (!session.isEmpty()) request.headers.append({"X-Community-Token", session});
    return answered(request);
  }
  const QJsonObject contacts(const QString& path, const QList<std::pair<QString, QString>>& fields, const Actor& who) {
    QUrlQuery form;
    for (const auto& [name, value] : fields) form.addQueryItem(name, value);
    DevServerRequest request{"POST", "/contacts/" + path, {}, {{"Cookie", who.cookie}},
                             form.toString(QUrl::FullyEncoded).toLatin1()};
    return answered(request);
  }
  // A community action answered 0, whose answer's `member` holds the id of what it kept.
  bool communityKept(const QString& route, const QJsonObject& body, Actor& who, const char* member) {
    const QJsonObject answer = community(route, body, who.session);
    const QJsonValue data = answer["data"][member];
    who.kept.append((data.isArray() ? data[0] : data)["id"].toString());
    return answer["err_code"].toInt(-1) == 0;
  }

  std::unique_ptr<DevServer> server_;
};

// One case a store: how a user keeps one more thing there (each a new one), and how it deletes or answers the
// latest, when it can.
struct Store {
  const char* name;
  std::function<bool(UserStoreBudgetTest&, Actor&)> keep;
  std::function<bool(UserStoreBudgetTest&, Actor&)> undo;
  UserStoreBudget::Limits limits = kLimits;
};

TEST_F(UserStoreBudgetTest, AUserFillingAStoreMeetsItsOwnBudgetAndLeavesAnothersRoom) {
  const QString longText(300, u'a');
  const auto deleteLatestPost = [](UserStoreBudgetTest& t, Actor& who) {
    return t.community("/feed/delete", {{"feed_id", who.kept.takeLast()}}, who.session)["err_code"] == 0;
  };
  const Store stores[] = {
      {"article comments",
       [&](UserStoreBudgetTest& t, Actor& who) {
         const QJsonObject body{{"pageId", 112}, {"senderId", who.userId}, {"toComId", -1}, {"date", "08:00  03-02"}, {"comment", longText}};
         return t.content("/page/addComment", QJsonDocument(body).toJson(), who)["commentOK"].toInt() == 1;
       },
       {}},
      {"article replies",
       [&](UserStoreBudgetTest& t, Actor& who) {
         const QJsonObject body{{"pageId", 112}, {"senderId", who.userId}, {"toComId", 1120}, {"date", "08:00"}, {"comment", longText}};
         return t.content("/page/addComment", QJsonDocument(body).toJson(), who)["commentOK"].toInt() == 1;
       },
       {}},
      {"article collections",
       [](UserStoreBudgetTest& t, Actor& who) {
         // Any page id is taken: each new one is kept.
         const qint64 page = 700000 + who.asked++;
         who.kept.append(QString::number(page));
         const QJsonObject body{{"userId", who.userId}, {"pageId", page}, {"actionType", 1}};
         return t.content("/user/doCollect", QJsonDocument(body).toJson(), who)["collectResult"].toInt() == 1;
       },
       [](UserStoreBudgetTest& t, Actor& who) {
         const QJsonObject body{{"userId", who.userId}, {"pageId", who.kept.takeLast().toLongLong()}, {"actionType", 0}};
         return t.content("/user/doCollect", QJsonDocument(body).toJson(), who)["collectResult"].toInt() == 1;
       },
       {UserStoreBudget::kRelationBytes * 2, UserStoreBudget::kRelationBytes * 8, 2}},
      {"community comments",
       [&](UserStoreBudgetTest& t, Actor& who) {
         return t.communityKept("/feed/comment", {{"feed_id", "f1"}, {"content", longText}}, who, "comment");
       },
       [](UserStoreBudgetTest& t, Actor& who) {
         return t.community("/comment/delete", {{"comment_id", who.kept.takeLast()}}, who.session)["err_code"] == 0;
       }},
      {"community posts with a picture",
       [](UserStoreBudgetTest& t, Actor& who) {
         const QJsonObject post{{"content", "图"}, {"images", QJsonArray{jpegBase64(32)}}};
         return t.communityKept("/feed/create", post, who, "feeds");
       },
       deleteLatestPost},
      {"community forwards",
       [&](UserStoreBudgetTest& t, Actor& who) {
         return t.communityKept("/feed/forward", {{"feed_id", "f1"}, {"content", longText}}, who, "feeds");
       },
       deleteLatestPost},
      {"community likes",
       [](UserStoreBudgetTest& t, Actor& who) {
         // Live sample posts that neither user likes yet.
         static const QStringList posts{"f2", "f3", "f4", "f5", "f6", "f9", "f10", "f11", "f12", "f13", "f18", "f19"};
         const QString post = posts.value(who.asked++);
         who.kept.append(post);
         return t.community("/feed/like", {{"feed_id", post}, {"like", true}}, who.session)["err_code"] == 0;
       },
       [](UserStoreBudgetTest& t, Actor& who) {
         return t.community("/feed/like", {{"feed_id", who.kept.takeLast()}, {"like", false}}, who.session)["err_code"] == 0;
       },
       {UserStoreBudget::kRelationBytes * 2, UserStoreBudget::kRelationBytes * 8, 2}},
      {"friend requests",
       [&](UserStoreBudgetTest& t, Actor& who) {
         const qint64 target = 1125 - who.asked++;
         who.kept.append(QString::number(target));
         const QJsonObject asked{{"fromUserId", QString::number(who.userId)}, {"toUserId", QString::number(target)},
                                 {"content", longText.left(ContactsStore::kMaxRequestMessage)}};
         const QByteArray form = "addFriendsStr=" + QUrl::toPercentEncoding(QJsonDocument(asked).toJson());
         return t.content("/thirdPart/user/addFriends", form, who)["addFriendsResult"].toInt() == 1;
       },
       [](UserStoreBudgetTest& t, Actor& who) {
         Actor receiver = t.actor(who.kept.takeLast().toLongLong());
         const QList<std::pair<QString, QString>> refusal{{"id", QString::number(who.userId)}, {"is_access", "0"}};
         return t.contacts("process_request_friend", refusal, receiver)["code"] == "200";
       }},
      {"contacts groups",
       [&](UserStoreBudgetTest& t, Actor& who) {
         const QString name = QStringLiteral("读书会%1").arg(++who.asked);
         const QString id = t.contacts("create_group", {{"name", name}}, who)["result"]["id"].toString();
         const QList<std::pair<QString, QString>> update{{"id", id}, {"name", name}, {"introduce", longText.left(200)}};
         return !id.isEmpty() && t.contacts("update_group", update, who)["code"] == "200";
       },
       {}},
  };
  for (const Store& store : stores) {
    SCOPED_TRACE(store.name);
    startServer(store.limits);
    Actor a = actor(1101);
    Actor b = actor(1102);
    int kept = 0;
    while (kept < 100 && store.keep(*this, a)) ++kept;
    EXPECT_GT(kept, 2);
    EXPECT_LT(kept, 100) << "refused past the budget";
    EXPECT_GT(budget().held(a.key()), store.limits.ownBytes) << "it took a seat";
    EXPECT_LE(budget().held(a.key()), store.limits.seatBytes);
    EXPECT_TRUE(store.keep(*this, b)) << "another user's room is its own";
    if (store.undo) {
      a.kept.removeLast();  // the refused one's
      // A deleted record stays (as deleted) at the cost of a record: two deleted give back room for one more.
      for (int undone = 0; undone < 2; ++undone) {
        const qint64 before = budget().held(a.key());
        EXPECT_TRUE(store.undo(*this, a));
        EXPECT_LT(budget().held(a.key()), before) << "what went is given back";
      }
      EXPECT_TRUE(store.keep(*this, a));
    }
  }
}

// One budget for every store: a user whose article comments filled it keeps nothing more anywhere, while another
// user keeps the same things.
TEST_F(UserStoreBudgetTest, AUsersBudgetIsOneForEveryStore) {
  Actor a = actor(1101);
  Actor b = actor(1102);
  auto commentOf = [&](const Actor& who, const QString& text) {
    const QJsonObject body{{"pageId", 112}, {"senderId", who.userId}, {"toComId", -1}, {"date", "08:00"}, {"comment", text}};
    return content("/page/addComment", QJsonDocument(body).toJson(), who)["commentOK"].toInt() == 1;
  };
  // Filled with long comments, then short ones, then likes: what is left is less than any one thing below.
  while (commentOf(a, QString(300, u'a'))) {
  }
  while (commentOf(a, "好")) {
  }
  for (const char* post : {"f3", "f4", "f5", "f6", "f9", "f10", "f11", "f12", "f13", "f18", "f19"}) {
    if (community("/feed/like", {{"feed_id", post}, {"like", true}}, a.session)["err_code"] != 0) break;
  }
  ASSERT_GT(budget().held(a.key()), kLimits.seatBytes - UserStoreBudget::kRelationBytes);
  const struct {
    const char* store;
    std::function<bool(Actor&)> keep;
  } stores[] = {
      {"a community post with a picture",
       [&](Actor& who) { return communityKept("/feed/create", {{"content", "图"}, {"images", QJsonArray{jpegBase64()}}}, who, "feeds"); }},
      {"a community comment",
       [&](Actor& who) { return communityKept("/feed/comment", {{"feed_id", "f2"}, {"content", "好"}}, who, "comment"); }},
      {"a friend request",
       [&](Actor& who) {
         const QList<std::pair<QString, QString>> fields{{"id", "1125"}, {"message", "你好"}};
         return contacts("request_friend", fields, who)["code"] == "200";
       }},
      {"a portrait",
       [&](Actor& who) {
         const QJsonObject body{{"userId", who.userId}, {"userName", "同学"}, {"userPhoto", jpegBase64(8)},
                                {"userSex", "男"},     {"school", ""},       {"schoolYear", "2012"}};
         return content("/user/updateInfo", QJsonDocument(body).toJson(), who)["updateResult"].toInt() == 1;
       }},
  };
  for (const auto& store : stores) {
    SCOPED_TRACE(store.store);
    EXPECT_FALSE(store.keep(a));
    EXPECT_TRUE(store.keep(b));
  }
  EXPECT_LE(budget().held(a.key()), kLimits.seatBytes);
}

// Past its own room a user needs a seat, and the seats are bounded: while another holds the last one, a user keeps
// to its own room, which nobody takes. Deleting what a user posted gives its pictures back, and its seat once it
// holds no more than its own room.
TEST_F(UserStoreBudgetTest, PastItsOwnRoomAUserNeedsASeatWhichDeletingGivesBack) {
  const QString photo = jpegBase64(96);
  const qint64 photoBytes = QByteArray::fromBase64(photo.toLatin1()).size();
  ASSERT_GT(photoBytes, 4 * kKibibyte);
  // A seat holds four posts of the photo, whose deleted records then fit in the poster's own room.
  startServer({4 * kKibibyte, 4 * photoBytes + 2 * kKibibyte, 1});
  Actor platform{0, {}, community("/user/login", {{"platform_type", 1}, {"usid", "qq-flood"}, {"name", "路人甲"},
                                                  {"platform_token", "t"}}, {})["data"]["session_token"].toString().toLatin1()};
  Actor student = actor(1101);
  const QJsonObject photoPost{{"content", "图"}, {"images", QJsonArray{photo}}};
  int posted = 0;
  while (communityKept("/feed/create", photoPost, platform, "feeds")) ++posted;
  platform.kept.removeLast();
  ASSERT_GT(posted, 2);
  EXPECT_EQ(budget().seatsTaken(), 1);

  EXPECT_EQ(community("/feed/create", photoPost, student.session)["err_code"], 50004) << "no seat for its picture";
  EXPECT_TRUE(communityKept("/feed/comment", {{"feed_id", "f1"}, {"content", "好"}}, student, "comment"))
      << "its own room is its own";

  for (const QString& post : platform.kept)
    ASSERT_EQ(community("/feed/delete", {{"feed_id", post}}, platform.session)["err_code"], 0);
  EXPECT_EQ(budget().seatsTaken(), 0);
  EXPECT_EQ(community("/feed/create", photoPost, student.session)["err_code"], 0);
}

}  // namespace
