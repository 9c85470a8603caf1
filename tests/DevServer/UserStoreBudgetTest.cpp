// What each user keeps, in every store of the content server, against one budget of its own, through the routes
// clients call: a user filling a store meets its budget while another user's room is untouched, what is deleted or
// answered is given back, and past its own room a user needs one of a bounded number of seats.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CommunityPeopleSample.h"
#include "CommunityStore.h"
#include "ContactsStore.h"
#include "DevServer.h"
#include "MessagingHub.h"
#include "MessagingHubRawClient.h"
#include "TestEnvironment.h"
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
#include <malloc.h>
#include <memory>
#include <type_traits>
#include <variant>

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

// A user's connection to the messaging hub, as its program opens one (`role` {"role": "push", "deviceToken"} for a
// push channel): each request waits for its answer.
class HubConnection {
public:
  HubConnection(const DevServer& server, qint64 userId, const QJsonObject& role = {}) : client_(server.messagingUrl()) {
    TestEnvironment::waitInRealTime([this] { return client_.socket.state() == QAbstractSocket::ConnectedState; }, 10.0);
    QJsonObject auth = role;
    auth.insert("token", server.accounts()->issueToken(userId));
    authenticated_ = ask("auth", auth) == 0;
  }
  bool authenticated() const { return authenticated_; }
  // The answer; an empty object when none came.
  QJsonObject answer(const QString& op, QJsonObject arguments = {}) {
    const int id = nextId_++;
    arguments.insert("op", op);
    arguments.insert("id", id);
    client_.send(arguments);
    const auto answered = [this, id] {
      for (const QJsonObject& frame : std::as_const(client_.frames))
        if (frame.value("re").toInt() == id) return frame;
      return QJsonObject();
    };
    TestEnvironment::waitInRealTime([&] { return !answered().isEmpty(); }, 10.0);
    return answered();
  }
  // The answer's code; -1 when none came.
  int ask(const QString& op, const QJsonObject& arguments = {}) {
    return answer(op, arguments).value("code").toInt(-1);
  }
  // Acknowledges every push the channel was sent; how many there were.
  int acknowledgePushes() {
    int acknowledged = 0;
    for (const QJsonObject& frame : QList<QJsonObject>(client_.frames))
      if (frame.value("ev") == "push" && ask("push.ack", {{"pushId", frame.value("pushId")}}) == 0) ++acknowledged;
    return acknowledged;
  }
  bool sawPush() {
    return TestEnvironment::waitInRealTime(
        [this] {
          return std::any_of(client_.frames.cbegin(), client_.frames.cend(),
                             [](const QJsonObject& f) { return f.value("ev") == "push"; });
        },
        10.0);
  }

private:
  RawClient client_;
  int nextId_ = 1;
  bool authenticated_ = false;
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

// A deleted post keeps its record alone: whatever anybody made for it (likes, a favourite, a report, comments,
// a deleted one among them, and their likes and reports, the pushes they queued for the author and for whoever a
// comment replied to) goes, given back to who paid, and nothing of it is left to undo.
TEST_F(UserStoreBudgetTest, ADeletedPostGivesBackWhatEverybodyMadeForIt) {
  startServer(UserStoreBudget::kDefaultLimits);
  Actor fan = actor(1101);
  Actor author = actor(1102);
  MessagingHub& hub = *server_->messagingHub();
  const auto act = [&](const QString& route, const QJsonObject& body, Actor& who) {
    return community(route, body, who.session)["err_code"].toInt(-1);
  };
  const qint64 fanBefore = budget().held(fan.key());
  const qint64 authorBefore = budget().held(author.key());
  ASSERT_TRUE(communityKept("/feed/create", {{"content", "周末去爬山"}}, author, "feeds"));
  const QString post = author.kept.takeLast();
  ASSERT_TRUE(communityKept("/feed/comment", {{"feed_id", post}, {"content", "带上我"}}, fan, "comment"));
  const QString fansComment = fan.kept.takeLast();
  ASSERT_TRUE(communityKept("/feed/comment", {{"feed_id", post}, {"content", "算了"}}, fan, "comment"));
  ASSERT_EQ(act("/comment/delete", {{"comment_id", fan.kept.takeLast()}}, fan), 0);
  const QJsonObject reply{{"feed_id", post}, {"content", "好啊"}, {"reply_comment_id", fansComment}};
  ASSERT_TRUE(communityKept("/feed/comment", reply, author, "comment"));
  const QString authorsComment = author.kept.takeLast();
  const int acted[] = {
      act("/feed/like", {{"feed_id", post}, {"like", true}}, fan),
      act("/feed/favourite", {{"feed_id", post}, {"favourite", true}}, fan),
      act("/feed/spam", {{"feed_id", post}}, fan),
      act("/comment/like", {{"comment_id", authorsComment}, {"like", true}}, fan),
      act("/comment/spam", {{"comment_id", authorsComment}}, fan),
      act("/comment/like", {{"comment_id", fansComment}, {"like", true}}, author),
  };
  ASSERT_EQ(QList<int>(std::begin(acted), std::end(acted)), QList<int>(std::size(acted), 0));
  ASSERT_EQ(hub.heldPushCountForAlias("u1102"), 3) << "two comments and a like";
  ASSERT_EQ(hub.heldPushCountForAlias("u1101"), 1) << "the reply";
  ASSERT_GT(budget().held(fan.key()), fanBefore);

  ASSERT_EQ(act("/feed/delete", {{"feed_id", post}}, author), 0);
  EXPECT_EQ(budget().held(fan.key()), fanBefore);
  EXPECT_EQ(budget().held(author.key()), authorBefore + UserStoreBudget::kRecordBytes) << "the record stays";
  EXPECT_EQ(hub.heldPushCountForAlias("u1102"), 0);
  EXPECT_EQ(hub.heldPushCountForAlias("u1101"), 0);
  EXPECT_EQ(act("/feed/like", {{"feed_id", post}, {"like", false}}, fan), 20001);
  EXPECT_EQ(act("/feed/favourite", {{"feed_id", post}, {"favourite", false}}, fan), 20001);
  EXPECT_EQ(act("/comment/like", {{"comment_id", authorsComment}, {"like", false}}, fan), 20014);
  EXPECT_EQ(budget().held(fan.key()), fanBefore);
}

// A charge is the one ticket of its entry: it moves but is never copied (a copy does not compile), so it is given
// back once, whole. One dropped while it still names its entry, or overwritten by another, would keep that room
// taken for good: that breaks the budget's contract where it happens.
static_assert(!std::is_copy_constructible_v<UserStoreBudget::Charge> &&
              !std::is_copy_assignable_v<UserStoreBudget::Charge>);
TEST(UserStoreBudgetDeathTest, AChargeDroppedWithoutBeingGivenBackBreaksTheBudgetsContractWhereItHappens) {
  UserStoreBudget budget;
  EXPECT_DEATH({ UserStoreBudget::Charge dropped = *budget.charge("1101", UserStoreBudget::kRelationBytes); },
               "check failed");
  EXPECT_DEATH(
      {
        UserStoreBudget::Charge held = *budget.charge("1101", UserStoreBudget::kRelationBytes);
        held = *budget.charge("1101", UserStoreBudget::kRelationBytes);
      },
      "check failed");

  UserStoreBudget::Charge portrait = *budget.charge("1101", 100);
  UserStoreBudget::Charge moved = std::move(portrait);
  EXPECT_TRUE(portrait.isFree()) << "the ticket moved away";
  ASSERT_TRUE(budget.replace(moved, "1101", 300));
  EXPECT_EQ(budget.held("1101"), 300);
  budget.giveBack(moved);
  EXPECT_TRUE(moved.isFree());
  EXPECT_EQ(budget.held("1101"), 0);
}

// One thing kept and undone in a store, by whoever pays for it: what `keep` was charged (`undo` alone undoes a
// thing the server kept of its own, which was charged nothing). `setup` comes before the budget is read.
struct Undone {
  const char* name;
  Actor* payer;
  std::function<bool()> keep;
  std::function<bool()> undo;
  std::function<bool()> setup = {};
  qint64 stays = 0;  // what is still kept once undone (a deleted post keeps its record)
};

// Each store gives back to whoever paid exactly what it took, and what the server kept of its own (the samples)
// gives back nothing: for a new user and for the sample user, keeping and undoing one thing in each store leaves
// the user's budget where it was. Everybody the hub tells of a change is online, so that no notice is held.
TEST_F(UserStoreBudgetTest, KeepingAndUndoingInEveryStoreLeavesTheBudgetWhereItWas) {
  startServer(UserStoreBudget::kDefaultLimits);
  ASSERT_TRUE(server_->start());
  Actor student = actor(*server_->accounts()->add("13700000001", "vorla123"));
  Actor demo = actor(AccountRoutes::kSampleUserId);
  Actor asker = actor(1124);
  Actor author = actor(1101);
  Actor receiver = actor(1125);
  // Logged in before their connections: a login ends what its user's earlier tokens opened.
  std::map<qint64, std::unique_ptr<HubConnection>> online;
  for (const qint64 user : {student.userId, demo.userId, qint64(1101), qint64(1102), qint64(1103), qint64(1104),
                            qint64(1124), qint64(1125)}) {
    online[user] = std::make_unique<HubConnection>(*server_, user);
    ASSERT_TRUE(online[user]->authenticated());
  }
  HubConnection authorsPushes(*server_, 1101, {{"role", "push"}, {"deviceToken", "author-device"}});
  ASSERT_EQ(authorsPushes.ask("alias.add", {{"alias", "u1101"}}), 0);
  HubConnection& hub = *online[student.userId];

  const auto ok = [](const QJsonObject& answer) { return answer["err_code"] == 0; };
  const auto act = [&](const QString& route, const QJsonObject& body, Actor& who) {
    return ok(community(route, body, who.session));
  };
  const auto contentOk = [&](const QString& path, const QJsonObject& body, Actor& who, const char* field) {
    return content(path, QJsonDocument(body).toJson(), who)[field].toInt() == 1;
  };
  const QString smallPicture = jpegBase64(8);
  const QString largePicture = jpegBase64(64);
  const auto portraitOf = [&](Actor& who, const QString& picture) {
    return act("/user/update", {{"portrait", picture}}, who);
  };
  const auto accountPortraitOf = [&](Actor& who, const QString& picture) {
    const QJsonObject body{{"userId", who.userId}, {"userName", "同学"}, {"userPhoto", picture},
                           {"userSex", "男"},      {"school", ""},       {"schoolYear", "2012"}};
    return contentOk("/user/updateInfo", body, who, "updateResult");
  };
  const auto contactsOk = [&](const QString& path, const QList<std::pair<QString, QString>>& fields, Actor& who) {
    return contacts(path, fields, who)["code"] == "200";
  };
  // Each holds something to start from, so that a row giving back more than it took shows.
  for (Actor* who : {&student, &demo})
    ASSERT_TRUE(contentOk(
        "/page/addComment",
        {{"pageId", 112}, {"senderId", who->userId}, {"toComId", -1}, {"date", "08:00"}, {"comment", "先占个位置"}},
        *who, "commentOK"));
  ASSERT_TRUE(communityKept("/feed/create", {{"content", "我的帖子"}}, student, "feeds"));
  const QString ownPost = student.kept.takeLast();
  ASSERT_TRUE(communityKept("/feed/comment", {{"feed_id", ownPost}, {"content", "沙发"}}, student, "comment"));
  const QString ownComment = student.kept.takeLast();
  ASSERT_TRUE(communityKept("/feed/create", {{"content", "阿杰的帖子"}}, author, "feeds"));
  const QString authorsPost = author.kept.takeLast();

  // What the sample user likes in the sample community.
  CommunityStore& store = *server_->community();
  const QString me = "u" + QString::number(demo.userId);
  QString likedPost;
  QString likedComment;
  for (int post = 1; post <= 40; ++post) {
    const QString id = QStringLiteral("f%1").arg(post);
    const CommunityStore::Result shown = store.feed(me, id, {});
    const CommunityStore::Result comments = store.feedComments(me, id, 0, {}, 100, {});
    if (!std::holds_alternative<QJsonValue>(shown) || !std::holds_alternative<QJsonValue>(comments)) continue;
    const QJsonObject feed = std::get<QJsonValue>(shown)["items"][0].toObject();
    if (feed["status"].toInt() == 0 && feed["liked"].toBool() && likedPost.isEmpty()) likedPost = id;
    for (const QJsonValue comment : std::get<QJsonValue>(comments)["items"].toArray())
      if (comment["liked"].toBool() && likedComment.isEmpty()) likedComment = comment["id"].toString();
  }
  ASSERT_FALSE(likedPost.isEmpty());
  ASSERT_FALSE(likedComment.isEmpty());

  QString kept;  // the id of what a row kept
  QString discussion;
  const QString longName(MessagingHub::kMaxNameLength, u'名');
  const Undone rows[] = {
      {"a post with its pictures",
       &student,
       [&] {
         const bool made =
             communityKept("/feed/create", {{"content", "两张图"}, {"images", QJsonArray{jpegBase64(), jpegBase64()}}},
                           student, "feeds");
         kept = student.kept.takeLast();
         return made;
       },
       [&] {
         return act("/feed/delete", {{"feed_id", kept}}, student);
       },
       {},
       UserStoreBudget::kRecordBytes},
      {"a forward",
       &student,
       [&] {
         const bool made =
             communityKept("/feed/forward", {{"feed_id", "f1"}, {"content", "转发一下"}}, student, "feeds");
         kept = student.kept.takeLast();
         return made;
       },
       [&] {
         return act("/feed/delete", {{"feed_id", kept}}, student);
       },
       {},
       UserStoreBudget::kRecordBytes},
      {"a comment",
       &student,
       [&] {
         const bool made =
             communityKept("/feed/comment", {{"feed_id", ownPost}, {"content", "再顶一下"}}, student, "comment");
         kept = student.kept.takeLast();
         return made;
       },
       [&] {
         return act("/comment/delete", {{"comment_id", kept}}, student);
       },
       {},
       UserStoreBudget::kRecordBytes},
      {"a like", &student,
       [&] {
         return act("/feed/like", {{"feed_id", ownPost}, {"like", true}}, student);
       },
       [&] {
         return act("/feed/like", {{"feed_id", ownPost}, {"like", false}}, student);
       }},
      {"a like of a comment", &student,
       [&] {
         return act("/comment/like", {{"comment_id", ownComment}, {"like", true}}, student);
       },
       [&] {
         return act("/comment/like", {{"comment_id", ownComment}, {"like", false}}, student);
       }},
      {"a favourite", &student,
       [&] {
         return act("/feed/favourite", {{"feed_id", ownPost}, {"favourite", true}}, student);
       },
       [&] {
         return act("/feed/favourite", {{"feed_id", ownPost}, {"favourite", false}}, student);
       }},
      {"a follow", &student,
       [&] {
         return act("/user/follow", {{"uid", "u1102"}, {"follow", true}}, student);
       },
       [&] {
         return act("/user/follow", {{"uid", "u1102"}, {"follow", false}}, student);
       }},
      {"a like pushed to the post's author until acknowledged", &student,
       [&] {
         return act("/feed/like", {{"feed_id", authorsPost}, {"like", true}}, student) && authorsPushes.sawPush();
       },
       [&] {
         return authorsPushes.acknowledgePushes() == 1 &&
                act("/feed/like", {{"feed_id", authorsPost}, {"like", false}}, student);
       }},
      {"the community portrait, replaced and put back", &student, [&] { return portraitOf(student, largePicture); },
       [&] { return portraitOf(student, smallPicture); }, [&] { return portraitOf(student, smallPicture); }},
      {"the account's portrait, replaced and put back", &student,
       [&] { return accountPortraitOf(student, largePicture); },
       [&] { return accountPortraitOf(student, smallPicture); },
       [&] { return accountPortraitOf(student, smallPicture); }},
      {"a sample follow",
       &demo,
       {},
       [&] {
         return act("/user/follow", {{"uid", CommunityPeopleSample::classmateUid(1)}, {"follow", false}}, demo);
       }},
      {"a sample like",
       &demo,
       {},
       [&] {
         return act("/feed/like", {{"feed_id", likedPost}, {"like", false}}, demo);
       }},
      {"a sample like of a comment",
       &demo,
       {},
       [&] {
         return act("/comment/like", {{"comment_id", likedComment}, {"like", false}}, demo);
       }},
      {"a collected article", &student,
       [&] {
         return contentOk("/user/doCollect", {{"userId", student.userId}, {"pageId", 700001}, {"actionType", 1}},
                          student, "collectResult");
       },
       [&] {
         return contentOk("/user/doCollect", {{"userId", student.userId}, {"pageId", 700001}, {"actionType", 0}},
                          student, "collectResult");
       }},
      {"a sample collection",
       &demo,
       {},
       [&] {
         return contentOk("/user/doCollect", {{"userId", demo.userId}, {"pageId", 112}, {"actionType", 0}}, demo,
                          "collectResult");
       }},
      {"a praise", &student,
       [&] {
         return contentOk("/page/comPraise", {{"senderId", student.userId}, {"commentId", 1120}, {"commentType", 1}},
                          student, "commentOK");
       },
       [&] {
         return contentOk("/page/comPraise", {{"senderId", student.userId}, {"commentId", 1120}, {"commentType", -1}},
                          student, "commentOK");
       }},
      {"a friend request, refused", &student,
       [&] {
         return contactsOk("request_friend", {{"id", "1125"}, {"message", QString(200, u'好')}}, student);
       },
       [&] {
         return contactsOk("process_request_friend", {{"id", QString::number(student.userId)}, {"is_access", "0"}},
                           receiver);
       }},
      {"a friendship, ended", &student,
       [&] {
         return contactsOk("process_request_friend", {{"id", "1124"}, {"is_access", "1"}}, student);
       },
       [&] {
         return contactsOk("delete_friend", {{"id", "1124"}}, student);
       },
       [&] {
         return contactsOk("request_friend", {{"id", QString::number(student.userId)}, {"message", "你好"}}, asker);
       }},
      {"a contacts group, changed and put back", &student,
       [&] {
         return contactsOk("update_group", {{"id", kept}, {"name", "读书会"}, {"introduce", QString(200, u'书')}},
                           student);
       },
       [&] {
         return contactsOk("update_group", {{"id", kept}, {"name", "读书会"}, {"introduce", ""}}, student);
       },
       [&] {
         kept = contacts("create_group", {{"name", "读书会"}}, student)["result"]["id"].toString();
         return !kept.isEmpty();
       }},
      {"a sample friendship",
       &demo,
       {},
       [&] {
         return contactsOk("delete_friend", {{"id", "1102"}}, demo);
       }},
      {"members added to a discussion, then removed", &student,
       [&] {
         return hub.ask("discussion.add", {{"discussionId", discussion}, {"memberIds", QJsonArray{"1103", "1104"}}}) ==
                0;
       },
       [&] {
         return hub.ask("discussion.remove", {{"discussionId", discussion}, {"userId", "1103"}}) == 0 &&
                hub.ask("discussion.remove", {{"discussionId", discussion}, {"userId", "1104"}}) == 0;
       },
       [&] {
         const QJsonObject created =
             hub.answer("discussion.create", {{"name", "期末复习"}, {"memberIds", QJsonArray{"1102"}}});
         discussion = created["data"]["id"].toString();
         return !discussion.isEmpty();
       }},
      {"a discussion renamed, then named back", &student,
       [&] {
         return hub.ask("discussion.rename", {{"discussionId", discussion}, {"name", longName}}) == 0;
       },
       [&] {
         return hub.ask("discussion.rename", {{"discussionId", discussion}, {"name", "期末复习"}}) == 0;
       }},
      {"a member added, who quits", &student,
       [&] {
         return hub.ask("discussion.add", {{"discussionId", discussion}, {"memberIds", QJsonArray{"1103"}}}) == 0;
       },
       [&] {
         return online[1103]->ask("discussion.quit", {{"discussionId", discussion}}) == 0;
       }},
      {"a discussion everybody quits", &student,
       [&] {
         const QJsonObject created =
             hub.answer("discussion.create", {{"name", "散伙饭"}, {"memberIds", QJsonArray{"1102"}}});
         kept = created["data"]["id"].toString();
         return !kept.isEmpty();
       },
       [&] {
         return online[1102]->ask("discussion.quit", {{"discussionId", kept}}) == 0 &&
                hub.ask("discussion.quit", {{"discussionId", kept}}) == 0 &&
                !server_->messagingHub()->discussion(kept);
       }},
      {"sample discussion members, removed and quitting",
       &demo,
       {},
       [&] {
         return online[demo.userId]->ask("discussion.remove", {{"discussionId", "d1"}, {"userId", "1102"}}) == 0 &&
                online[1103]->ask("discussion.quit", {{"discussionId", "d1"}}) == 0;
       }},
      {"a blacklisted user", &student,
       [&] {
         return hub.ask("blacklist.add", {{"userId", "1105"}}) == 0;
       },
       [&] {
         return hub.ask("blacklist.remove", {{"userId", "1105"}}) == 0;
       }},
      {"a conversation kept quiet", &student,
       [&] {
         return hub.ask("notify.set", {{"type", 1}, {"targetId", "1105"}, {"blocked", true}}) == 0;
       },
       [&] {
         return hub.ask("notify.set", {{"type", 1}, {"targetId", "1105"}, {"blocked", false}}) == 0;
       }},
      {"a message held for a user who is away", &student,
       [&] {
         return hub.ask("send", {{"type", 1},
                                 {"targetId", "1110"},
                                 {"objectName", "VL:Text"},
                                 {"content", QJsonObject{{"text", "在吗"}}}}) == 0;
       },
       [&] { return HubConnection(*server_, 1110).ask("sync") == 0; },
       [&] {
         // The private conversation the first message records stays: it is taken first.
         const QJsonObject first{
             {"type", 1}, {"targetId", "1110"}, {"objectName", "VL:Text"}, {"content", QJsonObject{{"text", "你好"}}}};
         const bool taken = hub.ask("send", first) == 0 && HubConnection(*server_, 1110).ask("sync") == 0;
         return taken &&
                TestEnvironment::waitInRealTime([&] { return !server_->messagingHub()->isOnline("1110"); }, 10.0);
       }},
  };
  for (const Undone& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.setup) ASSERT_TRUE(row.setup());
    const qint64 start = budget().held(row.payer->key());
    if (row.keep) {
      ASSERT_TRUE(row.keep());
      EXPECT_GT(budget().held(row.payer->key()), start) << "what is kept is charged";
    }
    ASSERT_TRUE(row.undo());
    EXPECT_EQ(budget().held(row.payer->key()), start + row.stays);
  }
}

