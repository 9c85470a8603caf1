// Requests no client of ours sends: numbers at and beyond the bounded range, in paths and in bodies, and bodies
// that are no object. Every route answers, with 400 for a number out of range and its own refusal for the rest.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "DevServer.h"
#include "DevServerFixture.h"
#include "Network/SynchronousRequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// Both prefixes are read from DevServer, so the cases move with its routes. Which prefix a route
// sits under does not follow from its first word: share/getPageInfo is under the long one,
// share/invitePage under the short one.
const QString kLongBase = DevServer::longBasePath();
const QString kShortBase = DevServer::shortBasePath();
// The lower end of a signed 64-bit integer, -2^63. It still parses as a qint64, so only a range
// check refuses it, and it has no positive counterpart: negating it overflows.
const QString kSmallest = QStringLiteral("-9223372036854775808");
// The upper end, 2^63 - 1, where adding one overflows.
const QString kLargest = QStringLiteral("9223372036854775807");
// The bounded range's ends: whole numbers a JSON number holds exactly.
const QString kLimit = QStringLiteral("9007199254740991");
// The range is symmetric and includes its ends: the cases expect 200 for this value and for
// kLimit, and 400 for the 64-bit ends.
const QString kNegativeLimit = QStringLiteral("-9007199254740991");

// Hands the request straight to the server's answer(), with no HTTP connection between, so a reply
// is judged by the routing and the handlers alone.
DevServerReply ask(DevServer& server, const QString& method, const QString& path, const QByteArray& body = {},
                   const QByteArray& token = {}) {
  DevServerRequest request;
  request.method = method;
  request.path = path;
  request.body = body;
  // With no token given the header is left out altogether, as opposed to being sent empty.
  if (!token.isEmpty()) request.headers.append({AccountRoutes::kUserTokenField, token});
  return server.answer(request);
}

// A body that is no JSON object gives an empty object here, and a field missing from it reads as 0
// or as an empty string or array.
QJsonObject replyObject(const DevServerReply& reply) { return QJsonDocument::fromJson(reply.body).object(); }

// One request and the HTTP status it must get. The rows fill the fields by position, so a new
// field belongs at the end or every row has to change.
struct HostileCase {
  const char* name;
  QString method;
  QString path;
  QByteArray body;
  // 400 where a number is refused, 404 where the path matches no route, such as a digit of another
  // script, and 200 where the route answers for itself, even if its answer is a refusal.
  int status;
};

