// What the content server keeps and how long it waits, whatever a client sends: the scripting routes only on a
// server started for them, a request log of bounded bytes, connections closed on the server's clock.
#include "DevServer.h"
#include "DevServerFixture.h"
#include "MessagingHub.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace {

DevServerReply ask(DevServer& server, const QString& path, const QByteArray& body = "{}") {
  DevServerRequest request;
  request.method = "POST";
  request.path = path;
  request.body = body;
  return server.answer(request);
}

// Lets the server thread's answers reach the sockets of this thread until `met`, for at most five seconds.
bool waitFor(const std::function<bool()>& met) {
  QDeadlineTimer deadline(5000);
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
    EXPECT_EQ(ask(plain, path).status, 404);
    EXPECT_EQ(ask(TestServer::shared(), path).status, 200);
  }
  TestServer::shared().reset();
}

TEST(ServerBoundsTest, TheRequestLogKeepsBoundedBodies) {
  DevServer server;
  const QByteArray huge(DevServer::kLoggedBodyBytes + 1000, 'x');
  for (int i = 0; i < 6; ++i) ask(server, "/nowhere", huge);
  ask(server, "/nowhere", "last");
  const QList<DevServerRequest> logged = server.requests();
  ASSERT_EQ(logged.size(), 7);
  qint64 kept = 0;
  for (const DevServerRequest& request : logged) kept += request.body.size();
  EXPECT_LE(kept, DevServer::kLogBodyBytes);
  EXPECT_EQ(logged.last().body, "last");
  EXPECT_EQ(logged.at(5).body.size(), DevServer::kLoggedBodyBytes);
  EXPECT_TRUE(logged.first().body.isEmpty());
}

TEST(ServerBoundsTest, SilentHalfSentAndUnfinishedUpgradeConnectionsCloseOnTheServersClock) {
  auto now = std::make_shared<std::atomic<double>>(0.0);
  DevServer server;
  server.setIdleTimeout(30.0);
  server.setClock([now] { return now->load(); });
  ASSERT_TRUE(server.start());
  QTcpSocket silent, halfSent, upgrade;
  for (QTcpSocket* socket : {&silent, &halfSent, &upgrade}) socket->connectToHost(QHostAddress::LocalHost, server.port());
  ASSERT_TRUE(waitFor([&] {
    return silent.state() == QAbstractSocket::ConnectedState && halfSent.state() == QAbstractSocket::ConnectedState &&
           upgrade.state() == QAbstractSocket::ConnectedState;
  }));
  halfSent.write("POST /vorlaversion1/version1_3/user/login HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"tel");
  upgrade.write("GET /messaging/hub HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n");
  ASSERT_TRUE(waitFor([&] { return halfSent.bytesToWrite() == 0 && upgrade.bytesToWrite() == 0; }));

  *now = MessagingHub::kAuthSeconds + 1.0;
  EXPECT_TRUE(waitFor([&] { return upgrade.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(silent.state(), QAbstractSocket::ConnectedState);
  EXPECT_EQ(halfSent.state(), QAbstractSocket::ConnectedState);

  *now = 31.0;
  EXPECT_TRUE(waitFor([&] {
    return silent.state() == QAbstractSocket::UnconnectedState && halfSent.state() == QAbstractSocket::UnconnectedState;
  }));
  server.stop();
}
