/*
 * Checks the asynchronous client and the blocking request against a local development server whose
 * replies are set path by path. An asynchronous request reports into an Outcome that counts its
 * blocks, while the test drives the main run loop until the answer comes and then further, to
 * catch a block that runs twice. Replies are set before a request is sent, and the server's record
 * of what it received is read afterwards. The asynchronous time-outs follow the loop's clock,
 * which the tests move forward themselves; the blocking request is timed in real time.
 */
#include "DevServerFixture.h"
#include "HTTPClientTestAPI.h"
#include "TestEnvironment.h"
#include "Foundation/Dispatch.h"
#include "Foundation/FileManager.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Sandbox.h"
#include "Network/HTTPClient.h"
#include "Network/SynchronousRequest.h"
#include "Network/URLError.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

// Records every block a request calls, and where.
struct Outcome {
  // Counts instead of flags, so a block that runs twice, or a success followed by a failure, shows
  // up in calls().
  int successes = 0;
  int failures = 0;
  // Sticky: both blocks OR into it, so one call on a wrong thread stays recorded even if a later
  // one is on the right thread.
  bool offMainThread = false;
  QJsonValue object;
  HTTPResponse response;
  NSError error;

  int calls() const { return successes + failures; }
  // The block holds the address of this Outcome. The object must stay where it is and outlive the
  // request: a copy made after handing out the block would never see the result.
  HTTPClient::Success success() {
    return [this](const QJsonValue& value, const HTTPResponse& reply) {
      ++successes;
      offMainThread |= !Dispatch::isMainThread();
      object = value;
      response = reply;
    };
  }
  HTTPClient::Failure failure() {
    return [this](const NSError& failed, const HTTPResponse& reply) {
      ++failures;
      offMainThread |= !Dispatch::isMainThread();
      error = failed;
      response = reply;
    };
  }
};

// Wider than the client's default list as far as the tests below show: text/html is accepted with
// this set and refused with the default one.
const QSet<QString> kAppContentTypes{"application/json", "text/json", "text/javascript", "text/html", "text/plain"};

class HTTPClientTest : public DevServerFixture {
protected:
  // path() is the key under which the server keeps replies and counts, and url() is the same path
  // as a client asks for it. A test passes the same tail to both, or it would set a reply for one
  // address and request another.
  static QString path(const QString& tail) { return DevServer::longBasePath() + tail; }
  static QString url(const QString& tail) { return rootUrl() + path(tail); }

  // Sends through a client that is dropped at once, checks that nothing ran before the call returned, and waits
  // for the answer; then moves well past any time-out to catch a second block.
  Outcome run(const std::function<void(HTTPClient&, Outcome&)>& send,
              const std::function<void(HTTPClient&)>& configure = {}) {
    // Declared outside the inner block because the request's blocks still point at it after the
    // client is gone. It is returned only after the loop has run well past the answer.
    Outcome outcome;
    {
      auto client = HTTPClient::manager();
      if (configure) configure(*client);
      send(*client, outcome);
      EXPECT_EQ(outcome.calls(), 0) << "a block ran inside the sending call";
    }
    // An expectation, not an assertion: if no answer comes within 30 s the helper still returns,
    // with both counts at zero, and the calling test fails on its own checks as well.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return outcome.calls() > 0; }, 30.0));
    RunLoop::main().runFor(120.0);
    EXPECT_EQ(outcome.calls(), 1);
    EXPECT_FALSE(outcome.offMainThread);
    // With the request over and its client destroyed, the loop must have no outside work left on
    // its count.
    EXPECT_EQ(RunLoop::main().externalWork(), 0);
    return outcome;
  }

  Outcome get(const QString& address, const std::optional<QJsonObject>& parameters = std::nullopt,
              const std::function<void(HTTPClient&)>& configure = {}) {
    // The two blocks are made inside the lambda because the Outcome they write to is the local of
    // run(), which does not exist yet when get() is called. Capturing the arguments by reference
    // is sound here since run() calls the lambda before it returns.
    return run([&](HTTPClient& client, Outcome& o) { client.GET(address, parameters, o.success(), o.failure()); },
               configure);
  }
  Outcome post(const QString& address, const std::optional<QJsonObject>& parameters,
               const std::function<void(HTTPClient&)>& configure = {}) {
    return run([&](HTTPClient& client, Outcome& o) { client.POST(address, parameters, o.success(), o.failure()); },
               configure);
  }
};

