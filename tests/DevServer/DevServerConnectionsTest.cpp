// A connection's life as HTTP/1.1 clients (curl, scripts over a raw socket) expect it: it ends with the answer to a
// request that asks so, a client that ends its sending still gets every answer, answers keep the order of their
// requests, a HEAD is answered with the head of its GET alone and changes nothing its GET changes, a body the
// client holds back until asked for is asked for in its turn, and a request for another host than this machine is
// refused before any route sees it.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CommunityRoutes.h"
#include "CommunityStore.h"
#include "DevServerConnections.h"
#include "MessagingHub.h"
#include "DevServerFixture.h"
#include "PointsLedger.h"
#include "ServerThreadEvents.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTcpSocket>
#include <gtest/gtest.h>
#include <sys/socket.h>

namespace {

using ServerThreadEvents::serveUntil;

const QByteArray kGet = "GET /images/none HTTP/1.1\r\nHost: localhost\r\n\r\n";
const QByteArray kLate = "GET /late HTTP/1.1\r\nHost: localhost\r\n\r\n";
const QByteArray kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

// One connection as a raw client holds it: what it sent, what came back, and whether the server closed it.
class RawConnection {
public:
  explicit RawConnection(quint16 port) { socket_.connectToHost(QHostAddress::LocalHost, port); }

  void send(const QByteArray& bytes) { socket_.write(bytes); }
  // Shuts its sending side once all it wrote is out, as a client that has sent all its requests may.
  bool endSending() {
    const bool out =
        serveUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState && !socket_.bytesToWrite(); });
    return out && ::shutdown(int(socket_.socketDescriptor()), SHUT_WR) == 0;
  }
  bool waitForAnswers(qsizetype count) {
    return serveUntil([&] { return statuses().size() >= count || closed(); });
  }
  bool waitForClose() {
    return serveUntil([&] { return closed(); });
  }
  bool closed() {
    received_ += socket_.readAll();
    return socket_.state() == QAbstractSocket::UnconnectedState;
  }
  const QByteArray& received() {
    received_ += socket_.readAll();
    return received_;
  }
  // The status of each answer come so far, interim ones included.
  QList<int> statuses() {
    QList<int> found;
    const QByteArray& bytes = received();
    for (qsizetype at = bytes.indexOf("HTTP/1.1 "); at >= 0; at = bytes.indexOf("HTTP/1.1 ", at + 1))
      found.append(bytes.mid(at + 9, 3).toInt());
    return found;
  }

private:
  QTcpSocket socket_;
  QByteArray received_;
};

class DevServerConnectionsTest : public DevServerFixture {
protected:
  void SetUp() override { server().setOverride("/late", DevServerReply::data("text/plain", "late").withDelay(0.05)); }
};

}  // namespace