// Numbers arrive as path segments, as JSON numbers, as digits inside JSON strings (schoolYear, and
// deleteList, where one bad entry after 9001 is enough for 400) and nested in arrays or objects
// (updateFocusStr, data.progress). A fraction such as 1.5 is refused as an id too, while a
// check-in's plain amount may be as large as 1e308.
TEST(HostileRequestTest, EveryRouteAnswersNumbersBeyondTheRangeWith400AndNumbersWithinItAsUsual) {
  const HostileCase cases[] = {
      {"article page, smallest id", "GET", kLongBase + "/page/getPageInfo/" + kSmallest + "/1", {}, 400},
      {"article page, digits beyond 64 bits",
       "GET",
       kLongBase + "/page/getPageInfo/123456789012345678901234/1",
       {},
       400},
      {"article page, range ends", "GET", kLongBase + "/page/getPageInfo/" + kNegativeLimit + "/" + kLimit, {}, 200},
      {"article page, digits of another script", "GET", kLongBase + "/page/getPageInfo/\u0663/1", {}, 404},
      {"shared article, smallest id", "GET", kLongBase + "/share/getPageInfo/" + kSmallest, {}, 400},
      {"other info, largest id", "GET", kLongBase + "/page/getPageOtherInfo/1/" + kLargest, {}, 400},
      {"other info, range end", "GET", kLongBase + "/page/getPageOtherInfo/1/" + kLimit, {}, 200},
      {"other info, negative range end", "GET", kLongBase + "/page/getPageOtherInfo/1/" + kNegativeLimit, {}, 200},
      {"vote", "POST", kLongBase + "/page/pageContentComment/1/" + kSmallest + "/1", {}, 400},
      {"comment page, smallest page", "GET", kLongBase + "/page/getCommentList/1/112/" + kSmallest, {}, 400},
      {"comment page, last page", "GET", kLongBase + "/page/getCommentList/1/" + kLimit + "/" + kLimit, {}, 200},
      {"replies, smallest id", "GET", kLongBase + "/page/comReply/" + kSmallest, {}, 400},
      {"replies, negative range end", "GET", kLongBase + "/page/comReply/" + kNegativeLimit, {}, 200},
      {"comment on a page beyond", "POST", kLongBase + "/page/addComment",
       R"({"senderId": 1, "comment": "x", "pageId": 1e300})", 400},
      {"reply to a comment beyond", "POST", kLongBase + "/page/addComment",
       R"({"senderId": 1, "comment": "x", "pageId": 1, "toComId": -9223372036854775808})", 400},
      {"praise a fraction", "POST", kLongBase + "/page/comPraise",
       R"({"senderId": 1, "commentId": 1.5, "commentType": 1})", 400},
      {"praise, body no object", "POST", kLongBase + "/page/comPraise", "null", 200},
      {"collect a page beyond", "POST", kLongBase + "/user/doCollect",
       R"({"userId": 1, "pageId": 1e300, "actionType": 1})", 400},
      {"collect, body no object", "POST", kLongBase + "/user/doCollect", "[1, 2]", 200},
      {"delete a collection beyond", "POST", kLongBase + "/user/delCollect",
       R"({"userId": 1, "deleteList": "9001,-9223372036854775808"})", 400},
      {"collections, smallest page", "GET", kLongBase + "/user/getCollectList/1/" + kSmallest, {}, 400},
      {"collections, last page", "GET", kLongBase + "/user/getCollectList/" + kNegativeLimit + "/" + kLimit, {}, 200},
      {"collections of a category",
       "POST",
       kLongBase + "/user/getSecondTypeCollectList/1/" + kLimit + "/" + kNegativeLimit,
       {},
       200},
      {"message replies", "GET", kLongBase + "/user/message/reply/1/" + kSmallest, {}, 400},
      {"message praise", "GET", kLongBase + "/user/message/praise/1/" + kNegativeLimit, {}, 200},
      {"invitation page", "GET", kShortBase + "/share/invitePage/" + kLargest, {}, 400},
      {"category page", "GET", kLongBase + "/page/thirdPage/" + kSmallest + "/1", {}, 400},
      {"subscribe beyond", "POST", kLongBase + "/subscri/subscriThirdType/1/2/9223372036854775808", {}, 400},
      {"channel page", "GET", kLongBase + "/page/mainPage/2/1/" + kSmallest + "/1", {}, 400},
      {"channel page logged out", "POST", kLongBase + "/page/mainPageNoLogin/" + kLimit + "/" + kLimit + "/1", {}, 200},
      {"pin a category beyond", "POST", kLongBase + "/user/topThirdType",
       R"({"userId": 1e300, "firstType": 2, "thirdType": "25"})", 400},
      {"profile of a school year beyond", "POST", kLongBase + "/user/updateInfo",
       R"({"userId": 1001, "userName": "a", "schoolYear": "99999999999999999999"})", 400},
      {"password of a user beyond", "POST", kLongBase + "/user/changePasswd", R"({"userId": 1e19})", 400},
      {"focus beyond", "POST", kLongBase + "/subscri/changeUserFocus/1001",
       R"({"updateFocusStr": [[1e300], [], [], []]})", 400},
      {"activity hub", "GET", kShortBase + "/activity/main/" + kSmallest, {}, 400},
      {"activity check-in page",
       "GET",
       kShortBase + "/activity/activityPage/" + kLimit + "/" + kNegativeLimit,
       {},
       200},
      {"join beyond", "POST", kShortBase + "/activity/joinActivity/" + kLargest + "/11", {}, 400},
      {"body data beyond", "POST", kShortBase + "/activity/setBodyInfo", R"({"userId": -9223372036854775808})", 400},
      {"group check-in beyond", "POST", kShortBase + "/activity/launch",
       R"({"userId": 1, "activityId": 14, "data": {"progress": 1e300, "numPerGroup": 20}})", 400},
      {"check-in of a huge amount", "POST", kShortBase + "/activity/launch",
       R"({"userId": 1, "activityId": 11, "data": 1e308})", 200},
      {"points", "GET", kShortBase + "/user/accumulate/" + kSmallest, {}, 400},
  };
  // One server answers all the rows in order, so whatever an accepted request changes is still
  // there for the rows after it.
  DevServer server;
  // The user the requests name is the token's, so that each route reads every number it would act on.
  const QByteArray userOne = server.accounts()->issueToken(1).toLatin1();
  for (const HostileCase& c : cases) {
    // Names the row in a failure message; the checks below are EXPECTs, so one failing row does
    // not keep the rest from running.
    SCOPED_TRACE(c.name);
    const DevServerReply reply = ask(server, c.method, c.path, c.body, userOne);
    EXPECT_EQ(reply.status, c.status);
    // Only replies declared as JSON are parsed, since a route may answer 200 with another content
    // type. JSON has no way to write infinity, so a figure that overflowed, as 1e308 times ten
    // would, must not end up in the body as a bare inf.
    if (c.status == 200 && reply.contentType == "application/json") {
      EXPECT_FALSE(QJsonDocument::fromJson(reply.body).isNull());
    }
  }
}