TEST_F(HTTPClientTest, GetDeliversParsedJsonOnceOnTheMainQueue) {
  Outcome outcome = get(url("/recommend/getRecommendPage"));
  ASSERT_EQ(outcome.successes, 1);
  EXPECT_EQ(outcome.response.statusCode(), 200);
  EXPECT_EQ(outcome.response.MIMEType(), "application/json");
  // No reply is set for this path, so the three entries come from the server's own route.
  EXPECT_EQ(outcome.object.toObject().value("chosenList").toArray().size(), 3);
  EXPECT_FALSE(outcome.response.data().isEmpty());
  EXPECT_EQ(server().requestCount(path("/recommend/getRecommendPage")), 1);
}

struct ReplyCase {
  // Used as the trace text, so a failing check names its row.
  const char* name;
  DevServerReply reply;
  QSet<QString> acceptable;
  // Expected: an empty domain means success.
  QString domain;
  // Compared only when a domain is given, as is the description; the 0 and the empty text in the
  // success rows are never looked at.
  qint64 code;
  const char* descriptionPart;
};

TEST_F(HTTPClientTest, RepliesAreJudgedByStatusContentTypeAndBody) {
  // The same kind of body can pass or fail by the list in force. HTML carrying {"a":1} is refused
  // under the default list although it would parse, which shows that the type is judged before the
  // body, and it is accepted under the app's list. There the type arrives as "text/html;
  // charset=utf-8", so the parameter after the semicolon must not count in the match.
  const QSet<QString> defaults = HTTPClient::defaultAcceptableContentTypes();
  const QSet<QString> htmlOnly{"text/html"};
  const ReplyCase cases[] = {
      {"server error", DevServerReply(QJsonObject{{"ok", 0}}, 500), defaults, NSURLErrorDomain,
       NSURLErrorBadServerResponse, "(500)"},
      {"not found", DevServerReply::error(404), kAppContentTypes, NSURLErrorDomain, NSURLErrorBadServerResponse,
       "(404)"},
      {"refused type", DevServerReply::data("application/xml", "<a/>"), defaults, NSURLErrorDomain,
       NSURLErrorCannotDecodeContentData, "application/xml"},
      {"html refused by the default list", DevServerReply::data("text/html", "{\"a\":1}"), defaults, NSURLErrorDomain,
       NSURLErrorCannotDecodeContentData, "text/html"},
      {"json refused when only html is accepted", DevServerReply(QJsonObject{{"code", "200"}}), htmlOnly,
       NSURLErrorDomain, NSURLErrorCannotDecodeContentData, "application/json"},
      {"malformed json", DevServerReply::data("application/json", "{\"a\": [1, 2"), defaults, NSCocoaErrorDomain,
       NSPropertyListReadCorruptError, "correct format"},
      {"html that is no json", DevServerReply::html("<p>你好</p>"), kAppContentTypes, NSCocoaErrorDomain,
       NSPropertyListReadCorruptError, "correct format"},
      {"html carrying json",
       DevServerReply::data("text/html; charset=utf-8", "{\"a\":1}"),
       kAppContentTypes,
       {},
       0,
       ""},
      {"json only html may carry", DevServerReply::data("text/html", "{\"code\":\"200\"}"), htmlOnly, {}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row reuses one path, its reply taking the place of the row before.
    server().setOverride(path("/case"), c.reply);
    Outcome outcome =
        get(url("/case"), std::nullopt, [&](HTTPClient& client) { client.setAcceptableContentTypes(c.acceptable); });
    if (c.domain.isEmpty()) {
      EXPECT_EQ(outcome.successes, 1) << qPrintable(outcome.error.localizedDescription());
      // Each body that succeeds is an object with one member. An undefined value would turn into
      // an empty object of size 0 here, so this also shows that the body was parsed.
      EXPECT_EQ(outcome.object.toObject().size(), 1);
    } else {
      ASSERT_EQ(outcome.failures, 1);
      EXPECT_EQ(outcome.error.domain(), c.domain);
      EXPECT_EQ(outcome.error.code(), c.code);
      EXPECT_TRUE(outcome.error.localizedDescription().contains(c.descriptionPart))
          << qPrintable(outcome.error.localizedDescription());
    }
  }
}

TEST_F(HTTPClientTest, TopLevelValuesNullsAndEmptyBodiesPassAsTheyCome) {
  // A bare number is a whole JSON document. toInt() gives 0 for anything that is no number, so a
  // dropped value could not pass as 42.
  server().setOverride(path("/number"), DevServerReply::data("application/json", "42"));
  EXPECT_EQ(get(url("/number")).object.toInt(), 42);

  server().setOverride(path("/null"), DevServerReply::data("application/json", "{\"userPhoto\":null}"));
  // A missing key would read as undefined, for which isNull() is false. The check therefore proves
  // that the key survived along with its null.
  EXPECT_TRUE(get(url("/null")).object.toObject().value("userPhoto").isNull());

  // Neither a type nor a body: the reply must still succeed under the default list of types, and
  // its object is undefined, not null, so a caller can tell "nothing was sent" from a JSON null.
  DevServerReply empty = DevServerReply::data("", "", 204);
  server().setOverride(path("/empty"), empty);
  Outcome outcome = get(url("/empty"));
  EXPECT_EQ(outcome.successes, 1);
  EXPECT_TRUE(outcome.object.isUndefined());
  EXPECT_EQ(outcome.response.statusCode(), 204);
}

TEST_F(HTTPClientTest, RawRepliesGiveTheBytesForAnyTypeButStillNeed2xx) {
  // Raw mode leaves the body unparsed. The body used below is valid JSON on purpose, so an
  // undefined object means that parsing was skipped, not that it failed.
  auto raw = [](HTTPClient& client) { client.setResponseSerialization(HTTPClient::ResponseSerialization::Raw); };
  server().setOverride(path("/raw"), DevServerReply::data("application/octet-stream", "{\"addFriendsResult\":1}"));
  Outcome outcome = get(url("/raw"), std::nullopt, raw);
  ASSERT_EQ(outcome.successes, 1);
  EXPECT_TRUE(outcome.object.isUndefined());
  EXPECT_EQ(outcome.response.data(), "{\"addFriendsResult\":1}");

  server().setOverride(path("/raw"), DevServerReply::error(503));
  // Skipping the type and the parser does not skip the status: a 503 is still a failure in raw
  // mode.
  EXPECT_EQ(get(url("/raw"), std::nullopt, raw).error.code(), NSURLErrorBadServerResponse);
}

// A reply longer than the bound fails as a network error, through the client and the synchronous request alike;
// one of exactly the bound is read.
TEST_F(HTTPClientTest, RepliesPastTheBoundFailAsANetworkError) {
  auto raw = [](HTTPClient& client) { client.setResponseSerialization(HTTPClient::ResponseSerialization::Raw); };
  // One body has exactly the bound's length and the other a single byte more. The pair sits on
  // both sides of the limit and catches a comparison that is off by one.
  const QByteArray bound(URLError::kMaxReplyBytes, 'x');
  server().setOverride(path("/long"), DevServerReply::data("application/octet-stream", bound + 'x'));
  server().setOverride(path("/bound"), DevServerReply::data("application/octet-stream", bound));
  const Outcome tooLong = get(url("/long"), std::nullopt, raw);
  EXPECT_EQ(tooLong.failures, 1);
  EXPECT_EQ(tooLong.error.code(), NSURLErrorDataLengthExceedsMaximum);
  // The part read before giving up is not handed out; a caller never receives a cut-off body as if
  // it were data.
  EXPECT_TRUE(tooLong.response.data().isEmpty());
  EXPECT_EQ(get(url("/bound"), std::nullopt, raw).response.data().size(), bound.size());

  const auto synchronous = SynchronousRequest::sendSynchronousRequest(QUrl(url("/long")), 30.0);
  ASSERT_FALSE(synchronous.succeeded());
  EXPECT_EQ(synchronous.error->code(), NSURLErrorDataLengthExceedsMaximum);
  EXPECT_TRUE(synchronous.data.isEmpty());
}

TEST_F(HTTPClientTest, UnusableAddressesFailAfterTheCallReturns) {
  // Each row goes through get(), and so through run(), which checks that no block ran before the
  // sending call returned. Even an address refused without any network traffic has to be reported
  // later, from the loop.
  const struct {
    QString address;
    qint64 code;
  } cases[] = {
      {"", NSURLErrorBadURL},
      {"not a url", NSURLErrorBadURL},
      {"ftp://127.0.0.1/x", NSURLErrorUnsupportedURL},
      // A dot segment, escaped or not, would climb the path: Qt decodes "%2E", so no escape survives to the wire.
      {"http://127.0.0.1/page/%2E%2E/user", NSURLErrorBadURL},
      {"http://127.0.0.1/page/../user", NSURLErrorBadURL},
      {"http://127.0.0.1/page/%2E/user", NSURLErrorBadURL}};
  for (const auto& c : cases) {
    SCOPED_TRACE(qPrintable(c.address));
    EXPECT_EQ(get(c.address).error.code(), c.code);
  }
}

TEST_F(HTTPClientTest, ClosedPortFailsWithCannotConnect) {
  // Listening on port 0 lets the system pick a free port, and closing the server leaves that port
  // without a listener. The number is read before close(), since a closed server reports 0.
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 port = probe.serverPort();
  probe.close();
  Outcome outcome = get(QStringLiteral("http://127.0.0.1:%1/x").arg(port));
  ASSERT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.error.domain(), NSURLErrorDomain);
  EXPECT_EQ(outcome.error.code(), NSURLErrorCannotConnectToHost);
  // No HTTP reply ever came, so the response given to the block is the invalid one and a status
  // must not be read from it.
  EXPECT_FALSE(outcome.response.isValid());
}

