// The community routes as a client meets them: who acts comes from the session token only, an unknown token is
// 10005, and malformed input gets a code, never a crash.
#include "AccountStore.h"
#include "CommunityListSample.h"
#include "CommunityRoutesFixture.h"
#include "CommunityStore.h"
#include "CraftedFiles.h"
#include "DevServer.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QUrl>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Sends requests to the community routes in process and checks the err_code and data of the JSON
// answers. A test that acts as someone first calls loginToken(), which trades an issued account
// token for a session token, and passes that token to ask(); reads of the sample data go without
// one. Tests that write use sample users from 1102 up. The thread test builds a DevServer of its
// own, so its ten thousand comments do not reach the server the other tests read.
class CommunityRoutesTest : public CommunityRoutesFixture {};

// Each character is one UTF-16 unit but three bytes of UTF-8, so 300 of them are 900 bytes of
// content: the cases built from it show that the limit counts characters, not bytes.
QByteArray longPost(int characters) {
  return QJsonDocument(QJsonObject{{"content", QString(characters, u'长')}}).toJson(QJsonDocument::Compact);
}

}  // namespace

TEST_F(CommunityRoutesTest, AnActionNamingAnotherUserActsAsTheTokensUser) {
  const QByteArray token = loginToken(1102);
  ASSERT_FALSE(token.isEmpty());
  const QJsonObject answer = ask("POST", "/feed/comment",
                                 R"({"feed_id":"f5","content":"冒名","uid":"u1001","creator":"u1001"})", token);
  ASSERT_EQ(answer.value("err_code").toInt(), 0);
  EXPECT_EQ(answer["data"]["comment"]["creator"]["uid"].toString(), "u1102");
}