// In C++ a remainder takes the sign of the dividend: -7 % 5 is -2. A sample figure or list index
// worked out that way from a negative id would fall below its lowest value, so the test asks for
// the most negative id the range admits.
TEST(HostileRequestTest, SampleFiguresOfNegativeIdsStayWithinTheirLists) {
  DevServer server;
  const QJsonObject info = replyObject(ask(server, "GET", kLongBase + "/page/getPageOtherInfo/1/" + kNegativeLimit));
  for (const QJsonValue& article : info.value("recomArtc").toArray()) {
    EXPECT_GE(article.toObject().value("readNumber").toInteger(), 100);
    EXPECT_GE(article.toObject().value("recomPos").toInteger(), 0);
  }
  EXPECT_GE(info.value("criNum").toInteger(), 0);
  // A negative number put into the image's path would show as a hyphen, so the path may hold none
  // at all.
  EXPECT_FALSE(info.value("typeBgImgSrc").toString().contains(u'-'));
}

// 4294967298 is far below the range's end of 2^53 - 1, so the range check lets it pass and the
// route itself has to compare the whole value with the types it knows.
TEST(HostileRequestTest, AFirstLevelTypeBeyondTheGroupsSubscribesNothing) {
  DevServer server;
  const QString user = QString::number(AccountRoutes::kSampleUserId);
  // 2^32 + 2 is 2 in 32 bits: the subject group, had the type been cut to an int.
  const QByteArray token = server.accounts()->issueToken(AccountRoutes::kSampleUserId).toLatin1();
  // 27 is a subject category the sample account does not start with.
  const QJsonObject reply =
      replyObject(ask(server, "POST", kLongBase + "/subscri/subscriThirdType/" + user + "/4294967298/27", {}, token));
  // A missing field would read as 0, so 1 has to come from the route. The store is asked as well,
  // because the reply alone does not show what was subscribed.
  EXPECT_EQ(reply.value("subscriResult").toInt(), 1);
  EXPECT_FALSE(server.accounts()->subscribes(AccountRoutes::kSampleUserId, 27));
}

// GoogleTest does not allow TEST and TEST_F in one suite, so the tests that need the fixture's
// running server get a suite name of their own.
class HostileRequestOverHttpTest : public DevServerFixture {};

// The order matters: the ordinary request goes second, to the same server, and its 200 shows that
// the refused one left the server running and able to answer.
TEST_F(HostileRequestOverHttpTest, TheServerKeepsAnsweringAfterTheSmallestId) {
  const auto hostile =
      SynchronousRequest::sendSynchronousRequest(QUrl(baseUrl() + "/page/getPageInfo/" + kSmallest + "/1"), 5.0);
  EXPECT_EQ(hostile.response.statusCode(), 400);
  const auto next = SynchronousRequest::sendSynchronousRequest(QUrl(baseUrl() + "/page/getPageInfo/112/1"), 5.0);
  EXPECT_EQ(next.response.statusCode(), 200);
}

}  // namespace
