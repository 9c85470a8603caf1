// Whatever one client sends, the others are served: a connection that pipelines takes its turns among the others
// and has each of its bytes read once, a body is refused past its route's bound before it is read, connections
// without a login take no place a user's body needs, and a list is answered a page at a time.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CommentRoutes.h"
#include "CommunityRoutes.h"
#include "CraftedFiles.h"
#include "DevServer.h"
#include "DevServerConnections.h"
#include "DevServerRequestGate.h"
#include "HeldAnswer.h"
#include "ServerThreadEvents.h"
#include "UploadedPortrait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace {

using ServerThreadEvents::serveUntil;

QString longBase(const QString& path) { return DevServer::longBasePath() + path; }

QByteArray get(const QString& path) { return "GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

QByteArray postHead(const QString& path, qint64 length, const QByteArray& fields = {}) {
  return "POST " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + fields +
         "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
}

QByteArray field(const QByteArray& name, const QByteArray& value) { return name + ": " + value + "\r\n"; }

bool closed(const QTcpSocket& socket) { return socket.state() == QAbstractSocket::UnconnectedState; }

// The answer to a request sent on a connection of its own: its status line and its body.
struct Answered {
  QByteArray statusLine;
  QJsonObject json;
};

Answered askOver(quint16 port, const QByteArray& request) {
  QTcpSocket client;
  client.connectToHost(QHostAddress::LocalHost, port);
  client.write(request);
  QByteArray received;
  qsizetype headEnd = -1;
  serveUntil([&] {
    received += client.readAll();
    headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0) return closed(client);
    const qsizetype length = received.indexOf("Content-Length: ");
    return closed(client) ||
           received.size() - headEnd - 4 >= received.mid(length + 16, headEnd - length - 16).split('\r').first().toLongLong();
  });
  if (headEnd < 0) return {};
  return {received.first(received.indexOf("\r\n")), QJsonDocument::fromJson(received.sliced(headEnd + 4)).object()};
}

// A community session of the user, opened with its application token.
QByteArray communitySession(DevServer& server, qint64 user) {
  DevServerRequest login;
  login.method = "POST";
  login.path = "/community/user/login";
  login.body = QJsonDocument(QJsonObject{{"platform_type", 15},
                                         {"usid", QString::number(user)},
                                         {"name", "x"},
                                         {"token", server.accounts()->issueToken(user)}})
                   .toJson();
  return QJsonDocument::fromJson(server.answer(login).body)["data"]["session_token"].toString().toLatin1();
}

// A post of one photo of noise, well past the body taken without a login.
QByteArray picturePost() {
  const QByteArray photo = CraftedFiles::noisyJpeg({256, 256}, 90, 11);
  const QJsonObject body{{"content", "图书馆的晚上"}, {"images", QJsonArray{QString::fromLatin1(photo.toBase64())}}};
  return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

}  // namespace

// One client writes many requests at once, and the server is held at the first of them until a second client's
// request has arrived: that one is served within a few of the first client's turns, long before its backlog is,
// and every byte of both is read once.
TEST(ServerFairnessTest, APipeliningClientTakesTurnsWithTheOthers) {
  DevServer server;
  HeldAnswer floodHeld(server, "GET", "/flood", DevServerReply::data("text/plain", "f"));
  server.setOverride("/other", DevServerReply::data("text/plain", "o"));
  ASSERT_TRUE(server.start());
  QTcpSocket flooder, other;
  for (QTcpSocket* socket : {&flooder, &other}) socket->connectToHost(QHostAddress::LocalHost, server.port());
  // Both connections are the server's before the flood comes.
  other.write(get("/images/none"));
  ASSERT_TRUE(serveUntil([&] { return other.bytesAvailable() > 0; }));
  other.readAll();
  ASSERT_TRUE(serveUntil([&] { return flooder.state() == QAbstractSocket::ConnectedState; }));

  const int floods = 40 * DevServerConnections::kRequestsPerTurn;
  const QByteArray flood = get("/flood");
  const qint64 readBefore = server.bytesRead();
  flooder.write(flood.repeated(floods));
  ASSERT_TRUE(serveUntil([&] { return floodHeld.arrived(); }));
  const QByteArray otherRequest = get("/other");
  other.write(otherRequest);
  // Written to the loopback connection: in the server's socket before the server goes on.
  ASSERT_TRUE(serveUntil([&] { return other.bytesToWrite() == 0; }));
  floodHeld.release();
  QByteArray flooded;
  ASSERT_TRUE(serveUntil([&] {
    flooded += flooder.readAll();
    return other.bytesAvailable() > 0 && flooded.count("HTTP/1.1 200") == floods;
  }, 20.0));

  qsizetype floodsBefore = 0;
  for (const DevServerRequest& request : server.requests()) {
    if (request.path == u"/other") break;
    floodsBefore += request.path == u"/flood" ? 1 : 0;
  }
  EXPECT_LT(floodsBefore, floods / 4) << "the other client waited for the flood's backlog";
  EXPECT_EQ(server.bytesRead() - readBefore, floods * flood.size() + otherRequest.size())
      << "each byte is read once";
  server.stop();
}