TEST_F(CommunityRoutesTest, TokensAndBodiesTheServiceDoesNotKnowGetCodes) {
  const QByteArray token = loginToken(1103);
  // An empty token means no header at all, which is why the same like gives 10003 without a token
  // and 10005 with an unknown one. Odd paging values are not errors: a count too large for 64
  // bits, a cursor past the end and a negative cursor all answer 0. The two names refused for
  // their length have 1 and 21 characters.
  struct Case {
    const char* name;
    QString method;
    QString route;
    QByteArray body;
    QByteArray token;
    QString query;
    int code;
  } cases[] = {
      {"unknown token read", "GET", "/config", {}, "feedface", {}, 10005},
      {"unknown token action", "POST", "/feed/like", R"({"feed_id":"f1","like":true})", "feedface", {}, 10005},
      {"no token action", "POST", "/feed/like", R"({"feed_id":"f1","like":true})", {}, {}, 10003},
      {"body no object", "POST", "/feed/like", "[1,2]", token, {}, 50001},
      {"malformed body", "POST", "/feed/comment", "{\"feed_id\":", token, {}, 50001},
      {"unknown post", "POST", "/feed/like", R"({"feed_id":"nope","like":true})", token, {}, 20002},
      {"not finite place", "GET", "/feeds/nearby", {}, token, "longitude=nan&latitude=1", 50001},
      {"huge count", "GET", "/topics", {}, token, "count=99999999999999999999", 0},
      {"cursor past the end", "GET", "/topics", {}, token, "cursor=99999&count=5", 0},
      {"negative cursor", "GET", "/topics", {}, token, "cursor=-3", 0},
      {"portrait no picture", "POST", "/user/update", R"({"portrait":"bm90IGFuIGltYWdl"})", token, {}, 50002},
      {"post over 300 characters", "POST", "/feed/create", longPost(301), token, {}, 20008},
      {"name of an official", "POST", "/user/update", R"({"name":"官方小编"})", token, {}, 10012},
      {"name of an administrator", "POST", "/user/update", R"({"name":"社区管理员"})", token, {}, 10012},
      {"name too short", "POST", "/user/update", R"({"name":"a"})", token, {}, 10010},
      {"name too long", "POST", "/user/update", R"({"name":"abcdefghijklmnopqrstu"})", token, {}, 10010},
      {"unknown platform type", "POST", "/user/login", R"({"platform_type":7,"usid":"x","platform_token":"t"})", {}, {},
       50001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The default of -1 keeps an answer without an err_code, or one that is no JSON object, from
    // passing for the success code 0.
    EXPECT_EQ(ask(c.method, c.route, c.body, c.token, c.query).value("err_code").toInt(-1), c.code);
  }
}

TEST_F(CommunityRoutesTest, TheSwitchMakesOneRouteAnswerACodeUntilCleared) {
  const QByteArray token = loginToken(1104);
  // The route is named without the /community prefix that ask() adds. The switch holds until a
  // code of 0 clears it, so leaving it set would spoil later reads of /topics on this server.
  ask("POST", "/test/force", R"({"route":"/topics","code":70017})");
  EXPECT_EQ(ask("GET", "/topics", {}, token).value("err_code").toInt(), 70017);
  EXPECT_EQ(ask("GET", "/config", {}, token).value("err_code").toInt(), 0);
  ask("POST", "/test/force", R"({"route":"/topics","code":0})");
  EXPECT_EQ(ask("GET", "/topics", {}, token).value("err_code").toInt(), 0);
}

// A missing data or items reads as an empty object here rather than failing, so callers find out
// from the fields they compare.
static QJsonObject onlyPost(const QJsonObject& answer) {
  return answer.value("data").toObject().value("items").toArray().at(0).toObject();
}

TEST_F(CommunityRoutesTest, TheSampleHoldsDeletedPinnedForwardedAndPlacedPosts) {
  const QJsonArray posts = ask("GET", "/topics", {}, {}, "count=50").value("data")["items"].toArray();
  EXPECT_EQ(posts.size(), 8) << "six topics with posts, the long topic and the empty one";
  const QJsonObject deleted = onlyPost(ask("GET", "/feed", {}, {}, "feed_id=f8"));
  // Checked beside the two emptiness tests below because an empty object, as onlyPost() gives for
  // a post not found, would pass those alone.
  EXPECT_EQ(deleted.value("status").toInt(), 2);
  EXPECT_TRUE(deleted.value("content").toString().isEmpty());
  EXPECT_TRUE(deleted.value("image_urls").toArray().isEmpty());
  const QJsonObject forward = onlyPost(ask("GET", "/feed", {}, {}, "feed_id=f21"));
  EXPECT_EQ(forward.value("origin_feed").toObject().value("id").toString(), "f8");
  const QJsonObject pinned = onlyPost(ask("GET", "/feed", {}, {}, "feed_id=f40"));
  EXPECT_TRUE(pinned.value("is_top").toBool());
  const QJsonObject placed = onlyPost(ask("GET", "/feed", {}, {}, "feed_id=f3"));
  EXPECT_EQ(placed.value("geo_point").toArray().size(), 2);
}

// A post's topic tag shows as a link only under a topic the post is filed under: each sample post whose text
// names a topic ("#运动打卡#") is filed under a topic it names and under none it does not name.
TEST_F(CommunityRoutesTest, SamplePostsAreFiledUnderTheTopicsTheirTextsName) {
  const QJsonObject topics = ask("GET", "/topics", {}, {}, "count=50").value("data").toObject();
  // A second page of topics would leave tags out of tagOf, and posts naming them would be skipped
  // unchecked.
  ASSERT_FALSE(topics.value("has_next").toBool());
  QMap<QString, QString> tagOf;  // topic id -> "#name#"
  for (const QJsonValue& topic : topics.value("items").toArray())
    tagOf.insert(topic["id"].toString(), '#' + topic["name"].toString() + '#');
  int naming = 0;
  int pages = 0;
  QString cursor;
  do {
    // The cursor goes back as the server gave it, so it is percent-encoded: a character such as &
    // or + would otherwise change the query.
    const QString query = QStringLiteral("count=20&cursor=") + QString::fromLatin1(QUrl::toPercentEncoding(cursor));
    const QJsonObject page = ask("GET", "/feeds/newest", {}, {}, query).value("data").toObject();
    for (const QJsonValue& post : page.value("items").toArray()) {
      const QString text = post["content"].toString();
      QStringList named;
      for (auto tag = tagOf.cbegin(); tag != tagOf.cend(); ++tag)
        if (text.contains(tag.value())) named.append(tag.key());
      if (named.isEmpty()) continue;
      ++naming;
      SCOPED_TRACE(post["id"].toString().toStdString() + " " + text.toStdString());
      QStringList filed;
      for (const QJsonValue& topic : post["topics"].toArray()) filed.append(topic["id"].toString());
      // Two conditions: at least one filed topic is named, which also fails a post filed under
      // nothing, and no filed topic goes unnamed. A text naming two topics may therefore be filed
      // under just one of them.
      EXPECT_TRUE(std::any_of(filed.cbegin(), filed.cend(), [&](const QString& id) { return named.contains(id); }))
          << "filed under " << filed.join(',').toStdString();
      for (const QString& id : std::as_const(filed))
        EXPECT_TRUE(named.contains(id)) << "filed under " << id.toStdString();
    }
    // An empty cursor marks the last page; the bound of 50 pages ends the loop if the cursor never
    // runs out.
    cursor = page.value("next_cursor").toString();
  } while (!cursor.isEmpty() && ++pages < 50);
  // Posts that name no topic are skipped, so without this floor the test would pass even if no
  // post had been compared.
  EXPECT_GE(naming, 39);
}

TEST_F(CommunityRoutesTest, TheListSampleHoldsALongTopicAnEmptyOneAndPostsAtKnownDistances) {
  QString cursor;
  int posts = 0;
  int pages = 0;
  do {
    const QJsonObject page =
        ask("GET", "/topic/feeds", {}, {}, QStringLiteral("topic_id=t7&count=20&reverse=1&cursor=%1").arg(cursor))
            .value("data")
            .toObject();
    posts += page.value("items").toArray().size();
    cursor = page.value("next_cursor").toString();
    ++pages;
  } while (!cursor.isEmpty() && pages < 10);
  EXPECT_EQ(posts, CommunityListSample::kLongTopicPostCount);
  // At least four pages, so that the total above comes from following cursors and not from one
  // large answer.
  EXPECT_GT(pages, 3);
  EXPECT_TRUE(ask("GET", "/topic/feeds", {}, {}, "topic_id=t8&count=20").value("data")["items"].toArray().isEmpty());

  const QJsonArray near = ask("GET", "/feeds/nearby", {}, {},
                              QStringLiteral("longitude=%1&latitude=%2&count=4")
                                  .arg(CommunityListSample::kSecondCampusLongitude, 0, 'f', 6)
                                  .arg(CommunityListSample::kSecondCampusLatitude, 0, 'f', 6))
                              .value("data")["items"]
                              .toArray();
  ASSERT_EQ(near.size(), 4);
  // Compared by index, so the order of the posts is checked as well as their distances; each may
  // be off by 1.
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(near.at(i).toObject().value("distance").toDouble(), CommunityListSample::kNearDistances[i], 1);
}

TEST_F(CommunityRoutesTest, APostOfThreeHundredCharactersAndANameOfTheRulesAreTaken) {
  const QByteArray token = loginToken(1105);
  EXPECT_EQ(ask("POST", "/feed/create", longPost(300), token).value("err_code").toInt(-1), 0);
  const QJsonObject renamed = ask("POST", "/user/update", R"({"name":"吉他_少年2"})", token);
  ASSERT_EQ(renamed.value("err_code").toInt(-1), 0);
  EXPECT_EQ(renamed["data"]["user"]["name"].toString(), "吉他_少年2");
}

// The program sends its portrait at every account sync (each time the community's first screen goes): the same
// picture keeps the address the screens fetched a moment before; another one replaces it.
TEST_F(CommunityRoutesTest, AResentPortraitKeepsItsAddressAndANewOneReplacesIt) {
  const QByteArray token = loginToken(1106);
  // A 40 x 40 picture of one colour as a PNG in Base64. The same colour gives the same bytes,
  // which is what lets the test send one picture twice.
  const auto portraitBody = [](Qt::GlobalColor colour) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QJsonDocument(QJsonObject{{"portrait", QString::fromLatin1(bytes.toBase64())}}).toJson();
  };
  const auto upload = [&](Qt::GlobalColor colour) {
    const QJsonObject answer = ask("POST", "/user/update", portraitBody(colour), token);
    return answer["data"]["user"]["icon_url"].toObject().value("240").toString();
  };
  // Asks the server in process, so scheme and host are dropped and only the path and query are
  // used. The query keeps its percent-encoding, as it would have in a request line.
  const auto served = [](const QString& address) {
    DevServerRequest request;
    request.method = "GET";
    request.path = QUrl(address).path();
    request.query = QUrl(address).query(QUrl::FullyEncoded);
    return server().answer(request).status == 200;
  };
  const QString first = upload(Qt::red);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(upload(Qt::red), first);
  EXPECT_TRUE(served(first));
  const QString second = upload(Qt::blue);
  EXPECT_NE(second, first);
  EXPECT_TRUE(served(second));
  EXPECT_FALSE(served(first)) << "one portrait a user";
}