TEST_F(HTTPClientTest, SilentServerTimesOutAfterSixtySecondsOfLoopTime) {
  server().setOverride(path("/silent"), DevServerReply::silence());
  Outcome outcome;
  // Sent directly and not through get(), because run() would move straight past the time-out,
  // while this test needs to stop just short of it.
  HTTPClient::manager()->GET(url("/silent"), std::nullopt, outcome.success(), outcome.failure());
  // Waiting until the server has the request makes sure the time-out hits a request waiting for
  // its reply and not one still connecting.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return server().requestCount(path("/silent")) == 1; }, 10.0));
  // The case started at loop time 0, when the request was sent.
  RunLoop::main().runFor(59.5 - RunLoop::main().now());
  EXPECT_EQ(outcome.calls(), 0);
  // The first stop is at 59.5 s of loop time and this one at 61.5 s, so a time-out of 60 s must
  // fall between the two checks.
  RunLoop::main().runFor(2.0);
  ASSERT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.error.code(), NSURLErrorTimedOut);
  EXPECT_EQ(outcome.error.localizedDescription(), "The request timed out.");
  EXPECT_EQ(RunLoop::main().externalWork(), 0);
  // The server letting go of the connection now must not bring a second block.
  server().reset();
  RunLoop::main().runFor(120.0);
  EXPECT_EQ(outcome.calls(), 1);
}

