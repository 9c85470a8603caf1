// What the content server keeps and how long it waits, whatever a client sends: the scripting routes only on a
// server started for them, a request log of bounded bytes, connections closed on the server's clock.
#include "DevServer.h"
#include "DevServerFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

DevServerReply postTo(DevServer& server, const QString& path, const QByteArray& body = "{}") {
  DevServerRequest request;
  request.method = "POST";
  request.path = path;
  request.body = body;
  return server.answer(request);
}

// Lets the server thread's answers reach the sockets of this thread until `met`, for at most `seconds`.
bool serveUntil(const std::function<bool()>& met, double seconds = 5.0) {
  QDeadlineTimer deadline(qint64(seconds * 1000));
  while (!met() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  return met();
}

}  // namespace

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
  EXPECT_TRUE(logged.first().body.isEmpty());
}

TEST(ServerBoundsTest, SilentAndHalfSentConnectionsCloseOnTheServersClock) {
  auto now = std::make_shared<std::atomic<double>>(0.0);
  DevServer server;
  server.setIdleTimeout(30.0);
  server.setClock([now] { return now->load(); });
  ASSERT_TRUE(server.start());
  QTcpSocket silent, halfSent;
  for (QTcpSocket* socket : {&silent, &halfSent}) {
    socket->connectToHost(QHostAddress::LocalHost, server.port());
    // A whole request answered first: the server has the connection from then on.
    socket->write("GET /images/none HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(serveUntil([&] { return socket->bytesAvailable() > 0; }));
    socket->readAll();
  }
  halfSent.write("POST /vorlaversion1/version1_3/user/login HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"tel");
  ASSERT_TRUE(serveUntil([&] { return halfSent.bytesToWrite() == 0; }));
  EXPECT_FALSE(serveUntil([&] { return silent.state() != QAbstractSocket::ConnectedState; }, 0.5))
      << "kept while the server's clock stands";

  *now = 31.0;
  EXPECT_TRUE(serveUntil([&] {
    return silent.state() == QAbstractSocket::UnconnectedState && halfSent.state() == QAbstractSocket::UnconnectedState;
  }));
  server.stop();
}
