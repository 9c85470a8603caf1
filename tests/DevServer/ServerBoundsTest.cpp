// What the content server keeps and how long it waits, whatever a client sends: the scripting routes only on a
// server started for them, a request log of bounded bytes and heads, a user's latest sessions, portraits in their
// users' budgets, connections closed on the server's clock.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CommentRoutes.h"
#include "CommunityStore.h"
#include "CraftedFiles.h"
#include "ContactsStore.h"
#include "DevServer.h"
#include "DevServerConnections.h"
#include "DevServerFixture.h"
#include "DevServerRequestGate.h"
#include "MessagingHub.h"
#include "ServerThreadEvents.h"
#include "UserSessions.h"
#include "UserStoreBudget.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QTcpSocket>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <variant>
#include <thread>
#include <vector>

namespace {

// A time of the connections in the seconds the server's clock counts.
double seconds(std::chrono::duration<double> time) { return time.count(); }

DevServerReply postTo(DevServer& server, const QString& path, const QByteArray& body = "{}",
                      const QByteArray& token = {}) {
  DevServerRequest request;
  request.method = "POST";
  request.path = path;
  request.body = body;
  if (!token.isEmpty()) request.headers.append({AccountRoutes::kUserTokenField, token});
  return server.answer(request);
}

using ServerThreadEvents::serveUntil;

// Takes every descriptor the process may still open but `left`, under a soft limit lowered to a few above those
// open now; end() gives them and the limit back.
class DescriptorShortage {
public:
  explicit DescriptorShortage(int left) {
    getrlimit(RLIMIT_NOFILE, &original_);
    rlimit low = original_;
    low.rlim_cur = rlim_t(highestOpen() + 1 + 16);
    setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
    for (; left > 0 && !taken_.empty(); --left) {
      ::close(taken_.back());
      taken_.pop_back();
    }
  }
  ~DescriptorShortage() { end(); }
  void end() {
    for (int fd : taken_) ::close(fd);
    taken_.clear();
    setrlimit(RLIMIT_NOFILE, &original_);
  }

private:
  static int highestOpen() {
    int highest = 2;
    if (DIR* fds = ::opendir("/proc/self/fd")) {
      while (const dirent* entry = ::readdir(fds)) highest = std::max(highest, std::atoi(entry->d_name));
      ::closedir(fds);
    }
    return highest;
  }
  rlimit original_{};
  std::vector<int> taken_;
};

bool descriptorLeft() {
  const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int complain(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  return 1;
}

// The descriptor limit is the process's: this runs in a process of its own. A client connects while the server
// has no descriptor left to accept it with; once one is free again, the server accepts and answers it.
int servedOnceADescriptorIsFreeAgain() {
  DevServer server;
  if (!server.start()) return complain("the server did not start");
  DescriptorShortage shortage(1);  // the client's own socket takes the last one
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.port());
  if (!serveUntil([&] { return client.state() == QAbstractSocket::ConnectedState; }))
    return complain("the client could not connect");
  client.write("GET /images/none HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
  // With none left the server cannot have accepted the connection, let alone answered it.
  if (descriptorLeft()) return complain("a descriptor is left: the server was never short of one");
  if (client.bytesAvailable() > 0) return complain("answered with no descriptor left");
  shortage.end();
  if (!serveUntil([&] { return client.bytesAvailable() > 0; }))
    return complain("the server did not take up accepting again");
  return client.readAll().startsWith("HTTP/1.1 404") ? 0 : complain("not the server's answer");
}

}  // namespace

TEST(ServerBoundsTest, AcceptingTakesUpAgainOnceTheDescriptorsRanOutAndOneIsFree) {
  EXPECT_EXIT(std::_Exit(servedOnceADescriptorIsFreeAgain()), ::testing::ExitedWithCode(0), "");
}

TEST(ServerBoundsTest, ScriptingRoutesAnswerOnlyOnAServerStartedForThem) {
  DevServer plain;
  const QStringList scripting = {"/community/test/force", "/community/test/refuse-next", "/messaging/test/force",
                                 "/messaging/test/delay", "/messaging/test/drop", "/messaging/test/push"};
  for (const QString& path : scripting) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_EQ(postTo(plain, path).status, 404);
    EXPECT_EQ(postTo(TestServer::shared(), path).status, 200);
  }
  TestServer::shared().reset();
}

TEST(ServerBoundsTest, TheRequestLogKeepsBoundedBodies) {
  DevServer server;
  const QByteArray huge(DevServer::kLoggedBodyBytes + 1000, 'x');
  for (int i = 0; i < 6; ++i) postTo(server, "/nowhere", huge);
  postTo(server, "/nowhere", "last");
  const QList<DevServerRequest> logged = server.requests();
  ASSERT_EQ(logged.size(), 7);
  qint64 kept = 0;
  for (const DevServerRequest& request : logged) kept += request.body.size();
  EXPECT_LE(kept, DevServer::kLogBodyBytes);
  EXPECT_EQ(logged.last().body, "last");
  EXPECT_EQ(logged.at(5).body.size(), DevServer::kLoggedBodyBytes);
  EXPECT_LE(logged.at(5).body.capacity(), DevServer::kLoggedBodyBytes) << "the cut body keeps its whole allocation";
  EXPECT_TRUE(logged.first().body.isEmpty());
}