TEST_F(HTTPClientTest, HarnessDropsRequestsLeftInFlightWithoutCallingThem) {
  server().setOverride(path("/silent"), DevServerReply::silence());
  // The blocks point at this local. If a request stayed in flight after its test ended, a late
  // block would write into an object that is gone, which is why abandoned requests must be dropped
  // without calling either block.
  Outcome outcome;
  HTTPClient::manager()->GET(url("/silent"), std::nullopt, outcome.success(), outcome.failure());
  ASSERT_TRUE(RunLoop::main().runUntil([] { return server().requestCount(path("/silent")) == 1; }, 10.0));
  HTTPClientTestAPI::abandonRunningRequests();
  // Dropping takes effect at once: the count is already zero before the loop runs again.
  EXPECT_EQ(RunLoop::main().externalWork(), 0);
  server().reset();
  RunLoop::main().runFor(120.0);
  EXPECT_EQ(outcome.calls(), 0);
}

TEST_F(HTTPClientTest, ARequestCanShortenItsTimeout) {
  server().setOverride(path("/silent"), DevServerReply::silence());
  Outcome outcome;
  auto client = HTTPClient::manager();
  // The interval is set before sending and the client is released right after it, so the request
  // has to carry its own interval once the client is gone.
  client->setTimeoutInterval(5.0);
  client->POST(url("/silent"), QJsonObject{{"a", 1}}, outcome.success(), outcome.failure());
  client.reset();
  // The wait is capped at 4 s, below the 5 s interval, so the request cannot time out unnoticed
  // here. The 5 s that follow then carry the loop past the deadline, however long the wait took.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return server().requestCount(path("/silent")) == 1; }, 4.0));
  RunLoop::main().runFor(5.0);
  ASSERT_EQ(outcome.failures, 1);
  EXPECT_EQ(outcome.error.code(), NSURLErrorTimedOut);
  RunLoop::main().runFor(120.0);
  EXPECT_EQ(outcome.calls(), 1);
}

