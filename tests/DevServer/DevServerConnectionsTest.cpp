// A connection's life as HTTP/1.1 clients (curl, scripts over a raw socket) expect it: a HEAD is answered with a
// head alone.
#include "DevServerFixture.h"
#include "ServerThreadEvents.h"

#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

using ServerThreadEvents::serveUntil;

const QByteArray kGet = "GET /images/none HTTP/1.1\r\nHost: a\r\n\r\n";

// One connection as a raw client holds it: what it sent, what came back, and whether the server closed it.
class RawConnection {
public:
  explicit RawConnection(quint16 port) { socket_.connectToHost(QHostAddress::LocalHost, port); }

  void send(const QByteArray& bytes) { socket_.write(bytes); }
  bool closed() {
    received_ += socket_.readAll();
    return socket_.state() == QAbstractSocket::UnconnectedState;
  }
  const QByteArray& received() {
    received_ += socket_.readAll();
    return received_;
  }

private:
  QTcpSocket socket_;
  QByteArray received_;
};

class DevServerConnectionsTest : public DevServerFixture {};

}  // namespace

// A HEAD's answer carries no body, so the answer after it on the connection is read where it starts.
TEST_F(DevServerConnectionsTest, AHeadIsAnsweredWithTheHeadAlone) {
  RawConnection client(server().port());
  client.send("HEAD /images/none HTTP/1.1\r\nHost: a\r\n\r\n" + kGet);
  const DevServerReply missing = DevServerReply::error(404);
  const QByteArray expected = missing.head() + missing.head() + missing.body;
  EXPECT_TRUE(serveUntil([&] { return client.received().size() >= expected.size() || client.closed(); }));
  EXPECT_EQ(client.received(), expected);
}
