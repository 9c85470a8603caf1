/*
 * Runs NSURLConnection against a local test server and checks which reports reach the delegate, in
 * what order and on which thread. The fixture's probe starts a connection and runs the main loop
 * until the first event; expectNothingMore then runs the loop on and compares the whole event
 * list. Both use the fixture's current delegate, so a test that loops over cases installs a fresh
 * one before each probe.
 */
#include "DevServerFixture.h"
#include "Foundation/Dispatch.h"
#include "Foundation/RunLoop.h"
#include "Network/NSURLConnection.h"

#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Records what a connection reports, in order; optionally cancels at the response, as a probe does.
class ProbeDelegate : public NSURLConnectionDelegate {
public:
  void connectionWillSendRequestForAuthenticationChallenge(NSURLConnection&,
                                                          NSURLAuthenticationChallenge& challenge) override {
    note("challenge");
    realm = challenge.realm();
    challenge.continueWithoutCredential();
  }
  void connectionDidReceiveResponse(NSURLConnection& connection, const HTTPResponse& received) override {
    note("response");
    response = received;
    // The cancel happens inside the report itself, so an exact match of the event list later also
    // shows that cancelling does not produce a failure.
    if (cancelAtResponse) connection.cancel();
  }
  void connectionDidFailWithError(NSURLConnection&, const NSError& failed) override {
    note("failure");
    error = failed;
  }

  bool cancelAtResponse = true;
  QStringList events;
  bool offMainThread = false;
  QString realm;
  HTTPResponse response;
  NSError error;

private:
  void note(const char* event) {
    events.append(event);
    // Once set it stays set, so one check at the end covers every event this delegate received.
    offMainThread |= !Dispatch::isMainThread();
  }
};

class NSURLConnectionTest : public DevServerFixture {
protected:
  // Starts a connection, checks that nothing was reported inside the call, and runs until the first report.
  std::shared_ptr<NSURLConnection> probe(const QString& url) {
    auto connection = NSURLConnection::connectionWithRequest(QUrl(url), delegate);
    EXPECT_TRUE(delegate->events.isEmpty()) << "reported inside the starting call";
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return !delegate->events.isEmpty(); }, 30.0));
    return connection;
  }
  // Well past any time-out: nothing more may come, and no work may be left outstanding.
  void expectNothingMore(const QStringList& events) {
    // Twice the sixty-second time-out, so a time-out left armed would fire within this run and add
    // a failure to the list.
    RunLoop::main().runFor(120.0);
    EXPECT_EQ(delegate->events, events);
    EXPECT_FALSE(delegate->offMainThread);
    EXPECT_EQ(RunLoop::main().externalWork(), 0);
  }

  std::shared_ptr<ProbeDelegate> delegate = std::make_shared<ProbeDelegate>();
};

}  // namespace