// Requests a silent server holds take every connection the shared pool opens to it; when they are given up on
// their connections close, and the next request goes out on a fresh one.
TEST_F(HTTPClientTest, RequestsGivenUpOnFreeTheirConnectionsForTheNext) {
  server().setOverride(path("/silent"), DevServerReply::silence());
  // Sized once and never grown: growing the vector would move the outcomes while the blocks still
  // hold their old addresses.
  std::vector<Outcome> silent(6);
  auto client = HTTPClient::manager();
  client->setTimeoutInterval(5.0);
  for (auto& outcome : silent) client->GET(url("/silent"), std::nullopt, outcome.success(), outcome.failure());
  // All six must have arrived before any is given up; this shows that they hold six connections at
  // the same time.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return server().requestCount(path("/silent")) == 6; }, 4.0));
  RunLoop::main().runFor(5.0);
  for (auto& outcome : silent) EXPECT_EQ(outcome.failures, 1);
  EXPECT_EQ(get(url("/recommend/getRecommendPage")).successes, 1);
}

TEST_F(HTTPClientTest, PostSendsTheParametersAsJsonOrNoBodyAtAll) {
  const QJsonObject focus{{"focusStr", QJsonArray{3, 5}}};
  EXPECT_EQ(post(url("/recommend/getRecommendPage"), focus).failures, 1);  // the route only answers GET
  // The server records a request even when its route refuses it, so the failed POST can still be
  // examined.
  auto received = server().requests(path("/recommend/getRecommendPage"));
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].header("Content-Type"), "application/json");
  // Compared as JSON values, so spacing and the order of members in the sent text do not matter.
  EXPECT_EQ(received[0].json(), QJsonValue(focus));

  server().setOverride(path("/user/doCollect"), DevServerReply(QJsonObject{{"collectResult", 1}}));
  EXPECT_EQ(post(url("/user/doCollect"), std::nullopt).object.toObject().value("collectResult").toInt(), 1);
  ASSERT_EQ(server().requestCount(path("/user/doCollect")), 1);
  // No parameters means a body of zero bytes, not an empty object written as "{}".
  EXPECT_TRUE(server().requests(path("/user/doCollect"))[0].body.isEmpty());
}

TEST_F(HTTPClientTest, FormPostAndQueryGetEscapeChineseTextAsUtf8) {
  // A QJsonObject keeps its members sorted by key, so the body below begins with email and ends
  // with username whatever the order here. The values are chosen for the escaping: an unescaped
  // "&" would split the email field in two and a plain "+" would be read back as a space.
  const QJsonObject parameters{{"username", "小明 同学"}, {"id", 12}, {"is_access", "1"}, {"email", "a+b&c@x.cn"}};
  server().setOverride("/form", DevServerReply(QJsonObject{{"code", "200"}}));
  post(rootUrl() + "/form", parameters,
       [](HTTPClient& client) { client.setRequestSerialization(HTTPClient::RequestSerialization::Form); });
  auto form = server().requests("/form");
  ASSERT_EQ(form.size(), 1);
  EXPECT_EQ(form[0].header("Content-Type"), "application/x-www-form-urlencoded");
  // Each Chinese character becomes its three UTF-8 bytes, 小 giving %E5%B0%8F, and the space is
  // written %20 instead of "+". The number 12 is sent as its digits.
  EXPECT_EQ(form[0].body, "email=a%2Bb%26c%40x.cn&id=12&is_access=1&username=%E5%B0%8F%E6%98%8E%20%E5%90%8C%E5%AD%A6");
  EXPECT_EQ(form[0].formFields().value("username"), "小明 同学");
  EXPECT_EQ(form[0].formFields().value("email"), "a+b&c@x.cn");

  get(rootUrl() + "/form?page=1", parameters);
  // The query is not part of the path the server counts by, so the POST and the GET are listed
  // together under "/form" and the GET is the second.
  auto query = server().requests("/form");
  ASSERT_EQ(query.size(), 2);
  EXPECT_EQ(query[1].method, "GET");
  EXPECT_TRUE(query[1].body.isEmpty());
  EXPECT_TRUE(query[1].query.contains("username=%E5%B0%8F%E6%98%8E%20%E5%90%8C%E5%AD%A6"))
      << qPrintable(query[1].query);
  // The address already had a query; the parameters go behind it with "&", and the existing item
  // keeps its place in front.
  EXPECT_TRUE(query[1].query.startsWith("page=1&"));
  EXPECT_EQ(query[1].queryItem("username"), "小明 同学");
  EXPECT_EQ(query[1].queryItem("email"), "a+b&c@x.cn");
  EXPECT_EQ(query[1].queryItem("id"), "12");
}