// Busy connections take turns one at a time, each of at most a turn's time: while clients pipelining requests that
// each take a turn's time (on the server's clock) wait in line, another client's request is answered after a turn
// or two of theirs, where one turn of each, or a turn of a count of their requests, would have come first.
TEST(ServerFairnessTest, BusyConnectionsTakeTurnsOfTheirTimeOneAtATime) {
  auto now = std::make_shared<std::atomic<double>>(0.0);
  DevServer server;
  server.setClock([now] { return now->load(); });
  server.setOverrideHandler("GET", "/slow/{n}", [now](const DevServerRequest&) {
    now->store(now->load() + std::chrono::duration<double>(DevServerConnections::kTurnTime).count());
    return DevServerReply::data("text/plain", "s");
  });
  HeldAnswer held(server, "GET", "/hold", DevServerReply::data("text/plain", "h"));
  server.setOverride("/other", DevServerReply::data("text/plain", "o"));
  ASSERT_TRUE(server.start());
  auto connect = [&](QTcpSocket& socket) {
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    return serveUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
  };
  const int busy = 8;
  const int backlog = 4000;
  std::vector<std::unique_ptr<QTcpSocket>> flooders;
  for (int i = 0; i < busy; ++i) {
    flooders.push_back(std::make_unique<QTcpSocket>());
    ASSERT_TRUE(connect(*flooders.back()));
    flooders.back()->write(get(QStringLiteral("/slow/%1").arg(i)).repeated(backlog));
  }
  // Each has had a turn and waits in line with what is left of its backlog.
  ASSERT_TRUE(serveUntil([&] {
    for (int i = 0; i < busy; ++i) {
      if (server.requestCount(QStringLiteral("/slow/%1").arg(i)) == 0) return false;
    }
    return true;
  }));
  QTcpSocket holder, other;
  ASSERT_TRUE(connect(holder) && connect(other));
  holder.write(get("/hold"));
  ASSERT_TRUE(serveUntil([&] { return held.arrived(); }));
  other.write(get("/other"));
  ASSERT_TRUE(serveUntil([&] { return other.bytesToWrite() == 0; }));
  held.release();
  ASSERT_TRUE(serveUntil([&] { return other.bytesAvailable() > 0; }));

  // The slow requests answered between the held one and the other's, and after it.
  qsizetype slowBetween = -1;
  qsizetype slowAfter = -1;
  for (const DevServerRequest& request : server.requests()) {
    qsizetype& counted = slowAfter >= 0 ? slowAfter : slowBetween;
    if (request.path == u"/hold") slowBetween = 0;
    if (request.path == u"/other") slowAfter = 0;
    if (counted >= 0 && request.path.startsWith(u"/slow/")) ++counted;
  }
  ASSERT_GE(slowBetween, 0);
  EXPECT_GT(slowAfter, 0) << "the backlogs ran out: nobody waited in line";
  EXPECT_LT(slowBetween, busy / 2) << "the other client waited for turns of many";
  server.stop();
}