// What is sent after the request that ends the connection is neither read nor acted on, and the server closes at
// once rather than after its idle time-out.
TEST_F(DevServerConnectionsTest, TheAnswerToARequestThatEndsTheConnectionIsItsLast) {
  const QByteArray after = "GET /images/after HTTP/1.1\r\nHost: localhost\r\n\r\n";
  const QByteArray hub = MessagingHub::path().toLatin1();
  const struct {
    const char* name;
    QByteArray first;
    QList<int> statuses;
    bool ends;
    QByteArray connection;  // what the first answer's Connection field says, if it has one
  } cases[] = {
      {"Connection: close", "GET /images/none HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n", {404}, true,
       "close"},
      {"close among other options",
       "GET /images/none HTTP/1.1\r\nHost: localhost\r\nConnection: keep-alive, Close\r\n\r\n", {404}, true, "close"},
      {"HTTP/1.0", "GET /images/none HTTP/1.0\r\n\r\n", {404}, true, "close"},
      {"a late answer", "GET /late HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n", {200}, true, "close"},
      // HTTP/1.0 ends a connection unless its answer says otherwise.
      {"HTTP/1.0 kept alive", "GET /images/none HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", {404, 404}, false,
       "keep-alive"},
      {"an option that only holds the word", "GET /images/none HTTP/1.1\r\nHost: localhost\r\nConnection: closed\r\n\r\n",
       {404, 404}, false, {}},
      // HTTP/1.0 knows no upgrade: answered as a plain request, not handed to the hub.
      {"an upgrade of HTTP/1.0", "GET " + hub + " HTTP/1.0\r\nConnection: Upgrade\r\nUpgrade: websocket\r\n\r\n", {404},
       true, "close"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server().clearRequests();
    RawConnection client(server().port());
    client.send(c.first + after);
    if (c.ends) {
      EXPECT_TRUE(client.waitForClose());
    } else {
      EXPECT_TRUE(client.waitForAnswers(2));
      EXPECT_FALSE(client.closed());
    }
    EXPECT_EQ(client.statuses(), c.statuses);
    const QByteArray& received = client.received();
    const QByteArray firstHead = received.first(std::max<qsizetype>(0, received.indexOf("\r\n\r\n")));
    EXPECT_EQ(firstHead.contains("\r\nConnection: "), !c.connection.isEmpty()) << firstHead.constData();
    if (!c.connection.isEmpty())
      EXPECT_TRUE(firstHead.contains(QByteArray("\r\nConnection: " + c.connection))) << firstHead.constData();
    EXPECT_EQ(server().requestCount("/images/after"), c.ends ? 0 : 1);
  }
}

// A client that sends its requests and then shuts its sending side still reads every answer, late ones included,
// before the server closes.
TEST_F(DevServerConnectionsTest, AClientThatEndsItsSendingGetsEveryAnswerBeforeTheClose) {
  const int many = DevServerConnections::kRequestsPerTurn * 2 + 1;
  const struct {
    const char* name;
    QByteArray sent;
    QList<int> statuses;
  } cases[] = {
      {"one request", kGet, {404}},
      {"more than a turn's requests", kGet.repeated(many), QList<int>(many, 404)},
      {"a late answer last", kGet + kLate, {404, 200}},
      {"an unfinished request after them", kGet + "GET /images/none HTTP/1.1\r\nHo", {404}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection client(server().port());
    client.send(c.sent);
    ASSERT_TRUE(client.endSending());
    EXPECT_TRUE(client.waitForClose());
    EXPECT_EQ(client.statuses(), c.statuses);
  }
}

// Answers go in the order of their requests: a late one holds back those after it, which are read only once it is
// out.
TEST_F(DevServerConnectionsTest, ALateAnswerHoldsBackTheAnswersAfterIt) {
  RawConnection client(server().port());
  client.send(kGet + kLate + kGet);
  EXPECT_TRUE(client.waitForAnswers(3));
  EXPECT_EQ(client.statuses(), (QList<int>{404, 200, 404}));
}

// A HEAD is answered with the head its GET would have, the body's length included, and no body: the answer to the
// GET after it on the connection is read where it starts.
TEST_F(DevServerConnectionsTest, AHeadIsAnsweredWithTheHeadOfItsGetAlone) {
  const struct {
    const char* path;
    int status;
  } cases[] = {
      {"/community/config", 200},
      {"/PrivacyPolicy.html", 200},
      {"/vorlaversion1/version1_3/recommend/getRecommendPage", 200},
      {"/images/none", 404},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    DevServerRequest get;
    get.method = "GET";
    get.path = c.path;
    const DevServerReply answer = server().answer(get);
    ASSERT_EQ(answer.status, c.status);
    RawConnection client(server().port());
    client.send("HEAD " + QByteArray(c.path) + " HTTP/1.1\r\nHost: localhost\r\n\r\nGET " + c.path +
                " HTTP/1.1\r\nHost: localhost\r\n\r\n");
    const QByteArray expected = answer.head() + answer.head() + answer.body;
    EXPECT_TRUE(serveUntil([&] { return client.received().size() >= expected.size() || client.closed(); }));
    EXPECT_EQ(client.received(), expected);
  }
}

// The GETs that change what the server keeps: a HEAD of each is answered with the head its GET then has, and
// leaves what the GET changes as it was.
TEST_F(DevServerConnectionsTest, AHeadChangesNothingItsGetChanges) {
  // A student of the case's own, logged in to the application and to the community, with one of each unread.
  struct Student {
    qint64 userId = 0;
    QByteArray token;
    QByteArray communityToken;
    QString uid;
  };
  const auto newStudent = [] {
    static int registered = 0;
    Student student;
    student.userId = *server().accounts()->add(QStringLiteral("1352%1").arg(registered++, 7, 10, QLatin1Char('0')),
                                               QStringLiteral("secret12"));
    student.token = server().accounts()->issueToken(student.userId).toLatin1();
    DevServerRequest login;
    login.method = "POST";
    login.path = CommunityRoutes::basePath() + "/user/login";
    login.body = QJsonDocument(QJsonObject{{"platform_type", 15},
                                           {"usid", QString::number(student.userId)},
                                           {"name", "x"},
                                           {"token", QString::fromLatin1(student.token)}})
                     .toJson();
    const QJsonObject data = QJsonDocument::fromJson(server().answer(login).body).object().value("data").toObject();
    student.communityToken = data.value("session_token").toString().toLatin1();
    student.uid = data.value("user").toObject().value("uid").toString();
    server().community()->setUnread(student.uid, CommunityStore::Unread{1, 1, 1, 1});
    return student;
  };
  using Unread = CommunityStore::Unread;
  const auto unread = [](int Unread::*kind) {
    return [kind](const Student& student) { return server().community()->unread(student.uid).*kind; };
  };
  const auto community = [](const char* route) {
    return [route](const Student&) -> QString { return CommunityRoutes::basePath() + route; };
  };
  const struct {
    const char* name;
    std::function<QString(const Student&)> path;
    bool community;  // asked with the community's token, else with the application's
    std::function<qint64(const Student&)> kept;
  } cases[] = {
      {"comments received", community("/me/comments/received"), true, unread(&Unread::comments)},
      {"likes received", community("/me/likes/received"), true, unread(&Unread::likes)},
      {"notices", community("/me/notices"), true, unread(&Unread::notices)},
      {"mentions", community("/me/feeds/mentioned"), true, unread(&Unread::mentions)},
      {"an article's details count its read",
       [](const Student& student) -> QString {
         return DevServer::longBasePath() + QStringLiteral("/page/getPageOtherInfo/%1/101").arg(student.userId);
       },
       false,
       [](const Student& student) {
         return server().accounts()->points()->standing(student.userId).today[size_t(PointsLedger::Task::Read)];
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Student student = newStudent();
    const QByteArray field = c.community ? CommunityRoutes::kTokenField : AccountRoutes::kUserTokenField;
    const QByteArray token = c.community ? student.communityToken : student.token;
    const QByteArray path = c.path(student).toLatin1();
    const qint64 before = c.kept(student);
    RawConnection client(server().port());
    client.send("HEAD " + path + " HTTP/1.1\r\nHost: localhost\r\n" + field + ": " + token + "\r\n\r\n");
    ASSERT_TRUE(serveUntil([&] { return client.received().contains("\r\n\r\n") || client.closed(); }));
    EXPECT_EQ(c.kept(student), before) << "after the HEAD";
    DevServerRequest get;
    get.method = "GET";
    get.path = QString::fromLatin1(path);
    get.headers.append({field, token});
    const DevServerReply answer = server().answer(get);
    EXPECT_NE(c.kept(student), before) << "after the GET";
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(client.received(), answer.head());
  }
}

// Whatever a page whose name was made to point at this machine sends, no route sees it: refused before the route
// is looked for, the hub's upgrade included, while the loopback names are served.
TEST_F(DevServerConnectionsTest, ARequestForAnotherHostIsRefusedBeforeAnyRoute) {
  const QByteArray port = QByteArray::number(server().port());
  const QByteArray upgrade = "GET " + MessagingHub::path().toLatin1() +
                             " HTTP/1.1\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
  const struct {
    const char* name;
    QByteArray request;
    int status;
  } cases[] = {
      {"a page's name", "GET /community/config HTTP/1.1\r\nHost: rebind.example:" + port + "\r\n\r\n", 421},
      {"the hub's upgrade for a page's name", upgrade + "Host: rebind.example:" + port + "\r\n\r\n", 421},
      {"a login for a page's name",
       "POST /vorlaversion1/version1_3/user/login HTTP/1.1\r\nHost: rebind.example\r\nContent-Length: 2\r\n\r\n{}", 421},
      {"127.0.0.1", "GET /community/config HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", 200},
      {"localhost", "GET /community/config HTTP/1.1\r\nHost: localhost:" + port + "\r\n\r\n", 200},
      {"the hub's upgrade for 127.0.0.1", upgrade + "Host: 127.0.0.1:" + port + "\r\n\r\n", 101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server().clearRequests();
    RawConnection client(server().port());
    client.send(c.request);
    EXPECT_TRUE(client.waitForAnswers(1));
    ASSERT_FALSE(client.statuses().isEmpty());
    EXPECT_EQ(client.statuses().first(), c.status);
    if (c.status == 421) {
      EXPECT_TRUE(client.waitForClose());
      EXPECT_TRUE(client.received().startsWith("HTTP/1.1 421 Misdirected Request\r\n"));
      EXPECT_TRUE(server().requests().isEmpty()) << "no route saw it";
    }
  }
}

// A client that waits before it sends a body is asked for it once the body is admitted and the answers before it
// are out; one that will not be taken is refused at once; an HTTP/1.0 client is never asked.
TEST_F(DevServerConnectionsTest, ABodyTheClientHoldsBackIsAskedForInItsTurn) {
  const QByteArray expecting =
      "POST /images/none HTTP/1.1\r\nHost: localhost\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\n";
  const QByteArray tooLarge = "POST /images/none HTTP/1.1\r\nHost: localhost\r\nExpect: 100-continue\r\nContent-Length: " +
                              QByteArray::number(DevServer::kDefaultBodyBytes + 1) + "\r\n\r\n";
  const struct {
    const char* name;
    QByteArray first;
    QByteArray body;  // sent once the server asks for it
    QList<int> statuses;
  } cases[] = {
      {"a body within its route's bound", expecting, "hello", {100, 404}},
      {"after a late answer", kLate + expecting, "hello", {200, 100, 404}},
      {"a body past its route's bound", tooLarge, {}, {413}},
      {"HTTP/1.0, its body sent at once",
       "POST /images/none HTTP/1.0\r\nExpect: 100-continue\r\nContent-Length: 5\r\n\r\nhello",
       {},
       {404}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawConnection client(server().port());
    client.send(c.first);
    if (!c.body.isEmpty()) {
      ASSERT_TRUE(serveUntil([&] { return client.received().contains(kContinue) || client.closed(); }));
      client.send(c.body);
    }
    EXPECT_TRUE(client.waitForAnswers(c.statuses.size()));
    EXPECT_EQ(client.statuses(), c.statuses);
  }
}
