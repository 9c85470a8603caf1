// The chat cache: one file per messaging user, bound values, the table rules, and what survives a restart.
#include "ChatFixture.h"

#include "Chat/ZelGroupInfo.h"
#include "Foundation/FileManager.h"
#include "Foundation/KeyedArchiver.h"
#include "Foundation/KeyedUnarchiver.h"
#include "Foundation/Sandbox.h"
#include "Kits/MessagingErrorCode.h"
#include "TestResets.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWebSocket>
#include <QWebSocketServer>
#include <vector>

namespace {

// A hub that answers every login as the user id it was given, whatever that id holds.
class ImpostorHub {
public:
  // Listens without naming a port, so the system picks a free one and url() has to ask the server
  // for it.
  explicit ImpostorHub(QString userId) : userId_(std::move(userId)) {
    server_.listen(QHostAddress::LocalHost);
    QObject::connect(&server_, &QWebSocketServer::newConnection, [this] {
      // Takes connections until none is pending, as one pass may find several waiting.
      while (QWebSocket* socket = server_.nextPendingConnection()) {
        sockets_.emplace_back(socket);
        QObject::connect(socket, &QWebSocket::textMessageReceived,
                         [this, socket](const QString& text) { answerLogins(*socket, text); });
      }
    });
  }
  QString url() const { return QStringLiteral("ws://127.0.0.1:%1").arg(server_.serverPort()); }

private:
  // Accepts a single frame or an array of them and skips whatever is not a login. The answer
  // repeats the frame's id under "re", so the caller can match it to its request, and code 0 comes
  // with the fixed user id.
  void answerLogins(QWebSocket& socket, const QString& text) {
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonArray frames = document.isArray() ? document.array() : QJsonArray{document.object()};
    for (const QJsonValue& frame : frames) {
      if (frame[u"op"].toString() != u"auth") continue;
      const QJsonObject answer{{"re", frame[u"id"]}, {"code", 0}, {"data", QJsonObject{{"userId", userId_}}}};
      socket.sendTextMessage(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    }
  }

  QString userId_;
  QWebSocketServer server_{QStringLiteral("impostor"), QWebSocketServer::NonSecureMode};
  // Must stay declared after the server. Qt makes each socket a child of the server, so the
  // sockets have to be destroyed first; in the other order the server would delete them and these
  // pointers would delete them again.
  std::vector<std::unique_ptr<QWebSocket>> sockets_;
};

class ChatCacheTest : public ChatFixture {
protected:
  // Rebuilds the path of a user's store from the user id, so a test can look for the file without
  // asking the cache.
  static QString fileOf(qint64 userId) {
    return Sandbox::documentsDirectory() + QStringLiteral("/ImkitIMDemoDB") + QString::number(userId);
  }
  // Name and portrait are derived from the id, so groups differ in every text but the number,
  // which is "3" throughout.
  static ZelGroupInfo group(const QString& id, bool joined = false) {
    ZelGroupInfo info;
    info.groupId = id;
    info.groupName = QStringLiteral("群") + id;
    info.portraitUri = QStringLiteral("http://p/") + id;
    info.number = QStringLiteral("3");
    info.isJoin = joined;
    return info;
  }
  static QStringList ids(const QList<MessagingUserInfo>& users) {
    QStringList list;
    for (const auto& user : users) list.append(user.userId);
    return list;
  }
};

}  // namespace

// The kit is never connected here, so there is no user to name a store after. Writes must be
// dropped quietly, reads come back empty, and the folder is searched to make sure that no file was
// made on the way.
TEST_F(ChatCacheTest, WithoutAMessagingUserNothingIsStoredAndNoFileMade) {
  cache().insertUserToDB({"5", "小五", ""});
  cache().insertFriendToDB({"5", "小五", ""});
  EXPECT_FALSE(cache().getUserByUserId("5"));
  EXPECT_TRUE(cache().getAllFriends().isEmpty());
  EXPECT_TRUE(cache().getAllGroup().isEmpty());
  EXPECT_FALSE(DBHelper::getDatabaseQueue());
  EXPECT_TRUE(QDir(Sandbox::documentsDirectory()).entryList({"ImkitIMDemoDB*"}).isEmpty());
}

TEST_F(ChatCacheTest, AReplaceKeepsOneRowWithTheSecondValues) {
  connectKit();
  cache().insertUserToDB({"7", "旧名", "http://old"});
  // Same id as the row before, so it must replace that row whole, name and portrait alike, instead
  // of adding a second one.
  cache().insertUserToDB({"7", "新名", "http://new"});
  cache().insertBlackListToDB({"8", "甲", ""});
  cache().insertBlackListToDB({"8", "乙", ""});
  ASSERT_EQ(cache().getAllUserInfo().size(), 1);
  EXPECT_EQ(cache().getUserByUserId("7")->name, "新名");
  EXPECT_EQ(cache().getUserByUserId("7")->portraitUri, "http://new");
  ASSERT_EQ(cache().getBlackList().size(), 1);
  EXPECT_EQ(cache().getBlackList().first().name, "乙");
  EXPECT_FALSE(cache().getUserByUserId("99"));
}

TEST_F(ChatCacheTest, GroupsAreOrderedByTheTextOfTheirIdsAndKeepTheirJoinFlag) {
  connectKit();
  cache().insertGroupToDB(group("9"));
  cache().insertGroupToDB(group("10", true));
  // A group with an empty id is not kept, so three inserts leave two groups.
  cache().insertGroupToDB(group(""));
  const auto groups = cache().getAllGroup();
  ASSERT_EQ(groups.size(), 2);
  // Ids are compared as text: "10" comes before "9" because '1' sorts before '9', where a numeric
  // order would put 9 first.
  EXPECT_EQ(groups[0].groupId, "10");
  EXPECT_TRUE(groups[0].isJoin);
  EXPECT_EQ(groups[1].groupId, "9");
  EXPECT_FALSE(groups[1].isJoin);
  EXPECT_EQ(cache().getGroupByGroupId("10")->number, "3");
  EXPECT_FALSE(cache().getGroupByGroupId("11"));
}

TEST_F(ChatCacheTest, DeletesBindTheIdSoAnInjectionShapedIdDeletesNothing) {
  connectKit();
  for (const QString id : {"1", "2"}) {
    cache().insertBlackListToDB({id, "x", ""});
    cache().insertFriendToDB({id, "x", ""});
  }
  // Not touched by the deletes; it is there to show at the end that clearing friends spares the
  // user table.
  cache().insertUserToDB({"1", "x", ""});
  // Pasted into the statement, the first text would match every row, the second would add a
  // statement of its own and the quoted '1' would match row 1. Bound as a value, each is just an
  // id that no row has, like the plain "3".
  for (const QString hostile : {"1 OR 1=1", "0; DELETE FROM FRIENDTABLE", "'1'", "3"}) {
    SCOPED_TRACE(hostile.toStdString());
    cache().removeBlackList(hostile);
    cache().deleteFriendFromDB(hostile);
    EXPECT_EQ(ids(cache().getBlackList()), QStringList({"1", "2"}));
    EXPECT_EQ(ids(cache().getAllFriends()), QStringList({"1", "2"}));
  }
  // Real ids still work, and only in the table that was asked: 1 leaves the black list but stays a
  // friend, and 2 the other way round.
  cache().removeBlackList("1");
  cache().deleteFriendFromDB("2");
  EXPECT_EQ(ids(cache().getBlackList()), QStringList({"2"}));
  EXPECT_EQ(ids(cache().getAllFriends()), QStringList({"1"}));
  cache().clearFriendsData();
  EXPECT_TRUE(cache().getAllFriends().isEmpty());
  EXPECT_EQ(cache().getAllUserInfo().size(), 1) << "clearing friends leaves the users";
}

TEST_F(ChatCacheTest, EachMessagingUserHasAFileOfItsOwnWithItsTables) {
  connectKit(kDemoUser);
  cache().insertFriendToDB({"5", "小五", ""});
  connectKit(kSecondUser);
  EXPECT_TRUE(cache().getAllFriends().isEmpty()) << "the second user never reads the first user's file";
  cache().insertFriendToDB({"6", "小六", ""});
  EXPECT_TRUE(QFileInfo::exists(fileOf(kDemoUser)));
  EXPECT_TRUE(QFileInfo::exists(fileOf(kSecondUser)));
  // Going back to the first user must find friend 5 again and not 6, so switching neither empties
  // a store nor mixes the two.
  connectKit(kDemoUser);
  EXPECT_EQ(ids(cache().getAllFriends()), QStringList({"5"}));
}

TEST_F(ChatCacheTest, ASecondLaunchKeepsTheRowsAndCreatesNothing) {
  connectKit();
  cache().insertFriendToDB({"5", "小五", ""});
  cache().insertGroupToDB(group("4", true));
  // Drops the helper's state between the writes and the reads, so the rows read afterwards have to
  // come from the file.
  DBHelper::reset(TestResets::key());
  EXPECT_EQ(ids(cache().getAllFriends()), QStringList({"5"}));
  EXPECT_TRUE(cache().getGroupByGroupId("4")->isJoin);
}

TEST_F(ChatCacheTest, AnArchivedGroupKeepsTheKitFieldsAndItsNumberOnly) {
  // Every field gets a value, and the join flag is set, so the empty fields and the false flag at
  // the end show what the archive leaves out.
  ZelGroupInfo info = group("12", true);
  info.maxNumber = "500";
  info.introduce = "简介";
  info.creatorId = "1";
  info.creatorTime = "2026-01-01";
  const auto decoded = KeyedUnarchiver::unarchiveObjectWithData(
      KeyedArchiver::archivedDataWithRootObject(std::make_shared<ZelGroupInfo>(info)));
  const auto back = std::dynamic_pointer_cast<ZelGroupInfo>(decoded);
  // The cast gives null if decoding failed or produced another type, and the checks below would
  // then read through a null pointer.
  ASSERT_TRUE(back);
  EXPECT_EQ(back->groupId, "12");
  EXPECT_EQ(back->groupName, info.groupName);
  EXPECT_EQ(back->portraitUri, info.portraitUri);
  EXPECT_EQ(back->number, "3");
  EXPECT_TRUE(back->maxNumber.isEmpty() && back->introduce.isEmpty() && back->creatorId.isEmpty() &&
              back->creatorTime.isEmpty());
  EXPECT_FALSE(back->isJoin);
}

// A hub's user id made of parent steps is no user id: the login fails, and no store names a file after it.
TEST_F(ChatCacheTest, AHubUserIdOfParentStepsIsRefusedAndNamesNoFile) {
  // Appended to a file name such as ImkitIMDemoDB, this turns the name into a folder, leaves it
  // again with the first "..", climbs three more levels and ends in a file called outside.
  const QString userId = QStringLiteral("/../../../../outside");
  // Deep enough that the steps would stay inside the case's own folder.
  const QString caseFolder = Sandbox::root();
  Sandbox::setRoot(caseFolder + QStringLiteral("/a/b/sandbox"));
  ImpostorHub hub(userId);
  // Set before connecting, so that the login goes to this hub.
  Settings::setValue(QStringLiteral("messagingHubURL"), hub.url());
  // Zero means that no error has been reported. An accepted login would leave it at zero, and the
  // wait below would fail.
  int error = 0;
  MessagingKit::sharedKit().connectWithToken(
      QStringLiteral("t"), {}, [&](int code) { error = code; }, {});
  ASSERT_TRUE(waitFor([&] { return error != 0; }));
  EXPECT_EQ(error, int(MessagingErrorCode::NotAuthenticated));
  EXPECT_TRUE(MessagingKit::sharedKit().currentUserIdFromAnyThread().isEmpty());
  // With no user id this write must be dropped; it gives the cache a reason to open a store, which
  // is when a stray file would appear.
  cache().insertFriendToDB({"5", "小五", ""});

  QStringList made;
  for (QDirIterator it(caseFolder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString path = it.next();
    // Searches every level below the outer folder and gathers the matches, so a failure lists each
    // path relative to the sandbox root.
    if (path.contains(QStringLiteral("outside"))) made.append(QDir(Sandbox::root()).relativeFilePath(path));
  }
  EXPECT_TRUE(made.isEmpty()) << made.join(u' ').toStdString();
}
