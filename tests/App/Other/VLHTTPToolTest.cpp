/*
 * Drives VLHTTPTool against a local test server and counts how often the completion and error
 * blocks run. Replies are set as overrides per path; get and post send a request, turn the main
 * run loop until a block has run, and return the tally as an Outcome. The tests then look at that
 * tally and at the requests the server recorded. Blocks are expected only while the run loop
 * turns, so a test can act between sending and waiting.
 */
#include "Other/VLHTTPTool.h"
#include "Other/VLPostParametersModel.h"
#include "Other/VLSessionFiles.h"
#include "Other/VLThreeSortModel.h"

#include "AccountStore.h"
#include "DevServerFixture.h"
#include "Foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

struct Outcome {
  int completions = 0;
  int errors = 0;
  QJsonValue reply;
};

class VLHTTPToolTest : public DevServerFixture {
protected:
  Outcome get(const QString& path) {
    Outcome outcome;
    VLHTTPTool::getRequestWithUrlStr(
        baseUrl() + path, std::nullopt,
        [&](const QJsonValue& r) {
          ++outcome.completions;
          outcome.reply = r;
        },
        [&](const NSError&) { ++outcome.errors; });
    EXPECT_EQ(outcome.completions + outcome.errors, 0) << "a block ran before the call returned";
    RunLoop::main().runUntil([&] { return outcome.completions + outcome.errors > 0; }, 30.0);
    // One more second after the first block lets a second call show up, so a count of 1 means
    // exactly once within that time.
    RunLoop::main().runFor(1.0);
    return outcome;
  }
  Outcome post(const QString& path, const std::optional<QJsonObject>& parameters) {
    Outcome outcome;
    VLHTTPTool::postRequestWithUrlStr(
        baseUrl() + path, parameters,
        [&](const QJsonValue& r) {
          ++outcome.completions;
          outcome.reply = r;
        },
        [&](const NSError&) { ++outcome.errors; });
    RunLoop::main().runUntil([&] { return outcome.completions + outcome.errors > 0; }, 30.0);
    return outcome;
  }
};

}  // namespace

TEST_F(VLHTTPToolTest, AcceptsJsonUnderEveryAllowedContentType) {
  for (const char* type : {"application/json", "text/json", "text/javascript", "text/html", "text/plain"}) {
    server().setOverride(DevServer::longBasePath() + "/probe", DevServerReply::data(type, R"({"isLast":0})", 200));
    const Outcome outcome = get("/probe");
    EXPECT_EQ(outcome.completions, 1) << type;
    EXPECT_EQ(outcome.errors, 0) << type;
    // The fallback of -1 tells a missing key from the sent 0: only a parsed body gives 0.
    EXPECT_EQ(outcome.reply.toObject().value("isLast").toInt(-1), 0) << type;
  }
}

TEST_F(VLHTTPToolTest, ServerErrorsAndBadBodiesReachOnlyTheErrorBlock) {
  // Each reply breaks one thing: the status with a readable body, the body under status 200, and
  // the content type with readable JSON under 200.
  const DevServerReply replies[] = {DevServerReply::data("application/json", "{}", 500),
                                    DevServerReply::data("application/json", "{not json", 200),
                                    DevServerReply::data("image/png", "{}", 200)};
  for (const auto& reply : replies) {
    server().setOverride(DevServer::longBasePath() + "/probe", reply);
    const Outcome outcome = get("/probe");
    EXPECT_EQ(outcome.completions, 0);
    EXPECT_EQ(outcome.errors, 1);
  }
}