// A body larger than its route takes is refused before any of it is sent, whatever the route: a page read, a
// channel page, a login, a portrait, a path of no route; without a live token a route takes no more than the small
// bound. A body within a route's bound is read as it comes, and a second client is answered meanwhile.
TEST(ServerFairnessTest, EachRouteTakesABodyWithinItsOwnBound) {
  DevServer server;
  ASSERT_TRUE(server.start());
  const qint64 small = DevServer::kDefaultBodyBytes;
  const qint64 largest = DevServerRequestGate::kMaxBodyBytes;
  const QString channel = longBase("/page/mainPageNoLogin/2/1/1");
  const QByteArray userToken =
      field(AccountRoutes::kUserTokenField, server.accounts()->issueToken(AccountRoutes::kSecondUserId).toLatin1());
  const QByteArray session = field(CommunityRoutes::kTokenField, communitySession(server, AccountRoutes::kSampleUserId));
  const QString portrait = longBase("/user/updateInfo");
  const struct {
    const char* name;
    QByteArray head;
    qint64 body;
    int refusal;  // 0: taken
  } cases[] = {
      {"a channel page of the largest body", postHead(channel, largest), largest, 413},
      {"a channel page past the small bound", postHead(channel, small + 1), small + 1, 413},
      {"a login past it", postHead(longBase("/user/login"), small + 1), small + 1, 413},
      {"a page read past it",
       "GET " + longBase("/page/getPageInfo/112/1").toUtf8() + " HTTP/1.1\r\nHost: localhost\r\nContent-Length: " +
           QByteArray::number(small + 1) + "\r\n\r\n",
       small + 1, 413},
      {"a path of no route past it", postHead("/nowhere", small + 1), small + 1, 413},
      {"a portrait past its bound", postHead(portrait, UploadedPortrait::kMaxBodyBytes + 1, userToken),
       UploadedPortrait::kMaxBodyBytes + 1, 413},
      {"a portrait without a login past the small bound", postHead(portrait, small + 1), small + 1, 413},
      {"a post without a login past it", postHead("/community/feed/create", small + 1), small + 1, 413},
      {"a post of a token of nobody past it",
       postHead("/community/feed/create", small + 1, field(CommunityRoutes::kTokenField, "ended")), small + 1, 413},
      {"a login of the small bound", postHead(longBase("/user/login"), small), small, 0},
      {"a post without a login of the small bound", postHead("/community/feed/create", small), small, 0},
      {"a portrait of its bound", postHead(portrait, UploadedPortrait::kMaxBodyBytes, userToken),
       UploadedPortrait::kMaxBodyBytes, 0},
      {"a post of pictures of the largest body", postHead("/community/feed/create", largest, session), largest, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.clearRequests();
    QTcpSocket sender, second;
    for (QTcpSocket* socket : {&sender, &second}) socket->connectToHost(QHostAddress::LocalHost, server.port());
    sender.write(c.head);
    if (c.refusal != 0) {
      ASSERT_TRUE(serveUntil([&] { return closed(sender); }));
      EXPECT_TRUE(sender.readAll().startsWith(QByteArray("HTTP/1.1 " + QByteArray::number(c.refusal) + ' ')));
      EXPECT_TRUE(server.requests().isEmpty()) << "no route saw it";
      continue;
    }
    // Half the body sent: the second client is answered while the rest has not come.
    const QByteArray body(c.body, ' ');
    sender.write(body.first(c.body / 2));
    ASSERT_TRUE(serveUntil([&] { return sender.bytesToWrite() == 0; }));
    second.write(get("/images/none"));
    ASSERT_TRUE(serveUntil([&] { return second.bytesAvailable() > 0; }));
    EXPECT_TRUE(second.readAll().startsWith("HTTP/1.1 404 "));
    EXPECT_EQ(sender.bytesAvailable(), 0);
    sender.write(body.sliced(c.body / 2));
    ASSERT_TRUE(serveUntil([&] { return sender.bytesAvailable() > 0; }));
    EXPECT_TRUE(sender.readAll().startsWith("HTTP/1.1 200 ")) << "answered by its route";
    EXPECT_FALSE(closed(sender));
  }
  server.stop();
}

// Connections without a login that declare the largest post's body and send the first byte of it hold no place a
// user's body needs: refused from their heads, while a login, a comment and another user's post of a photo are
// answered as usual.
TEST(ServerFairnessTest, LargeBodiesWithoutALoginHoldNoPlaceAUsersBodyNeeds) {
  DevServer server;
  ASSERT_TRUE(server.start());
  const QByteArray holding = postHead("/community/feed/create", DevServerRequestGate::kMaxBodyBytes) + "{";
  const qint64 readBefore = server.bytesRead();
  QTcpSocket first, second;
  for (QTcpSocket* holder : {&first, &second}) {
    holder->connectToHost(QHostAddress::LocalHost, server.port());
    holder->write(holding);
  }
  ASSERT_TRUE(serveUntil([&] { return server.bytesRead() - readBefore >= 2 * (holding.size() - 1); }))
      << "both heads are read";

  const QByteArray login = QJsonDocument(QJsonObject{{"telnumber", AccountRoutes::kSecondPhone},
                                                     {"password", AccountRoutes::kSamplePassword}})
                               .toJson(QJsonDocument::Compact);
  const Answered loggedIn = askOver(server.port(), postHead(longBase("/user/login"), login.size()) + login);
  EXPECT_TRUE(loggedIn.statusLine.startsWith("HTTP/1.1 200")) << loggedIn.statusLine.constData();
  const QByteArray token = loggedIn.json["token"].toString().toLatin1();
  ASSERT_FALSE(token.isEmpty());
  const QByteArray comment = QJsonDocument(QJsonObject{{"pageId", 112},
                                                       {"senderId", AccountRoutes::kSecondUserId},
                                                       {"date", "10:00  03-02"},
                                                       {"comment", "写得真好"}})
                                 .toJson(QJsonDocument::Compact);
  const Answered commented = askOver(
      server.port(),
      postHead(longBase("/page/addComment"), comment.size(), field(AccountRoutes::kUserTokenField, token)) + comment);
  EXPECT_EQ(commented.json["commentOK"].toInt(), 1) << commented.statusLine.constData();
  const QByteArray post = picturePost();
  ASSERT_GT(post.size(), DevServerConnections::kBodyBytesWithoutPlace);
  const QByteArray session = communitySession(server, AccountRoutes::kSampleUserId);
  const Answered posted = askOver(
      server.port(), postHead("/community/feed/create", post.size(), field(CommunityRoutes::kTokenField, session)) + post);
  EXPECT_EQ(posted.json["err_code"].toInt(-1), 0) << posted.statusLine.constData();

  for (QTcpSocket* holder : {&first, &second}) {
    ASSERT_TRUE(serveUntil([&] { return closed(*holder); }));
    EXPECT_TRUE(holder->readAll().startsWith("HTTP/1.1 413 "));
  }
  server.stop();
}

// A comment's replies are answered a page at a time, newest first: the first page when the request names none (as
// the program's does), the next ones by the query's "page".
TEST(ServerFairnessTest, ACommentsRepliesComeAPageAtATime) {
  DevServer server;
  const qint64 user = AccountRoutes::kSecondUserId;
  const QByteArray token = server.accounts()->issueToken(user).toLatin1();
  const qint64 comment = 1120;  // a sample comment of article 112, of no sample replies
  const int posted = CommentRoutes::kReplyPageSize + 5;
  for (int i = 0; i < posted; ++i) {
    DevServerRequest reply;
    reply.method = "POST";
    reply.path = longBase("/page/addComment");
    reply.headers.append({AccountRoutes::kUserTokenField, token});
    reply.body = QJsonDocument(QJsonObject{{"pageId", 112},
                                           {"senderId", user},
                                           {"toComId", comment},
                                           {"date", "10:00  03-02"},
                                           {"comment", QStringLiteral("r%1").arg(i)}})
                     .toJson(QJsonDocument::Compact);
    ASSERT_EQ(QJsonDocument::fromJson(server.answer(reply).body)["commentOK"].toInt(), 1);
  }
  auto page = [&](const QString& query) {
    DevServerRequest read;
    read.method = "GET";
    read.path = longBase(QStringLiteral("/page/comReply/%1").arg(comment));
    read.query = query;
    return QJsonDocument::fromJson(server.answer(read).body)["comReplyList"].toArray();
  };
  const QJsonArray first = page({});
  ASSERT_EQ(first.size(), CommentRoutes::kReplyPageSize);
  EXPECT_EQ(first.first()["replyContent"].toString(), QStringLiteral("r%1").arg(posted - 1));
  EXPECT_EQ(page("page=1"), first);
  const QJsonArray second = page("page=2");
  ASSERT_EQ(second.size(), posted - CommentRoutes::kReplyPageSize);
  EXPECT_EQ(second.last()["replyContent"].toString(), "r0");
  EXPECT_TRUE(page("page=3").isEmpty());
  EXPECT_EQ(page("page=x"), first) << "a page that is no number reads as the first";
}