// A thread of ten thousand comments reads through page by page, each page written on its own (a page once wrote
// the whole thread, every comment with its post counted anew: seconds a page, hours for the thread).
TEST(CommunityCommentPagesTest, ATenThousandCommentThreadIsReadThroughInOrder) {
  DevServer own;
  // Each comment's content is its own index, so the texts read back tell the order.
  constexpr int kComments = 10000;
  for (int i = 0; i < kComments; ++i)
    own.community()->addComment({QStringLiteral("long-%1").arg(i), "f1", "u1102", QString::number(i)});
  QStringList read;
  QString cursor;
  do {
    DevServerRequest request;
    request.method = "GET";
    request.path = "/community/feed/comments";
    request.query = "feed_id=f1&order=2&count=20&cursor=" + QString::fromLatin1(QUrl::toPercentEncoding(cursor));
    const QJsonObject page = QJsonDocument::fromJson(own.answer(request).body)["data"].toObject();
    for (const QJsonValue& comment : page.value("items").toArray()) {
      // The post may have comments besides the ones added here; the id prefix keeps those out of
      // the count.
      if (comment["id"].toString().startsWith("long-")) read.append(comment["content"].toString());
    }
    cursor = page.value("next_cursor").toString();
  } while (!cursor.isEmpty());
  // Stops before first() and last(), which need a list that is not empty. A failed page would also
  // end the loop early, by its empty cursor, and show up here as a short count.
  ASSERT_EQ(read.size(), kComments);
  EXPECT_EQ(read.first(), "0");
  EXPECT_EQ(read.last(), QString::number(kComments - 1));
}

