/*
 * Pins down what ServerProbe::answers takes for an answer: a body that is not empty, whatever its
 * status. The cases give it replies scripted on the local DevServer, that server's own start-up
 * page, addresses nobody can answer, and a server that stays silent.
 */
#include "Shell/ServerProbe.h"

#include "DevServerFixture.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

class ServerProbeTest : public DevServerFixture {};

}  // namespace

TEST_F(ServerProbeTest, AnyNonEmptyBodyIsAnAnswer) {
  struct Case {
    const char* what;
    DevServerReply reply;
    bool answers;
  };
  const Case cases[] = {
      {"JSON page", DevServerReply::data("application/json", R"({"isLast":0})", 200), true},
      {"error status with a body", DevServerReply::data("text/html", "<h1>busy</h1>", 503), true},
      {"empty body", DevServerReply::data("application/json", "", 200), false},
      {"connection closed", DevServerReply::closeConnection(), false},
  };
  const QString path = DevServer::longBasePath() + "/recommend/getRecommendPage";
  for (const Case& c : cases) {
    // The override goes by the server's path while the probe is given the full address, so both
    // must name the same page or the scripted reply is not the one tested.
    server().setOverride(path, c.reply);
    EXPECT_EQ(ServerProbe::answers(baseUrl() + "/recommend/getRecommendPage"), c.answers) << c.what;
  }
}

TEST_F(ServerProbeTest, TheSampleServerAnswersItsStartUpPage) {
  EXPECT_TRUE(ServerProbe::answers(baseUrl() + "/recommend/getRecommendPage"));
}

TEST_F(ServerProbeTest, NoServerOrNoUrlIsNoAnswer) {
  QTcpServer closed;
  // Port 0 lets the system pick a free port; once the listener is closed, its number is one where
  // nothing listens.
  ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
  const quint16 port = closed.serverPort();
  closed.close();
  EXPECT_FALSE(ServerProbe::answers(QStringLiteral("http://127.0.0.1:%1/recommend/getRecommendPage").arg(port)));
  EXPECT_FALSE(ServerProbe::answers(QString()));
  EXPECT_FALSE(ServerProbe::answers(QStringLiteral("not a url")));
}

// The caller is blocked, so the time-out runs on the wall clock, as on the phone.
TEST_F(ServerProbeTest, ASilentServerIsGivenUpAfterFiveSeconds) {
  server().setOverride(DevServer::longBasePath() + "/silent", DevServerReply::silence());
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(ServerProbe::answers(baseUrl() + "/silent"));
  // Five seconds less 5% is 4750 ms, so 4500 leaves some room below that.
  EXPECT_GE(clock.elapsed(), 4500) << "timers may fire up to 5% early";
  EXPECT_LT(clock.elapsed(), 20000) << "the request's own 60 s default, or no time-out";
}
