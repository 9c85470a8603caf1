// Whatever one client sends, the others are served: a connection that pipelines takes its turns among the others
// and has each of its bytes read once, a body is refused past its route's bound before it is read, and a list is
// answered a page at a time.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CommentRoutes.h"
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
#include <functional>
#include <gtest/gtest.h>

namespace {

using ServerThreadEvents::serveUntil;

QString longBase(const QString& path) { return DevServer::longBasePath() + path; }

QByteArray get(const QString& path) { return "GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"; }

QByteArray postHead(const QString& path, qint64 length) {
  return "POST " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
         QByteArray::number(length) + "\r\n\r\n";
}

bool closed(const QTcpSocket& socket) { return socket.state() == QAbstractSocket::UnconnectedState; }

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

// A body larger than its route takes is refused before any of it is sent, whatever the route: a page read, a
// channel page, a login, a portrait, a path of no route. A body within a route's bound is read as it comes, and a
// second client is answered meanwhile.
TEST(ServerFairnessTest, EachRouteTakesABodyWithinItsOwnBound) {
  DevServer server;
  ASSERT_TRUE(server.start());
  const qint64 small = DevServer::kDefaultBodyBytes;
  const qint64 largest = DevServerRequestGate::kMaxBodyBytes;
  const QString channel = longBase("/page/mainPageNoLogin/2/1/1");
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
       "GET " + longBase("/page/getPageInfo/112/1").toUtf8() + " HTTP/1.1\r\nHost: a\r\nContent-Length: " +
           QByteArray::number(small + 1) + "\r\n\r\n",
       small + 1, 413},
      {"a path of no route past it", postHead("/nowhere", small + 1), small + 1, 413},
      {"a portrait past its bound", postHead(longBase("/user/updateInfo"), UploadedPortrait::kMaxBodyBytes + 1),
       UploadedPortrait::kMaxBodyBytes + 1, 413},
      {"a login of the small bound", postHead(longBase("/user/login"), small), small, 0},
      {"a portrait of its bound", postHead(longBase("/user/updateInfo"), UploadedPortrait::kMaxBodyBytes),
       UploadedPortrait::kMaxBodyBytes, 0},
      {"a post of pictures of the largest body", postHead("/community/feed/create", largest), largest, 0},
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