// What a post, forward, profile or login may store is held to what the program sends: a place from the listed
// ones, a text of the editor's 300 characters, a user id or nickname of a few dozen, as many mentions as the text
// can hold. One more refuses.
TEST_F(CommunityRoutesTest, StoredTextsAreHeldToTheLengthsTheProgramSends) {
  const QByteArray token = loginToken(1107);
  auto place = [](int nameLength, int addressLength) {
    const QJsonObject location{{"name", QString(nameLength, u'湖')},
                               {"address", QString(addressLength, u'路')},
                               {"geo_point", QJsonArray{116.3, 39.9}}};
    return QJsonDocument(QJsonObject{{"content", "在这里"}, {"location", location}}).toJson();
  };
  auto forward = [](int length) {
    return QJsonDocument(QJsonObject{{"feed_id", "f1"}, {"content", QString(length, u'转')}}).toJson();
  };
  auto field = [](const char* name, int length) {
    return QJsonDocument(QJsonObject{{name, QString(length, u'x')}}).toJson();
  };
  auto login = [](int usidLength) {
    return QJsonDocument(QJsonObject{{"platform_type", 1},
                                     {"usid", QString(usidLength, u'9')},
                                     {"name", QStringLiteral("长号%1").arg(usidLength)},
                                     {"platform_token", "t"}})
        .toJson();
  };
  // The ids cycle through six users: i = 0 gives u1101, i = 5 gives u1106 and i = 6 gives u1101
  // again, so a long list needs no more than those six.
  auto mentions = [](int count) {
    QJsonArray uids;
    for (int i = 0; i < count; ++i) uids.append(QStringLiteral("u%1").arg(1101 + i % 6));
    return QJsonDocument(QJsonObject{{"content", "@大家"}, {"related_uids", uids}}).toJson();
  };
  auto appLogin = [](int nameLength) {
    return QJsonDocument(QJsonObject{{"platform_type", 15},
                                     {"usid", "1107"},
                                     {"name", QString(nameLength, u'名')},
                                     {"token", server().accounts()->issueToken(1107)}})
        .toJson();
  };
  const int name = CommunityStore::kMaxPlaceNameLength;
  const int address = CommunityStore::kMaxPlaceAddressLength;
  const int user = CommunityStore::kMaxUserFieldLength;
  // Each bound is tried exactly and with one more. A place past its name's bound has an address of
  // one character, and the other way round, so just one length is out of range. A forward that is
  // too long gives 20008, the code of a post over the limit, where the other refusals give 50001.
  struct Case {
    const char* name;
    QString route;
    QByteArray body;
    QByteArray token;
    int code;
  } cases[] = {
      {"place at the bounds", "/feed/create", place(name, address), token, 0},
      {"place name past its bound", "/feed/create", place(name + 1, 1), token, 50001},
      {"place address past its bound", "/feed/create", place(1, address + 1), token, 50001},
      {"forward of 300 characters", "/feed/forward", forward(CommunityStore::kMaxFeedLength), token, 0},
      {"forward of 301", "/feed/forward", forward(CommunityStore::kMaxFeedLength + 1), token, 20008},
      {"nickname at its bound", "/user/update", field("custom", user), token, 0},
      {"nickname past it", "/user/update", field("custom", user + 1), token, 50001},
      {"platform user id at its bound", "/user/login", login(user), {}, 0},
      {"platform user id past it", "/user/login", login(user + 1), {}, 50001},
      {"an application user's name at its bound", "/user/login", appLogin(user), {}, 0},
      {"past it", "/user/login", appLogin(user + 1), {}, 50001},
      {"mentions at their bound", "/feed/create", mentions(CommunityStore::kMaxMentions), token, 0},
      {"past it", "/feed/create", mentions(CommunityStore::kMaxMentions + 1), token, 50001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ask("POST", c.route, c.body, c.token).value("err_code").toInt(-1), c.code);
  }
  // Looks at what was stored, since a refusal code alone would not show that nothing was kept; a
  // post without a place has an empty name and passes.
  const QJsonArray newest = ask("GET", "/feeds/newest", {}, {}, "count=3").value("data")["items"].toArray();
  for (const QJsonValue& post : newest)
    EXPECT_LE(post["location"]["name"].toString().size(), name) << "a refused post was kept";
}