// So are its heads, each counted with what its fields hold besides their bytes: the latest requests keep theirs
// whole, the oldest only their method and the start of their path.
TEST(ServerBoundsTest, TheRequestLogKeepsBoundedHeads) {
  DevServer server;
  DevServerRequest request;
  request.method = "GET";
  request.path = "/nowhere/" + QString(8000, u'p');
  request.query = QString(8000, u'q');
  for (int i = 0; i < 1000; ++i) request.headers.append({"X-" + QByteArray::number(i), "v"});
  const int sent = 1000;
  for (int i = 0; i < sent; ++i) server.answer(request);
  DevServerRequest last = request;
  last.headers = {{"X-Last", "1"}};
  server.answer(last);
  const QList<DevServerRequest> logged = server.requests();
  ASSERT_EQ(logged.size(), sent + 1);
  qint64 kept = 0;
  for (const DevServerRequest& entry : logged) {
    kept += (entry.path.size() + entry.query.size()) * qint64(sizeof(QChar));
    for (const auto& [name, value] : entry.headers) kept += name.size() + value.size() + 2 * qint64(sizeof(QByteArray));
  }
  EXPECT_LE(kept, DevServer::kLogHeadBytes);
  EXPECT_EQ(logged.last().headers, last.headers);
  EXPECT_EQ(logged.at(sent - 1).headers.size(), request.headers.size()) << "the latest keep their heads whole";
  EXPECT_EQ(logged.at(sent - 1).query, request.query);
  EXPECT_TRUE(logged.first().headers.isEmpty());
  EXPECT_TRUE(logged.first().query.isEmpty());
  EXPECT_EQ(logged.first().path, request.path.left(DevServer::kStrippedPathLength));
}