// Any status is a response; a challenge is answered without a credential and its 401 reported as it is.
TEST_F(NSURLConnectionTest, EveryStatusReachesTheResponseAndCancellingEndsIt) {
  struct Case {
    const char* path;
    DevServerReply reply;
    QStringList events;
  };
  const std::vector<Case> cases{
      {"/probe/ok", DevServerReply::html(QStringLiteral("<p>好</p>")), {"response"}},
      {"/probe/missing", DevServerReply::error(404), {"response"}},
      {"/probe/guarded",
       DevServerReply::error(401).withHeader("WWW-Authenticate", "Basic realm=\"campus\""),
       {"challenge", "response"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // probe expects an empty event list right after the start, so events left from the previous
    // case would fail it.
    delegate = std::make_shared<ProbeDelegate>();
    server().setOverride(c.path, c.reply);
    auto connection = probe(rootUrl() + c.path);
    // probe returns at the first event, which for /probe/guarded is the challenge, so the response
    // needs a wait of its own. If it never comes, the comparison of the event lists fails.
    RunLoop::main().runUntil([&] { return delegate->events.contains("response"); }, 30.0);
    EXPECT_EQ(delegate->response.statusCode(), c.reply.status);
    EXPECT_EQ(delegate->response.URL(), QUrl(rootUrl() + c.path));
    expectNothingMore(c.events);
    // One request even for the guarded path: continuing without a credential must not send it a
    // second time.
    EXPECT_EQ(server().requestCount(c.path), 1);
  }
  // The delegate is the one from the last case, so the guarded case has to stay at the end of the
  // table.
  EXPECT_EQ(delegate->realm, "campus");
}

// Without a cancel the connection ends quietly after the body.
TEST_F(NSURLConnectionTest, AnUncancelledConnectionEndsQuietly) {
  delegate->cancelAtResponse = false;
  server().setOverride("/probe/page", DevServerReply::html(QString(20000, u'字')));
  auto connection = probe(rootUrl() + "/probe/page");
  EXPECT_EQ(delegate->response.statusCode(), 200);
  // The response can arrive while the body is still on its way, so the outstanding work is drained
  // before the list is checked.
  EXPECT_TRUE(RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 30.0));
  expectNothingMore({"response"});
}

TEST_F(NSURLConnectionTest, ASilentServerTimesOutAfterSixtySecondsOfLoopTime) {
  server().setOverride("/probe/silent", DevServerReply::silence());
  // Started without probe, which would run the loop on to the first event, here the time-out
  // itself, and so past the moment to be checked.
  auto connection = NSURLConnection::connectionWithRequest(QUrl(rootUrl() + "/probe/silent"), delegate);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount("/probe/silent") == 1; }, 10.0));
  // Takes the loop's clock as starting near zero with the test. If now() is 0.3, this runs 59.2
  // seconds and stops at 59.5; the next run ends at 60.5, so the failure must fall between the
  // two.
  RunLoop::main().runFor(59.5 - RunLoop::main().now());
  EXPECT_TRUE(delegate->events.isEmpty());
  RunLoop::main().runFor(1.0);
  ASSERT_EQ(delegate->events, QStringList{"failure"});
  EXPECT_EQ(delegate->error.domain(), NSURLErrorDomain);
  EXPECT_EQ(delegate->error.code(), NSURLErrorTimedOut);
  server().reset();
  expectNothingMore({"failure"});
}

TEST_F(NSURLConnectionTest, FailuresComeAfterTheCallWithURLErrors) {
  QTcpServer stopped;
  // Port 0 lets the system pick a free port. Closing the listener again leaves a port number on
  // which nobody answers, so connecting to it is refused.
  ASSERT_TRUE(stopped.listen(QHostAddress::LocalHost, 0));
  const quint16 port = stopped.serverPort();
  stopped.close();
  struct Case {
    QString url;
    qint64 code;
  };
  for (const Case& c : {Case{QStringLiteral("http://127.0.0.1:%1/probe").arg(port), NSURLErrorCannotConnectToHost},
                        Case{QStringLiteral("ftp://127.0.0.1/probe"), NSURLErrorUnsupportedURL},
                        Case{QStringLiteral("not a url"), NSURLErrorBadURL}}) {
    SCOPED_TRACE(c.url.toStdString());
    delegate = std::make_shared<ProbeDelegate>();
    // Even a URL that could be turned down on sight must fail later, because probe requires that
    // nothing was reported when the starting call returns.
    auto connection = probe(c.url);
    EXPECT_EQ(delegate->error.domain(), NSURLErrorDomain);
    EXPECT_EQ(delegate->error.code(), c.code);
    expectNothingMore({"failure"});
  }
}

// A connection cancelled at once, or whose delegate went away, reports nothing.
TEST_F(NSURLConnectionTest, CancelledOrOrphanedConnectionsReportNothing) {
  server().setOverride("/probe/ok", DevServerReply::html(QStringLiteral("ok")));
  // The loop does not run between the start and the cancel, so no report can have been delivered
  // through it yet.
  NSURLConnection::connectionWithRequest(QUrl(rootUrl() + "/probe/ok"), delegate)->cancel();
  RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 10.0);
  expectNothingMore({});

  auto orphaned = std::make_shared<ProbeDelegate>();
  NSURLConnection::connectionWithRequest(QUrl(rootUrl() + "/probe/ok"), orphaned);
  // Taken before the reset, which drops the test's only reference. If it has expired once the work
  // is done, the connection is not keeping its delegate alive.
  std::weak_ptr<ProbeDelegate> gone = orphaned;
  orphaned.reset();
  EXPECT_TRUE(RunLoop::main().runUntil([] { return RunLoop::main().externalWork() == 0; }, 30.0));
  EXPECT_TRUE(gone.expired());
}