// A posted picture is bounded in pixels as it is in bytes, from its header: a picture past the bound is refused
// before it is decoded (nine 5000 x 5000 pictures of 3.5 MB were taken, and every program showing them decoded a
// gigabyte). So is one whose scans would keep the decoder going over the picture thousands of times.
TEST_F(CommunityRoutesTest, APostedPicturePastThePixelBoundIsRefusedBeforeItIsDecoded) {
  // One flat colour at quality 30 keeps the file small for its number of pixels, so the pixel
  // count is what the cases test, not the byte size.
  auto jpeg = [](int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 30);
    return bytes;
  };
  // A small picture whose header says 5000 x 5000: only a reading of the header refuses it at once.
  QByteArray claimed = jpeg(8, 8);
  // FF C0 opens the baseline frame header: marker 2 bytes, length 2, precision 1, then height and
  // width, 2 bytes each. The two sizes therefore start at offset 5, and hex 1388 is 5000.
  const qsizetype frame = claimed.indexOf("\xFF\xC0");
  ASSERT_GT(frame, 0);
  claimed.replace(frame + 5, 4, QByteArray::fromHex("13881388"));
  auto post = [](const QByteArray& picture) {
    const QJsonObject body{{"content", "图"}, {"images", QJsonArray{QString::fromLatin1(picture.toBase64())}}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
  };
  const QByteArray token = loginToken(1104);
  // 4096 x 4096 is 16777216 pixels; if the store's bound changes, the build stops here instead of
  // letting the cases test some other size.
  const int side = 4096;
  static_assert(qint64(side) * side == CommunityStore::kMaxPostPixels);
  // One more row brings 4096 pixels more, and the claimed header stands for 25000000. The two
  // progressive pictures have 4194304 pixels, a quarter of the bound, so it is the scans, not the
  // size, that get the second one refused.
  struct Case {
    const char* name;
    QByteArray picture;
    int code;
  } cases[] = {
      {"at the bound", jpeg(side, side), 0},
      {"one row past it", jpeg(side, side + 1), 50002},
      {"a header past it", claimed, 50002},
      {"a progressive picture", CraftedFiles::progressiveJpeg({2048, 2048}), 0},
      {"two thousand scans that change nothing", CraftedFiles::progressiveJpeg({2048, 2048}, 2000), 50002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ask("POST", "/feed/create", post(c.picture), token).value("err_code").toInt(-1), c.code);
  }
}