// Logging in again and again keeps a user's latest sessions only, in the community and in the contacts: the ninth
// ends the first, the later ones go on.
TEST(ServerBoundsTest, AUserKeepsItsLatestSessionsOnly) {
  DevServer server;
  const qint64 user = AccountRoutes::kSecondUserId;
  const QString token = server.accounts()->logIn(user);
  auto communityLogin = [&] {
    const QJsonObject body{{"platform_type", 15}, {"usid", QString::number(user)}, {"name", "x"}, {"token", token}};
    const DevServerReply reply = postTo(server, "/community/user/login", QJsonDocument(body).toJson());
    return QJsonDocument::fromJson(reply.body)["data"]["session_token"].toString();
  };
  auto contactsSignIn = [&] {
    DevServerRequest request;
    request.method = "POST";
    request.path = "/contacts/email_login_token";
    request.body = "email=" + QByteArray::number(user) + "&password=" + token.toLatin1();
    for (const auto& [name, value] : server.answer(request).headers) {
      if (name == "Set-Cookie") return QString::fromLatin1(value.split(';').first().split('=').last());
    }
    return QString();
  };
  const struct {
    const char* service;
    std::function<QString()> open;
    std::function<bool(const QString&)> lives;
  } cases[] = {
      {"community", communityLogin, [&](const QString& s) { return server.community()->sessionUser(s).has_value(); }},
      {"contacts", contactsSignIn, [&](const QString& s) { return server.contacts()->userOfSession(s).has_value(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.service);
    QStringList sessions;
    for (int i = 0; i <= UserSessions::kPerUser; ++i) sessions.append(c.open());
    ASSERT_FALSE(sessions.first().isEmpty());
    EXPECT_FALSE(c.lives(sessions.first()));
    for (const QString& session : sessions.mid(1)) EXPECT_TRUE(c.lives(session));
  }
}

// Registrations are bounded: past the accounts the set keeps, a new number is refused and the accounts held go on.
TEST(ServerBoundsTest, TheAccountSetKeepsABoundedNumberOfAccounts) {
  AccountStore accounts;
  int added = 0;
  auto phone = [](int i) { return QStringLiteral("136%1").arg(i, 8, 10, QChar('0')); };
  while (added <= AccountStore::kMaxAccounts && accounts.add(phone(added), "secret")) ++added;
  EXPECT_LT(added, AccountStore::kMaxAccounts);
  EXPECT_GT(added, AccountStore::kMaxAccounts - 100) << "the sample accounts are among them";
  EXPECT_TRUE(accounts.account(phone(added - 1)));
  EXPECT_TRUE(accounts.account(AccountRoutes::kSamplePhone));
}

// Every anonymous platform login of the community may make a user, kept for the server's life: past the users
// those logins made, a login that would make one more is refused, while the users held and the application's own
// go on logging in.
TEST(ServerBoundsTest, TheCommunityKeepsABoundedNumberOfPlatformUsers) {
  CommunityStore community;
  community.addUser({"p1-held", "先来的", "", 0, 1, "held"});
  for (int i = 1; i < CommunityStore::kMaxPlatformUsers - 1; ++i)
    community.addUser(
        {QStringLiteral("p2-%1").arg(i, 6, 10, QChar('0')), QString(), QString(), 0, 2, QString::number(i)});
  auto logIn = [&](int platform, const QString& usid, const QString& name) {
    const QJsonObject body{{"platform_type", platform}, {"usid", usid}, {"name", name}, {"platform_token", "t"},
                           {"token", "t"}};
    const CommunityStore::Result result =
        community.login(body, platform == 15 ? std::optional<qint64>(usid.toLongLong()) : std::nullopt, name, "");
    return std::holds_alternative<int>(result) ? std::get<int>(result) : 0;
  };
  EXPECT_EQ(logIn(0, "last-one", "最后一位"), 0) << "the last user the bound keeps";
  EXPECT_EQ(logIn(0, "one-more", "又一位"), 50004);
  EXPECT_EQ(logIn(1, "one-more", "又一位"), 50004) << "on any platform";
  EXPECT_EQ(logIn(1, "held", "先来的"), 0) << "a user held logs in again";
  EXPECT_EQ(logIn(0, "last-one", "最后一位"), 0);
  EXPECT_EQ(logIn(15, "1001", "小薇"), 0) << "an application user is the account set's to bound";
}

// A portrait counts in its user's budget: past it a new one is refused, while a user may still replace its own
// with one no larger, and another user's portrait is its own to keep.
TEST(ServerBoundsTest, APortraitCountsInItsUsersBudget) {
  AccountStore accounts;
  const qint64 mebibyte = 1024 * 1024;
  accounts.budget()->setLimits({64 * 1024, mebibyte, 1});
  const qint64 first = *accounts.add(QStringLiteral("13700000001"), "secret");
  const qint64 second = *accounts.add(QStringLiteral("13700000002"), "secret");
  const QByteArray portrait(mebibyte, 'p');
  EXPECT_FALSE(accounts.hasRoomForPortrait(first, portrait.size() + 1));
  EXPECT_FALSE(accounts.setPortrait(first, portrait + 'p'));
  EXPECT_FALSE(accounts.portrait(first));
  ASSERT_TRUE(accounts.setPortrait(first, portrait));
  EXPECT_FALSE(accounts.setPortrait(second, portrait.first(100 * 1024))) << "past its own room, and the seat is taken";
  EXPECT_TRUE(accounts.setPortrait(second, portrait.first(1000))) << "within its own room";
  EXPECT_TRUE(accounts.setPortrait(first, portrait.first(1000))) << "its own replaced";
  EXPECT_EQ(accounts.budget()->held(AccountStore::budgetKey(first)), 1000);
  EXPECT_TRUE(accounts.setPortrait(second, portrait.first(100 * 1024))) << "what the replaced one gave back";
}

TEST(ServerBoundsTest, ArticleCommentsAreHeldToTheLengthsOfTheCommentBars) {
  DevServer server;
  const QByteArray token = server.accounts()->issueToken(1001).toLatin1();
  // 中 is three bytes of UTF-8: nine characters escaped.
  auto comment = [&](int characters, const QJsonValue& date) {
    const QJsonObject body{{"pageId", 112},
                           {"senderId", 1001},
                           {"toComId", -1},
                           {"date", date},
                           {"comment", QString("%E4%B8%AD").repeated(characters)}};
    const DevServerReply reply = postTo(server, DevServer::longBasePath() + "/page/addComment",
                                        QJsonDocument(body).toJson(QJsonDocument::Compact), token);
    return QJsonDocument::fromJson(reply.body).object().value("commentOK").toInt(-1);
  };
  const int most = CommentRoutes::kMaxCommentLength;
  EXPECT_EQ(comment(most, "08:00  03-02"), 1);
  EXPECT_EQ(comment(most + 1, "08:00  03-02"), 0);
  EXPECT_EQ(comment(1, QString(CommentRoutes::kMaxDateLength + 1, u'9')), 0);
  EXPECT_EQ(comment(1, QJsonArray{1, 2}), 0);
  DevServerRequest page;
  page.method = "GET";
  page.path = DevServer::longBasePath() + "/page/getCommentList/1001/112/1";
  const QJsonArray newest = QJsonDocument::fromJson(server.answer(page).body).object().value("commentList").toArray();
  ASSERT_FALSE(newest.isEmpty());
  EXPECT_EQ(newest.first()["comContent"].toString().size(), most * 9) << "only the comment within the bound is kept";
}

// The bytes of a request that passes a bound are neither read on nor kept: the answer comes at once, the
// connection closes, and no route and no log entry sees the request.
TEST(ServerBoundsTest, RequestsPastTheBoundsAreAnsweredAndClosedBeforeTheyAreRead) {
  DevServer server;
  ASSERT_TRUE(server.start());
  const qsizetype head = DevServerRequestGate::kMaxHeadBytes;
  const struct {
    const char* name;
    QByteArray bytes;
    QByteArray answer;
  } cases[] = {
      {"a query past the head's bound", "GET /images/none?" + QByteArray(head, 'q') + " HTTP/1.1\r\n\r\n",
       "HTTP/1.1 414 "},
      {"a header block past it", "GET /images/none HTTP/1.1\r\nX-Big: " + QByteArray(head, 'h') + "\r\n\r\n",
       "HTTP/1.1 431 "},
      {"a body past the largest upload, none of it sent",
       "POST /images/none HTTP/1.1\r\nHost: localhost\r\nContent-Length: " +
           QByteArray::number(DevServerRequestGate::kMaxBodyBytes + 1) + "\r\n\r\n",
       "HTTP/1.1 413 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.port());
    client.write(c.bytes);
    EXPECT_TRUE(serveUntil([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(client.readAll().startsWith(c.answer));
  }
  EXPECT_TRUE(server.requests().isEmpty());
  QTcpSocket next;
  next.connectToHost(QHostAddress::LocalHost, server.port());
  next.write("GET /images/none HTTP/1.1\r\nHost: localhost\r\n\r\n");
  ASSERT_TRUE(serveUntil([&] { return next.bytesAvailable() > 0; }));
  EXPECT_TRUE(next.readAll().startsWith("HTTP/1.1 404 "));
  server.stop();
}

namespace {

// A server on a clock of the case's, with clients that declare large bodies to it. The clock counts its readings
// after it reads the time: a count seen to grow means the server has read the time that stands.
class LargeBodies {
public:
  LargeBodies() {
    server.setClock([now = now_, reads = reads_] {
      const double at = now->load();
      ++*reads;
      return at;
    });
  }
  ~LargeBodies() { server.stop(); }

  void setNow(double seconds) { *now_ = seconds; }
  // Connects the client and declares a body of `length` for the community's post as `user`. A GET ahead of it in
  // the same write shows when the server has read both: its answer, or the close of a refusal.
  bool declare(QTcpSocket& client, qint64 user, qint64 length) {
    client.connectToHost(QHostAddress::LocalHost, server.port());
    client.write("GET /images/none HTTP/1.1\r\nHost: localhost\r\n\r\nPOST /community/feed/create HTTP/1.1\r\n"
                 "Host: localhost\r\n" + AccountRoutes::kUserTokenField + ": " +
                 server.accounts()->issueToken(user).toLatin1() + "\r\nContent-Length: " + QByteArray::number(length) +
                 "\r\n\r\n");
    return serveUntil([&] { return client.bytesAvailable() > 0 || closed(client); });
  }
  bool refused(QTcpSocket& client) {
    return serveUntil([&] { return closed(client); }) && client.readAll().endsWith("\r\n\r\n503");
  }
  // Declares the body, which takes a place: it is read on, its connection open once the server has swept.
  bool taken(QTcpSocket& client, qint64 user, qint64 length) {
    return declare(client, user, length) && client.readAll().startsWith("HTTP/1.1 404 ") && swept() && !closed(client);
  }
  // Sends more of a body and waits until the server has read it and looked at its clock since.
  bool send(QTcpSocket& client, qint64 bytes) {
    const qint64 readBefore = server.bytesRead();
    client.write(QByteArray(bytes, ' '));
    if (!serveUntil([&] { return server.bytesRead() - readBefore == bytes; }, 20.0)) return false;
    const int readsAfterBytes = *reads_;
    return serveUntil([&] { return *reads_ > readsAfterBytes; });
  }
  // The server has swept at least once since the clock moved.
  bool swept() {
    const int readsBefore = *reads_;
    return serveUntil([&] { return *reads_ >= readsBefore + 8; });
  }
  static bool closed(const QTcpSocket& socket) { return socket.state() == QAbstractSocket::UnconnectedState; }

  DevServer server;

private:
  std::shared_ptr<std::atomic<double>> now_ = std::make_shared<std::atomic<double>>(0.0);
  std::shared_ptr<std::atomic<int>> reads_ = std::make_shared<std::atomic<int>>(0);
};

}  // namespace

// The room for large bodies being read is shared by user: one user's bodies hold at most its share, everybody's
// at most the room, and a body that would pass either is answered 503 before it is sent. A body that brings nothing
// for a while gives its place back, its connection closed on the server's clock.
TEST(ServerBoundsTest, LargeBodiesShareTheirRoomByUserAndAStalledOneGivesItsPlaceBack) {
  LargeBodies bodies;
  ASSERT_TRUE(bodies.server.start());
  const qint64 share = DevServerConnections::kBodyBytesPerOwner;
  const qint64 large = DevServerConnections::kBodyBytesWithoutPlace + 1;
  const qint64 firstUser = AccountRoutes::kSecondUserId;
  QTcpSocket first, firstAgain, second, third;
  ASSERT_TRUE(bodies.declare(first, firstUser, share));
  ASSERT_TRUE(bodies.declare(firstAgain, firstUser, large));
  ASSERT_TRUE(bodies.declare(second, firstUser + 1, DevServerConnections::kBodyBytesHeld - share));
  ASSERT_TRUE(bodies.declare(third, firstUser + 2, large));
  EXPECT_TRUE(first.readAll().startsWith("HTTP/1.1 404 "));
  EXPECT_TRUE(second.readAll().startsWith("HTTP/1.1 404 "));
  EXPECT_TRUE(bodies.refused(firstAgain)) << "past its user's share";
  EXPECT_TRUE(bodies.refused(third)) << "past the room";

  // The first body comes on, the second not at all.
  bodies.setNow(1.0);
  ASSERT_TRUE(bodies.send(first, share / 2));
  bodies.setNow(seconds(DevServerConnections::kBodyStallTime) + 0.5);
  EXPECT_TRUE(serveUntil([&] { return LargeBodies::closed(second); }));
  ASSERT_TRUE(bodies.swept());
  EXPECT_FALSE(LargeBodies::closed(first)) << "a body that comes keeps its place";
  QTcpSocket thirdAgain;
  EXPECT_TRUE(bodies.taken(thirdAgain, firstUser + 2, share)) << "the stalled body's place was given back";
  bodies.setNow(1.0 + seconds(DevServerConnections::kBodyStallTime) + 0.5);
  EXPECT_TRUE(serveUntil([&] { return LargeBodies::closed(first); }));
}

// A body that never stalls but trickles, a byte a second, would hold its place for the whole of its request's time:
// once the first seconds are over, one that has brought less than its share of the time passed gives its place
// back, while one that keeps its pace holds on; the room goes to another user's body. Sooner still, a body that
// finds no room takes the place of one behind its pace, which is answered 503: a client that reopens as soon as its
// trickling body is closed holds no room.
TEST(ServerBoundsTest, ALargeBodyThatTricklesGivesItsPlaceBack) {
  LargeBodies bodies;
  ASSERT_TRUE(bodies.server.start());
  const qint64 share = DevServerConnections::kBodyBytesPerOwner;
  const qint64 firstUser = AccountRoutes::kSecondUserId;
  QTcpSocket paced, trickling, third;
  ASSERT_TRUE(bodies.declare(paced, firstUser, share));
  ASSERT_TRUE(bodies.declare(trickling, firstUser + 1, DevServerConnections::kBodyBytesHeld - share));
  ASSERT_TRUE(bodies.declare(third, firstUser + 2, share));
  EXPECT_TRUE(bodies.refused(third)) << "the room is held";

  // Each second a byte of one, and a quarter of the other: ahead of the pace that makes it whole in its time.
  for (int second = 1; second < seconds(DevServerConnections::kBodyStallTime); ++second) {
    bodies.setNow(second);
    ASSERT_TRUE(bodies.send(trickling, 1));
    ASSERT_TRUE(bodies.send(paced, share / 4));
  }
  bodies.setNow(seconds(DevServerConnections::kBodyStallTime) + 0.5);
  EXPECT_TRUE(serveUntil([&] { return LargeBodies::closed(trickling); }));
  ASSERT_TRUE(bodies.swept());
  EXPECT_FALSE(LargeBodies::closed(paced)) << "a body that keeps its pace keeps its place";
  QTcpSocket thirdAgain;
  EXPECT_TRUE(bodies.taken(thirdAgain, firstUser + 2, share)) << "the trickling body's place was given back";

  // Half a second on, the new body has brought nothing: another user's body takes its place at once.
  bodies.setNow(seconds(DevServerConnections::kBodyStallTime) + 1.0);
  QTcpSocket fourth;
  EXPECT_TRUE(bodies.taken(fourth, firstUser + 3, share));
  EXPECT_TRUE(bodies.refused(thirdAgain)) << "the body behind its pace gave its place";
  EXPECT_FALSE(LargeBodies::closed(paced)) << "a body that keeps its pace gives nothing";
}

// However slowly its bytes come, a request head is whole within its time of the connection, or the connection
// closes; a connection that finished its request is kept for the idle time-out.
TEST(ServerBoundsTest, ARequestMustBeWholeWithinItsTimeOfTheConnection) {
  auto now = std::make_shared<std::atomic<double>>(0.0);
  DevServer server;
  server.setClock([now] { return now->load(); });
  ASSERT_TRUE(server.start());
  QTcpSocket dribbling, served;
  for (QTcpSocket* socket : {&dribbling, &served}) socket->connectToHost(QHostAddress::LocalHost, server.port());
  served.write("GET /images/none HTTP/1.1\r\nHost: localhost\r\n\r\n");
  ASSERT_TRUE(serveUntil([&] { return served.bytesAvailable() > 0; }));
  served.readAll();
  auto closed = [](QTcpSocket& socket) { return socket.state() == QAbstractSocket::UnconnectedState; };
  for (const QByteArray piece : {"GET /images/none HTTP/1.1\r\n", "Host: localhost\r\n", "X-A: 1\r\n", "X-B: 2\r\n"}) {
    dribbling.write(piece);
    ASSERT_TRUE(serveUntil([&] { return dribbling.bytesToWrite() == 0; }));
    *now = *now + seconds(DevServerConnections::kRequestTime) / 4 - 0.1;
    EXPECT_FALSE(serveUntil([&] { return closed(dribbling); }, 0.3)) << "closed at " << now->load();
  }
  *now = seconds(DevServerConnections::kRequestTime) + 0.1;
  EXPECT_TRUE(serveUntil([&] { return closed(dribbling); }));
  EXPECT_FALSE(closed(served));
  server.stop();
}

// Requests sent back to back, each write ending in the first bytes of the next, are each whole within their time
// of their own first byte: the connection stays however long it goes on, until one is left past its time.
TEST(ServerBoundsTest, APipelinedRequestIsTimedFromItsOwnFirstByte) {
  auto now = std::make_shared<std::atomic<double>>(0.0);
  auto clockReads = std::make_shared<std::atomic<int>>(0);
  DevServer server;
  server.setClock([now, clockReads] {
    ++*clockReads;
    return now->load();
  });
  ASSERT_TRUE(server.start());
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, server.port());
  const QByteArray request = "GET /images/none HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  const qsizetype half = request.size() / 2;
  QByteArray received;
  int sent = 0;
  auto sendOn = [&] {
    client.write(request.sliced(half) + request.first(half));
    ++sent;
    return serveUntil([&] {
      received += client.readAll();
      return received.count("HTTP/1.1 404") >= sent;
    });
  };
  // The server has swept at least once since the clock moved.
  auto swept = [&] {
    const int readsBefore = *clockReads;
    return serveUntil([&] { return *clockReads >= readsBefore + 8; });
  };
  auto closed = [&] { return client.state() == QAbstractSocket::UnconnectedState; };
  client.write(request.first(half));
  for (const double at : {0.95, 1.9}) {
    *now = at * seconds(DevServerConnections::kRequestTime);
    ASSERT_TRUE(sendOn()) << "at " << now->load();
    ASSERT_TRUE(swept());
    EXPECT_FALSE(closed()) << "at " << now->load();
  }
  *now = 3.0 * seconds(DevServerConnections::kRequestTime);
  EXPECT_TRUE(serveUntil(closed)) << "its last request is left past its time";
  server.stop();
}

TEST(ServerBoundsTest, SilentAndHalfSentConnectionsCloseOnTheServersClock) {
  auto now = std::make_shared<std::atomic<double>>(0.0);
  auto clockReads = std::make_shared<std::atomic<int>>(0);
  DevServer server;
  server.setIdleTimeout(std::chrono::seconds(30));
  server.setClock([now, clockReads] {
    ++*clockReads;
    return now->load();
  });
  ASSERT_TRUE(server.start());
  // Until its request is whole the server cannot tell an upgrade from any request: an unfinished one to the hub's
  // path, or a connection that never sends, waits the idle time-out as any other.
  QTcpSocket silent, halfSent, mute, halfUpgrade;
  const std::pair<QTcpSocket*, const char*> connections[] = {{&silent, "silent after an answer"},
                                                             {&halfSent, "half a request"},
                                                             {&mute, "nothing sent"},
                                                             {&halfUpgrade, "half an upgrade to the hub"}};
  for (const auto& [socket, name] : connections) socket->connectToHost(QHostAddress::LocalHost, server.port());
  for (QTcpSocket* socket : {&silent, &halfSent}) {
    // A whole request answered first: the server has the connection from then on.
    socket->write("GET /images/none HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(serveUntil([&] { return socket->bytesAvailable() > 0; }));
    socket->readAll();
  }
  halfSent.write("POST /vorlaversion1/version1_3/user/login HTTP/1.1\r\nHost: localhost\r\nContent-Length: 100\r\n\r\n{\"tel");
  halfUpgrade.write("GET " + MessagingHub::path().toUtf8() +
                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n");
  ASSERT_TRUE(serveUntil([&] { return halfSent.bytesToWrite() == 0 && halfUpgrade.bytesToWrite() == 0; }));
  auto closed = [&](QTcpSocket& socket) { return socket.state() == QAbstractSocket::UnconnectedState; };
  // The server has looked at its clock since, sweeping twice besides a read's touch or two (a close by the first
  // sweep reaches the sockets here meanwhile), and closed nothing.
  const int readsBefore = *clockReads;
  ASSERT_TRUE(serveUntil([&] { return *clockReads >= readsBefore + 8; }));
  EXPECT_FALSE(closed(silent) || closed(halfSent) || closed(mute) || closed(halfUpgrade))
      << "kept while the server's clock stands";

  *now = 31.0;
  serveUntil([&] { return closed(silent) && closed(halfSent) && closed(mute) && closed(halfUpgrade); });
  for (const auto& [socket, name] : connections) EXPECT_TRUE(closed(*socket)) << name;
  server.stop();
}

// A client that keeps asking while it reads none of the answers would make the server hold them all: past its
// bound of unread answers its next request drops it. A client that reads asks on.
TEST(ServerBoundsTest, AClientThatAsksWithoutReadingIsDroppedPastItsUnreadAnswers) {
  DevServer server;
  const QByteArray answer(1024 * 1024, 'a');
  server.setOverride("/large", DevServerReply::data("text/plain", answer));
  ASSERT_TRUE(server.start());
  QTcpSocket reading, notReading;
  notReading.setReadBufferSize(4096);
  for (QTcpSocket* socket : {&reading, &notReading}) socket->connectToHost(QHostAddress::LocalHost, server.port());
  auto ask = [](QTcpSocket& socket) {
    socket.write("GET /large HTTP/1.1\r\nHost: localhost\r\n\r\n");
    return serveUntil([&] { return socket.bytesToWrite() == 0; });
  };
  auto closed = [](QTcpSocket& socket) { return socket.state() == QAbstractSocket::UnconnectedState; };
  const int enough = int(DevServerConnections::kMaxUnwrittenBytes / answer.size()) * 4;
  for (int i = 0; i < enough && !closed(notReading); ++i) {
    ASSERT_TRUE(ask(reading));
    ASSERT_TRUE(serveUntil([&] { return reading.bytesAvailable() >= answer.size(); }));
    reading.readAll();
    if (ask(notReading)) serveUntil([&] { return server.requestCount("/large") == 2 * (i + 1); }, 0.5);
  }
  EXPECT_TRUE(serveUntil([&] { return closed(notReading); }));
  EXPECT_FALSE(closed(reading));
  server.stop();
}

namespace {

// What the server answered on one connection, in order, and whether it closed the connection.
struct Exchange {
  QList<int> statuses;
  bool closed = false;
};

// Writes each piece once the answers before it have come (`answersBefore`), and reads until `answers` came or
// the server closed.
Exchange exchange(quint16 port, const QList<std::pair<QByteArray, int>>& pieces, int answers) {
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, port);
  QByteArray received;
  auto count = [&] {
    received += client.readAll();
    return int(received.count("HTTP/1.1 "));
  };
  auto closed = [&] { return client.state() == QAbstractSocket::UnconnectedState; };
  for (const auto& [bytes, before] : pieces) {
    const int answersBefore = before;
    serveUntil([&] { return count() >= answersBefore || closed(); });
    client.write(bytes);
  }
  serveUntil([&] { return count() >= answers || closed(); });
  serveUntil(closed, 0.2);  // a refusal closes right after its answer
  count();
  Exchange result;
  for (qsizetype at = received.indexOf("HTTP/1.1 "); at >= 0; at = received.indexOf("HTTP/1.1 ", at + 1))
    result.statuses.append(received.mid(at + 9, 3).toInt());
  result.closed = closed();
  return result;
}

}  // namespace

// A request answered as a plain one leaves every bound in force for the next, and a head that readers would read
// otherwise than its letter is refused: nothing sent as a body is ever read as a request.
TEST(ServerBoundsTest, EveryRequestOfAConnectionIsReadWithinTheSameBounds) {
  DevServer server;
  ASSERT_TRUE(server.start());
  const QByteArray otherUpgrade =
      "GET /images/none HTTP/1.1\r\nHost: localhost\r\nConnection: Upgrade\r\nUpgrade: x-websocket\r\n\r\n";
  const QByteArray get = "GET /images/none HTTP/1.1\r\nHost: localhost\r\n\r\n";
  const QByteArray bigHead = "GET /images/none HTTP/1.1\r\nHost: localhost\r\nX-Big: " + QByteArray(60 * 1024, 'h') + "\r\n\r\n";
  const QByteArray hugeBody = "POST /images/none HTTP/1.1\r\nHost: localhost\r\nContent-Length: 419430400\r\n\r\n";
  const qint64 mebibyte = 1024 * 1024;
  const QByteArray body(mebibyte, 'b');
  const QByteArray largePost = "POST /community/feed/create HTTP/1.1\r\nHost: localhost\r\n" + AccountRoutes::kUserTokenField +
                               ": " + server.accounts()->issueToken(AccountRoutes::kSecondUserId).toLatin1() +
                               "\r\nContent-Length: " + QByteArray::number(mebibyte) + "\r\n\r\n";
  const struct {
    const char* name;
    QList<std::pair<QByteArray, int>> pieces;
    QList<int> statuses;
    bool closed;
  } cases[] = {
      {"an upgrade to another protocol, then a head past the bound", {{otherUpgrade, 0}, {bigHead, 1}}, {404, 431}, true},
      {"an upgrade to another protocol, then a body past the bound", {{otherUpgrade, 0}, {hugeBody, 1}}, {404, 413}, true},
      {"the upgrade field alone", {{"GET /images/none HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\n\r\n" + get, 0}}, {404, 404},
       false},
      {"a body split after others on its connection",
       {{get + largePost + body.first(60000), 0}, {body.sliced(60000) + get, 1}},
       {404, 200, 404},
       false},
      {"a length after a space", {{"POST /images/none HTTP/1.1\r\nHost: localhost\r\nContent-Length : 5\r\n\r\nabcde" + get, 0}}, {400}, true},
      {"a continued length", {{"POST /images/none HTTP/1.1\r\nHost: localhost\r\nContent-Length: 5\r\n 0\r\n\r\nabcde" + get, 0}}, {400},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Exchange answered = exchange(server.port(), c.pieces, int(c.statuses.size()));
    EXPECT_EQ(answered.statuses, c.statuses);
    EXPECT_EQ(answered.closed, c.closed);
  }
  server.stop();
}

namespace {

// A portrait save of the user's own profile, as raw HTTP with the user's token.
QByteArray portraitUpload(qint64 userId, const QByteArray& token) {
  const QByteArray png = CraftedFiles::pngWithText(QSize(8, 8), Qt::red, 0, 0);
  const QByteArray body = QJsonDocument(QJsonObject{{"userId", userId},
                                                    {"userName", "小林同学"},
                                                    {"userPhoto", QString::fromLatin1(png.toBase64())},
                                                    {"userSex", "男"},
                                                    {"school", ""},
                                                    {"schoolYear", "2012"}})
                              .toJson(QJsonDocument::Compact);
  return "POST " + DevServer::longBasePath().toLatin1() +
         "/user/updateInfo HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
         AccountRoutes::kUserTokenField + ": " + token + "\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\n\r\n" + body;
}

// Clients that each write their request at once.
class Clients {
public:
  explicit Clients(quint16 port) : port_(port) {}
  QTcpSocket* connected(const QByteArray& request) {
    auto client = std::make_unique<QTcpSocket>();
    client->connectToHost(QHostAddress::LocalHost, port_);
    client->write(request);
    clients_.push_back(std::move(client));
    return clients_.back().get();
  }

private:
  quint16 port_;
  std::vector<std::unique_ptr<QTcpSocket>> clients_;
};

// Holds every piece of work as it starts on the worker until released.
struct WorkerHold {
  QSemaphore started;
  QSemaphore open;
  void install(DevServer& server) {
    server.setOffThreadStart([this] {
      started.release();
      open.tryAcquire(1, 20000);
    });
  }
};

}  // namespace

// A picture a client sends is decoded on the server's worker. Held there, the server answers other clients; the
// uploader's next request on the same connection waits for the picture's answer and follows it. Past the user's
// share of the worker, one more of its uploads is refused at once, while another user's is taken.
TEST(ServerBoundsTest, PicturesAreDecodedAwayFromTheThreadThatAnswersRequests) {
  DevServer server;
  ASSERT_TRUE(server.start());
  WorkerHold hold;
  hold.install(server);
  const QString phone = QStringLiteral("13911110000");
  const QJsonObject registered = QJsonDocument::fromJson(
      postTo(server, DevServer::shortBasePath() + "/user/registerSchoolNeeded/" + phone + "/secret12",
             R"({"inviteCode":"","school":"复旦大学","uuid":"device-1"})").body).object();
  const qint64 userId = registered.value("userId").toInteger(-1);
  ASSERT_GT(userId, 0);
  const QByteArray token =
      QJsonDocument::fromJson(postTo(server, DevServer::longBasePath() + "/user/login",
                                     R"({"telnumber":")" + phone.toLatin1() + R"(","password":"secret12"})").body)
          .object()
          .value("token")
          .toString()
          .toLatin1();
  const QByteArray upload = portraitUpload(userId, token);
  const QByteArray missing = "GET /images/none HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  Clients clients(server.port());

  QTcpSocket* uploader = clients.connected(upload + missing);
  ASSERT_TRUE(serveUntil([&] { return hold.started.available() > 0; }));
  QTcpSocket* other = clients.connected(missing);
  ASSERT_TRUE(serveUntil([&] { return other->bytesAvailable() > 0; }));
  EXPECT_TRUE(other->readAll().startsWith("HTTP/1.1 404"));
  EXPECT_EQ(uploader->bytesAvailable(), 0) << "the next answer on the uploader's connection waits for the picture's";

  // The user's second upload waits its turn; a third is refused; another user's is taken.
  QTcpSocket* second = clients.connected(upload);
  ASSERT_TRUE(serveUntil([&] { return server.offThreadAnswersHeld() == DevServer::kOffThreadAnswersPerOwner; }));
  QTcpSocket* third = clients.connected(upload);
  ASSERT_TRUE(serveUntil([&] { return third->bytesAvailable() > 0; }));
  EXPECT_TRUE(third->readAll().startsWith("HTTP/1.1 503"));
  const qint64 otherUser = AccountRoutes::kSecondUserId;
  QTcpSocket* another =
      clients.connected(portraitUpload(otherUser, server.accounts()->issueToken(otherUser).toLatin1()));
  ASSERT_TRUE(serveUntil([&] { return server.offThreadAnswersHeld() == DevServer::kOffThreadAnswersPerOwner + 1; }));

  hold.open.release(DevServer::kMaxOffThreadAnswers);
  ASSERT_TRUE(serveUntil([&] { return uploader->peek(1 << 16).count("HTTP/1.1") == 2; }));
  const QByteArray answers = uploader->readAll();
  EXPECT_TRUE(answers.startsWith("HTTP/1.1 200"));
  EXPECT_LT(answers.indexOf("\"updateResult\":1"), answers.indexOf("HTTP/1.1 404"));
  for (QTcpSocket* taken : {second, another}) {
    ASSERT_TRUE(serveUntil([&] { return taken->bytesAvailable() > 0; }));
    EXPECT_TRUE(taken->readAll().contains("\"updateResult\":1"));
  }
  server.setOffThreadStart({});
  server.stop();
}

// An answer that waits for the worker holds back its connection: nothing more of it is read meanwhile, so that no
// answer piles up unsent behind it, and what the client sent after it is answered in order once it went.
TEST(ServerBoundsTest, NothingMoreOfAConnectionIsReadWhileItsAnswerWaitsForTheWorker) {
  DevServer server;
  ASSERT_TRUE(server.start());
  WorkerHold hold;
  hold.install(server);
  const qint64 user = AccountRoutes::kSecondUserId;
  const QByteArray upload = portraitUpload(user, server.accounts()->issueToken(user).toLatin1());
  const QByteArray missing = "GET /images/none HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
  // More than a socket reads ahead: the rest waits in the network until the connection is read on.
  const int behind = int(2 * DevServerConnections::kReadAheadBytes / missing.size());
  const qint64 readBefore = server.bytesRead();
  Clients clients(server.port());
  QTcpSocket* uploader = clients.connected(upload + missing.repeated(behind));
  ASSERT_TRUE(serveUntil([&] { return hold.started.available() > 0; }));
  // Another client answered: the server went on past the uploader's turn.
  QTcpSocket* other = clients.connected(missing);
  ASSERT_TRUE(serveUntil([&] { return other->bytesAvailable() > 0; }));
  EXPECT_EQ(server.bytesRead() - readBefore, upload.size() + missing.size()) << "the upload alone was read";
  EXPECT_EQ(server.requestCount("/images/none"), 1);

  hold.open.release();
  QByteArray answers;
  int notFound = 0;
  qsizetype scanned = 0;
  ASSERT_TRUE(serveUntil([&] {
    answers += uploader->readAll();
    for (qsizetype at = answers.indexOf("HTTP/1.1 404", scanned); at >= 0; at = answers.indexOf("HTTP/1.1 404", at + 1)) {
      ++notFound;
      scanned = at + 1;
    }
    return notFound == behind;
  }, 20.0)) << notFound << " of " << behind;
  EXPECT_TRUE(answers.startsWith("HTTP/1.1 200"));
  EXPECT_LT(answers.indexOf("\"updateResult\":1"), answers.indexOf("HTTP/1.1 404"));
  EXPECT_EQ(server.bytesRead() - readBefore, upload.size() + (behind + 1) * missing.size()) << "each byte read once";
  server.setOffThreadStart({});
  server.stop();
}

// A stop drops the work waiting on the worker unrun; the places it held are given back, so that the server
// started again has all of them.
TEST(ServerBoundsTest, AStopGivesBackThePlacesOfTheWorkItDrops) {
  DevServer server;
  WorkerHold hold;
  hold.install(server);
  auto fillTheWorker = [&](Clients& clients) {
    for (int i = 0; i < DevServer::kMaxOffThreadAnswers; ++i) {
      const qint64 user = AccountRoutes::kSecondUserId + i / DevServer::kOffThreadAnswersPerOwner;
      clients.connected(portraitUpload(user, server.accounts()->issueToken(user).toLatin1()));
    }
    return serveUntil([&] { return server.offThreadAnswersHeld() == DevServer::kMaxOffThreadAnswers; });
  };
  ASSERT_TRUE(server.start());
  {
    Clients clients(server.port());
    ASSERT_TRUE(fillTheWorker(clients));
    ASSERT_TRUE(serveUntil([&] { return hold.started.available() > 0; }));
    // The stop waits for the work that runs: let it go once the stop has dropped the rest.
    std::thread stopping([&] { server.stop(); });
    const bool droppedGaveBack = serveUntil([&] { return server.offThreadAnswersHeld() == 1; });
    hold.open.release(DevServer::kMaxOffThreadAnswers);
    stopping.join();
    EXPECT_TRUE(droppedGaveBack);
    // Only the running work took its way out: the rest would let the next round's work through the hold, to end
    // before the worker is seen full.
    while (hold.open.tryAcquire()) {
    }
  }
  EXPECT_EQ(server.offThreadAnswersHeld(), 0);
  ASSERT_TRUE(server.start());
  Clients clients(server.port());
  EXPECT_TRUE(fillTheWorker(clients)) << "the server started again has every place";
  hold.open.release(DevServer::kMaxOffThreadAnswers);
  server.setOffThreadStart({});
  server.stop();
}