TEST_F(HTTPClientTest, SetCookieIsReadAndCookieHeaderSentOnlyWhenSet) {
  DevServerReply withCookie = DevServerReply(QJsonObject{{"code", "200"}});
  withCookie.withHeader("Set-Cookie", "sid=abc123; Path=/; HttpOnly");
  server().setOverride("/login", withCookie);
  Outcome outcome = post(rootUrl() + "/login", QJsonObject{{"name", "x"}});
  // The reply wrote "Set-Cookie" and the lookup is in lower case, so names must match without
  // regard to case. The value comes back whole, attributes included.
  EXPECT_EQ(outcome.response.valueForHTTPHeaderField("set-cookie"), "sid=abc123; Path=/; HttpOnly");

  server().setOverride("/friends", DevServerReply(QJsonObject{{"code", "200"}}));
  get(rootUrl() + "/friends");
  get(rootUrl() + "/friends", std::nullopt, [](HTTPClient& client) { client.setValue("sid=abc123", "Cookie"); });
  auto received = server().requests("/friends");
  ASSERT_EQ(received.size(), 2);
  // The login reply set a cookie just before, yet this request carries none: cookies are not
  // stored and sent back on their own. A caller who wants one sets the header, as the second
  // request does.
  EXPECT_FALSE(received[0].hasHeader("Cookie"));
  EXPECT_EQ(received[1].header("Cookie"), "sid=abc123");
}

// The clients share one pool, which opens up to six connections to a server: five slow requests do not hold a
// sixth, and the answers come as they arrive.
TEST_F(HTTPClientTest, RequestsRunInParallelAndAnswerInArrivalOrder) {
  // The half second keeps all five answers back long enough for the five requests to be on the
  // server together.
  server().setOverride(path("/slow"), DevServerReply(QJsonObject{{"n", "slow"}}).withDelay(0.5));
  server().setOverride(path("/fast"), DevServerReply(QJsonObject{{"n", "fast"}}));
  QStringList order;
  std::vector<Outcome> slow(5);
  for (auto& outcome : slow) {
    // The success block is written out here because it has to note the order as well; it counts
    // into the same Outcome the failure block uses.
    HTTPClient::manager()->GET(
        url("/slow"), std::nullopt,
        [&](const QJsonValue& v, const HTTPResponse&) {
          ++outcome.successes;
          order << v["n"].toString();
        },
        outcome.failure());
  }
  Outcome fast;
  HTTPClient::manager()->GET(
      url("/fast"), std::nullopt,
      [&](const QJsonValue& v, const HTTPResponse&) {
        ++fast.successes;
        order << v["n"].toString();
      },
      fast.failure());
  // Every slow request reaches the server before the first slow answer leaves it.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return server().requestCount(path("/slow")) == 5; }, 10.0));
  int answered = 0;
  for (auto& outcome : slow) answered += outcome.calls();
  // With all five requests on the server and none answered, they must be running side by side;
  // sent one after another, the fifth would arrive only after four answers.
  EXPECT_EQ(answered, 0);
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return order.size() == 6; }, 10.0));
  // Sent last but answered first, since its reply has no delay.
  EXPECT_EQ(order.first(), "fast");
  RunLoop::main().runFor(120.0);
  EXPECT_EQ(order.size(), 6);
}