TEST_F(VLHTTPToolTest, PostBodiesAreSentAsBuilt) {
  auto three = std::make_shared<VLThreeSortModel>();
  three->TypeThreeID = 3;
  auto five = std::make_shared<VLThreeSortModel>();
  five->TypeThreeID = 5;
  server().setOverride(DevServer::longBasePath() + "/page/mainPageNoLogin/3/0/0",
                       DevServerReply::data("application/json", R"({"isLast":1})", 200));
  EXPECT_EQ(
      post("/page/mainPageNoLogin/3/0/0", VLPostParametersModel::setNoLoginParameters({three, five}, 3)).completions,
      1);
  const auto sent = server().requests(DevServer::longBasePath() + "/page/mainPageNoLogin/3/0/0");
  ASSERT_EQ(sent.size(), 1);
  // The ids travel as a JSON array in list order, 3 then 5, and focusStr is the only key; the
  // builder's second argument does not appear in the body.
  EXPECT_EQ(sent[0].json().toObject(), (QJsonObject{{"focusStr", QJsonArray{3, 5}}}));
  // The media type is 16 characters long, so a charset suffix does not matter.
  EXPECT_EQ(sent[0].header("content-type").left(16), "application/json");

  server().setOverride(DevServer::longBasePath() + "/empty", DevServerReply::data("application/json", "{}", 200));
  post("/empty", std::nullopt);
  const auto empty = server().requests(DevServer::longBasePath() + "/empty");
  ASSERT_EQ(empty.size(), 1);
  // std::nullopt gives a body of no bytes, not an empty JSON object.
  EXPECT_TRUE(empty[0].body.isEmpty());
}

TEST_F(VLHTTPToolTest, ARefusedConnectionEndsInTheErrorBlockOnce) {
  Outcome outcome;
  VLHTTPTool::postRequestWithUrlStr(
      "http://127.0.0.1:1/vorlaversion1/version1_3/user/login", QJsonObject{{"userId", -1}},
      [&](const QJsonValue&) { ++outcome.completions; }, [&](const NSError&) { ++outcome.errors; });
  RunLoop::main().runUntil([&] { return outcome.errors > 0; }, 30.0);
  // The 70 seconds give a late retry or time-out the chance to run a block again; the tally must
  // stay at one error.
  RunLoop::main().runFor(70.0);
  EXPECT_EQ(outcome.errors, 1);
  EXPECT_EQ(outcome.completions, 0);
}

// A login or a password change that replaces the token while a request is out: the request the server refused for
// the ended token goes again, once, with the new one; one refused with the token of the moment is a failure.
TEST_F(VLHTTPToolTest, ARefusalOfATokenReplacedMeanwhileIsSentAgainOnceWithTheNewOne) {
  constexpr qint64 kUser = 1101;
  const QString path = "/user/getCollectList/1101/1";
  for (const bool renewed : {true, false}) {
    SCOPED_TRACE(renewed ? "renewed while out" : "not renewed");
    // Saving before logIn makes the request leave with an ended token; latest is valid but is not
    // the saved one until the branch below stores it.
    ASSERT_TRUE(VLSessionFiles::saveUserToken(server().accounts()->issueToken(kUser)));
    const QString latest = server().accounts()->logIn(kUser);  // ends the saved token
    server().clearRequests();
    Outcome outcome;
    VLHTTPTool::getRequestWithUrlStr(
        baseUrl() + path, std::nullopt, [&](const QJsonValue&) { ++outcome.completions; },
        [&](const NSError&) { ++outcome.errors; });
    // Saving after the send and before the run loop turns puts the new token in place before the
    // refusal is handled.
    if (renewed) {
      ASSERT_TRUE(VLSessionFiles::saveUserToken(latest));
    }
    RunLoop::main().runUntil([&] { return outcome.completions + outcome.errors > 0; }, 30.0);
    RunLoop::main().runFor(1.0);
    EXPECT_EQ(outcome.completions, renewed ? 1 : 0);
    EXPECT_EQ(outcome.errors, renewed ? 0 : 1);
    const auto sent = server().requests(DevServer::longBasePath() + path);
    // Two requests when renewed: the refused one and its repeat. Without a newer token there is
    // one, so a refusal does not loop.
    ASSERT_EQ(sent.size(), renewed ? 2 : 1);
    if (renewed) {
      EXPECT_EQ(sent.last().header(VLHTTPTool::userTokenField().toUtf8()), latest.toUtf8());
    }
  }
  VLSessionFiles::removeUserToken();
}