// Every arena's chunks in use, and the large blocks mapped on their own.
qint64 heapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return qint64(info.uordblks + info.hblkhd);
}

// A friend request is charged what it holds: the request, both users' contacts and the notice held for the
// receiver, here each between two users new to each other, with the longest note.
TEST_F(UserStoreBudgetTest, AFriendRequestIsChargedWhatItHolds) {
  constexpr int kRequests = 200;
  startServer({qint64(1) << 40, qint64(1) << 40, 1});
  ASSERT_TRUE(server_->start());
  int registered = 0;
  const auto newUser = [&] {
    return *server_->accounts()->add(QStringLiteral("1370000%1").arg(registered++, 4, 10, QLatin1Char('0')),
                                     "vorla123");
  };
  QList<Actor> requesters;
  QStringList receivers;
  for (int i = 0; i <= kRequests; ++i) {
    requesters.append(actor(newUser()));
    receivers.append(QString::number(newUser()));
  }
  const QString note(ContactsStore::kMaxRequestMessage, u'好');
  const auto request = [&](int i) {
    return contacts("request_friend", {{"id", receivers.at(i)}, {"message", note}}, requesters.at(i))["code"] == "200";
  };
  // Neither what a route's first request leaves behind nor the request log's own list counts.
  ASSERT_TRUE(request(kRequests));
  for (int i = 0; i < kRequests; ++i) contacts("friends", {}, requesters.at(i));
  server_->clearRequests();

  const qint64 before = heapInUse();
  for (int i = 0; i < kRequests; ++i) ASSERT_TRUE(request(i));
  server_->clearRequests();
  const qint64 held = heapInUse() - before;
  qint64 charged = 0;
  for (int i = 0; i < kRequests; ++i) charged += budget().held(requesters.at(i).key());
  EXPECT_LE(held, charged) << held / kRequests << " bytes held a request, " << charged / kRequests << " charged";
  EXPECT_GT(held, charged / 2) << "charged about what it holds";
}

}  // namespace