TEST_F(HTTPClientTest, OneClientSendsRequestAfterRequestOnItsConnection) {
  // The base ends in a slash and the address below starts without one, so joined they give the
  // path that the server counts under.
  auto client = HTTPClient::manager(QUrl(baseUrl() + "/"));
  int answers = 0;
  for (int i = 0; i < 3; ++i) {
    client->GET(
        "recommend/getRecommendPage", std::nullopt, [&](auto&&...) { ++answers; }, [](auto&&...) {});
    // Comparing with i + 1 makes the loop wait for each answer before it sends the next request.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return answers == i + 1; }, 10.0));
  }
  EXPECT_EQ(server().requestCount(path("/recommend/getRecommendPage")), 3);
}

// A block may send the next request at once (a screen asking again once it knows why the first failed): that one
// is answered too, once, however the first ended and whatever it left of its connection.
TEST_F(HTTPClientTest, ARequestSentFromAnotherRequestsBlockIsAnsweredOnce) {
  constexpr double kTimeout = 5.0;
  server().setOverride(path("/missing"), DevServerReply::error(404));
  server().setOverride(path("/hungUp"), DevServerReply::closeConnection());
  // Twice the bound: given up while the rest is still coming.
  const QByteArray tooLong(2 * URLError::kMaxReplyBytes, 'x');
  server().setOverride(path("/long"), DevServerReply::data("text/plain", tooLong));
  server().setOverride(path("/silent"), DevServerReply::silence());
  const struct {
    const char* name;
    QString first;
    // Tells how the first request is to end. The second is expected to succeed in every row.
    bool succeeds;
  } cases[] = {
      {"after an answer", url("/recommend/getRecommendPage"), true},
      {"after a refused status", url("/missing"), false},
      {"after the server hung up", url("/hungUp"), false},
      {"after a reply given up past the bound", url("/long"), false},
      {"after a time-out", url("/silent"), false},
      {"after an address refused unsent", QString(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome first;
    Outcome second;
    // Runs inside the first request's block. It makes a client of its own that is gone when the
    // statement ends, and checks that the nested call does not run a block at once either.
    const auto sendSecond = [&] {
      HTTPClient::manager()->GET(url("/recommend/getRecommendPage"), std::nullopt, second.success(), second.failure());
      EXPECT_EQ(second.calls(), 0) << "a block ran inside the sending call";
    };
    // The server's counts add up over the rows, so the wait below looks for a rise above this
    // number.
    const int silentAsked = server().requestCount(path("/silent"));
    auto client = HTTPClient::manager();
    client->setTimeoutInterval(kTimeout);
    // Each wrapper first records the end of the first request and then sends the second, so the
    // new request leaves while the first is still inside its own block. The recording blocks are
    // temporaries, which is why the wrappers keep them by value.
    client->GET(
        c.first, std::nullopt,
        [&, succeeded = first.success()](const QJsonValue& value, const HTTPResponse& response) {
          succeeded(value, response);
          sendSecond();
        },
        [&, failed = first.failure()](const NSError& error, const HTTPResponse& response) {
          failed(error, response);
          sendSecond();
        });
    // Only the silent row needs the clock moved past its time-out by hand; the other rows end on
    // their own during the wait that follows.
    if (c.first.endsWith(u"/silent")) {
      ASSERT_TRUE(RunLoop::main().runUntil([&] { return server().requestCount(path("/silent")) > silentAsked; }));
      RunLoop::main().runFor(kTimeout);
    }
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return second.calls() > 0; }, 30.0));
    RunLoop::main().runFor(120.0);
    EXPECT_EQ(first.calls(), 1);
    EXPECT_EQ(first.successes, c.succeeds ? 1 : 0);
    EXPECT_EQ(second.successes, 1) << second.error.localizedDescription().toStdString();
    EXPECT_EQ(second.calls(), 1);
  }
}

// A network access manager holds a thread, sockets and pipes: every client of the main thread shares one, and a
// synchronous request gives back the one of its own thread when it returns, or a thread and its descriptors stay
// behind for every request ever made.
TEST_F(HTTPClientTest, EveryClientSharesOneNetworkManagerAndASynchronousRequestGivesBackItsOwn) {
  // Each manager runs a thread of its own, so counting threads by name counts the managers alive.
  const auto managers = [] { return TestEnvironment::threadsNamed("QNetworkAccess"); };
  // Twelve clients are made and dropped in turn. One manager must be left: twelve would mean one
  // for each client.
  for (int request = 0; request < 12; ++request) EXPECT_EQ(get(url("/recommend/getRecommendPage")).successes, 1);
  EXPECT_EQ(managers(), 1);
  for (int request = 0; request < 3; ++request)
    EXPECT_TRUE(SynchronousRequest::sendSynchronousRequest(QUrl(url("/recommend/getRecommendPage")), 5.0).succeeded());
  // A thread told to end leaves the list only once the system has run it to its end, which a busy machine puts
  // off; one that was never told stays.
  EXPECT_TRUE(TestEnvironment::waitInRealTime([&] { return managers() == 1; }, 5.0)) << managers() << " managers";
}

