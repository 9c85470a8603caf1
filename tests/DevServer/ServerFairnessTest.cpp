// Whatever one client sends, the others are served: a connection that pipelines takes its turns among the others
// and has each of its bytes read once, and a body is refused past its route's bound before it is read.
#include "DevServer.h"
#include "DevServerConnections.h"
#include "DevServerRequestGate.h"
#include "HeldAnswer.h"
#include "ServerThreadEvents.h"
#include "UploadedPortrait.h"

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
       "GET " + longBase("/page/getPageInfo/112/1").toUtf8() + " HTTP/1.1\r\nContent-Length: " +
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