TEST_F(HTTPClientTest, SynchronousRequestBlocksTheCallerAndReturnsTheAnswer) {
  bool posted = false;
  // Queued on the main loop, which belongs to the very thread the next call blocks. It can
  // therefore run only if that call lets the main queue run while it waits.
  RunLoop::main().post([&] { posted = true; });
  auto result = SynchronousRequest::sendSynchronousRequest(QUrl(url("/recommend/getRecommendPage")), 5.0);
  EXPECT_FALSE(posted) << "the main queue ran while the caller waited";
  ASSERT_TRUE(result.succeeded());
  EXPECT_EQ(result.response.statusCode(), 200);
  EXPECT_TRUE(result.data.contains("chosenList"));

  // Any HTTP answer is an answer; the caller judges the body.
  server().setOverride(path("/broken"), DevServerReply::error(500));
  result = SynchronousRequest::sendSynchronousRequest(QUrl(url("/broken")), 5.0);
  EXPECT_TRUE(result.succeeded());
  EXPECT_EQ(result.response.statusCode(), 500);
  // The shorter form returns bytes or nothing and treats the 500 as nothing, although the full
  // request just above counts the same reply as a success.
  EXPECT_FALSE(SynchronousRequest::dataWithContentsOfURL(QUrl(url("/broken"))).has_value());
  auto image = SynchronousRequest::dataWithContentsOfURL(QUrl(rootUrl() + "/images/logo.png"));
  ASSERT_TRUE(image.has_value());
  // A PNG file begins with the byte 0x89 followed by these letters. The hex escape ends before the
  // P, which is no hex digit.
  EXPECT_TRUE(image->startsWith("\x89PNG"));
  // Only the network: a file of the machine or a resource of the program is not read.
  const QString local = Sandbox::temporaryDirectory() + QStringLiteral("/secret.txt");
  // The file really exists and can be read, so the failure below must come from refusing the
  // scheme and not from a missing file.
  ASSERT_TRUE(FileManager::writeToFile("secret", local));
  for (const QUrl& address : {QUrl::fromLocalFile(local), QUrl(QStringLiteral("qrc:/secret.txt")),
                              QUrl(QStringLiteral("data:text/plain,secret"))}) {
    SCOPED_TRACE(address.toString().toStdString());
    result = SynchronousRequest::sendSynchronousRequest(address, 5.0);
    ASSERT_FALSE(result.succeeded());
    EXPECT_EQ(result.error->code(), NSURLErrorUnsupportedURL);
    EXPECT_TRUE(result.data.isEmpty());
  }
}

TEST_F(HTTPClientTest, SynchronousRequestFailsOnClosedPortAndOnItsTimeout) {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 port = probe.serverPort();
  probe.close();
  auto refused =
      SynchronousRequest::sendSynchronousRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)), 5.0);
  ASSERT_FALSE(refused.succeeded());
  EXPECT_EQ(refused.error->code(), NSURLErrorCannotConnectToHost);
  EXPECT_TRUE(refused.data.isEmpty());

  server().setOverride(path("/silent"), DevServerReply::silence());
  QElapsedTimer clock;
  clock.start();
  // The wait is 0.2 s of real time: the main loop stands still while the caller is blocked, so its
  // clock cannot end this request.
  auto silent = SynchronousRequest::sendSynchronousRequest(QUrl(url("/silent")), 0.2);
  // Real time: far short of the 60 s default it would take if the interval were ignored, with room for a machine
  // whose cores are all busy.
  EXPECT_LT(clock.elapsed(), 30000);
  ASSERT_FALSE(silent.succeeded());
  EXPECT_EQ(silent.error->code(), NSURLErrorTimedOut);
}

}  // namespace
