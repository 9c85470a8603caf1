/*
 * Runs a development HTTP server and checks its answers through real requests, some sent with a
 * blocking helper and some with HTTPClient, whose callbacks run while the main run loop turns. The
 * cases share the fixture's server, or start one of their own where they add routes or change
 * subscriptions. Recorded requests and overrides are state of the server, so counts depend on what
 * a case has sent before, and a reset drops the overrides. The later cases hold the sample content
 * together: what one route lists must be found by the others and fit the program's category tree.
 */
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "DevServerFixture.h"
#include "Foundation/RunLoop.h"
#include "Network/HTTPClient.h"
#include "Network/SynchronousRequest.h"
#include "Shared/CategoryTreeRows.h"

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

namespace {

// Blocks until there is an answer, an error or the time-out. A 404 or 503 is an answer too, and
// the cases read its status code; the error is read where no answer came at all.
SynchronousRequest::Result fetch(const QString& url, double timeout = 5.0) {
  return SynchronousRequest::sendSynchronousRequest(QUrl(url), timeout);
}

// Anything that is not a JSON object, an empty answer included, becomes an empty object, so a
// caller sees missing keys and its own expectation fails.
QJsonObject fetchObject(const QString& url) { return QJsonDocument::fromJson(fetch(url).data).object(); }

class DevServerTest : public DevServerFixture {};

TEST_F(DevServerTest, RecommendPageHasTheShapeTheHomePageReads) {
  auto result = fetch(baseUrl() + "/recommend/getRecommendPage");
  ASSERT_TRUE(result.succeeded());
  EXPECT_EQ(result.response.MIMEType(), "application/json");
  const QJsonObject page = QJsonDocument::fromJson(result.data).object();
  EXPECT_FALSE(page.value("title").toArray().isEmpty());
  EXPECT_EQ(page.value("chosenList").toArray().size(), 3);
  EXPECT_EQ(page.value("confirmList").toArray().size(), 5);
  const QJsonArray subjects = page.value("subjectList").toArray();
  ASSERT_EQ(subjects.size(), 5);
  for (const auto& subject : subjects) {
    EXPECT_TRUE(subject.toObject().value("streamer").isString());
    EXPECT_FALSE(subject.toObject().value("pageList").toArray().isEmpty());
  }
  QList<int> breakNums;
  for (const auto& item : page.value("breakList").toArray()) breakNums << item.toObject().value("breakNum").toInt();
  // Comparing lists checks the order as well as the numbers: 2, 1, 3, 4, 5 would fail.
  EXPECT_EQ(breakNums, QList<int>({1, 2, 3, 4, 5}));
  // QJsonArray::at gives an undefined value past the end, so with an empty list the key checks
  // below fail instead of the program stopping.
  const QJsonObject article = page.value("chosenList").toArray().at(0).toObject();
  for (const char* key :
       {"pageId", "secondType", "thirdTypeName", "recomPos", "pageTitle", "imageSrc", "readNumber", "pageDate"}) {
    EXPECT_TRUE(article.contains(key)) << key;
  }
  // Image addresses point back at this server and decode.
  for (const QString& address : {article.value("imageSrc").toString(), page.value("chosen-confirm-break").toString(),
                                 subjects.at(0).toObject().value("streamer").toString()}) {
    // The addresses are fetched just as the page gives them, with no base put in front, so a
    // relative one would fail here.
    auto image = fetch(address);
    ASSERT_TRUE(image.succeeded()) << qPrintable(address);
    EXPECT_EQ(image.response.statusCode(), 200) << qPrintable(address);
    // Decoding goes by the bytes: an error page sent with status 200 would give a null image and
    // fail.
    EXPECT_FALSE(QImage::fromData(image.data).isNull()) << qPrintable(address);
  }
}

TEST_F(DevServerTest, ArticlePageCarriesTheElementsThePageScriptsUse) {
  auto result = fetch(baseUrl() + "/page/getPageInfo/112/-1");
  ASSERT_EQ(result.response.statusCode(), 200);
  EXPECT_EQ(result.response.MIMEType(), "text/html");
  const QString html = QString::fromUtf8(result.data);
  EXPECT_TRUE(html.contains(QRegularExpression(R"(class="entry")")));
  EXPECT_TRUE(html.contains(QRegularExpression(R"(id="download")")));
  // The title is looked up under the same id as in the address, so the page must belong to article
  // 112 and not just be any article.
  EXPECT_TRUE(html.contains(SampleContent::articleTitle(112)));
  // The first two images are page chrome; the article's own pictures follow.
  EXPECT_GE(html.count("<img"), 3);
  // "abc" is no integer, so the address matches no route.
  EXPECT_EQ(fetch(baseUrl() + "/page/getPageInfo/abc/1").response.statusCode(), 404);
}

TEST_F(DevServerTest, RoutesServeBothBasesWithPlaceholders) {
  // A server of its own, because the case adds routes and stops the server in the end; the
  // fixture's one stays as it is for the others.
  DevServer local;
  ASSERT_TRUE(local.start());
  // %ld stands for one whole number, with its sign: "/activity/main/-1" gives -1 as argument 0,
  // while "/activity/main/x" does not match.
  local.addJsonRoute("GET", DevServer::shortBasePath() + "/activity/main/%ld", [](const DevServerRequest& r) {
    return QJsonObject{{"id", r.integerArgument(0)}};
  });
  // {text} takes any text, and the handler gets it decoded: the request below sends percent
  // escapes and gets the Chinese name back.
  local.addJsonRoute("GET", DevServer::longBasePath() + "/user/searchSchool/{text}", [](const DevServerRequest& r) {
    return QJsonObject{{"text", r.arguments.value(0)}};
  });
  local.addJsonRoute("POST", DevServer::longBasePath() + "/user/login", [](const DevServerRequest& r) {
    if (r.json()["userName"].toString().isEmpty()) return DevServerReply::error(400);
    // The object is wrapped by hand because both returns of a lambda without a declared return
    // type must have the same type, and the other one is a DevServerReply.
    return DevServerReply(QJsonObject{{"loginResult", 1}});
  });

  EXPECT_EQ(fetchObject(local.shortBaseUrl() + "/activity/main/-1").value("id").toInt(), -1);
  EXPECT_EQ(fetchObject(local.baseUrl() + "/user/searchSchool/" + QUrl::toPercentEncoding("北京大学"))
                .value("text")
                .toString(),
            "北京大学");
  // Same path under the other base, wrong method, or no integer: nothing matches.
  EXPECT_EQ(fetch(local.baseUrl() + "/activity/main/3").response.statusCode(), 404);
  EXPECT_EQ(fetch(local.shortBaseUrl() + "/activity/main/x").response.statusCode(), 404);
  // The path is known, but only for POST, and fetch sends no POST.
  EXPECT_EQ(fetch(local.baseUrl() + "/user/login").response.statusCode(), 404);
  // Two requests were answered and three got a 404, which makes five: requests that match nothing
  // are recorded too. The assertion also guards the access by index below.
  ASSERT_EQ(local.requests().size(), 5);
  // The record keeps the decoded path, with the base path but without scheme, host or port.
  EXPECT_EQ(local.requests().at(1).path, DevServer::longBasePath() + "/user/searchSchool/北京大学");

  // Read while the server still runs, since the request below must go to the very address that has
  // just been closed.
  const QString root = local.rootUrl();
  local.stop();
  EXPECT_FALSE(local.isRunning());
  auto refused = fetch(root + DevServer::shortBasePath() + "/activity/main/1");
  ASSERT_FALSE(refused.succeeded());
  EXPECT_EQ(refused.error->code(), NSURLErrorCannotConnectToHost);
}

TEST_F(DevServerTest, RequestsAreRecordedWithMethodPathQueryHeadersAndBody) {
  // Success and failure both count, because the case is about what the server recorded and not
  // about its answer to this POST. Waiting for exactly 1 also shows that only one of the two
  // callbacks had run by then.
  int done = 0;
  auto client = HTTPClient::manager();
  client->setValue("sid=1", "Cookie");
  client->POST(
      baseUrl() + "/recommend/getRecommendPage?from=%E9%A6%96%E9%A1%B5", QJsonObject{{"pageId", 7}},
      [&](auto&&...) { ++done; }, [&](auto&&...) { ++done; });
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return done == 1; }));
  // The records are picked by path alone; the query sent with the request does not stand in the
  // way.
  auto requests = server().requests(DevServer::longBasePath() + "/recommend/getRecommendPage");
  ASSERT_EQ(requests.size(), 1);
  const DevServerRequest& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.queryItem("from"), "首页");
  EXPECT_EQ(r.header("cookie"), "sid=1");
  EXPECT_EQ(r.json()["pageId"].toInt(), 7);
  EXPECT_EQ(server().requestCount("/elsewhere"), 0);
  server().clearRequests();
  EXPECT_TRUE(server().requests().isEmpty());
}

TEST_F(DevServerTest, OverridesReplaceAnswersUntilTheNextCase) {
  const QString page = DevServer::longBasePath() + "/recommend/getRecommendPage";
  // The body is JSON cut off in the middle. The server must pass it on byte for byte with status
  // 200, so that cases can show a client a broken answer.
  server().setOverride(page, DevServerReply::data("application/json", "{\"chosenList\": ["), "GET");
  auto malformed = fetch(baseUrl() + "/recommend/getRecommendPage");
  EXPECT_EQ(malformed.data, "{\"chosenList\": [");
  EXPECT_EQ(malformed.response.statusCode(), 200);

  // Given without a method, this override must win over the earlier one for GET on the same path.
  server().setOverride(page, DevServerReply::data("text/plain", "busy", 503));
  auto busy = fetch(baseUrl() + "/recommend/getRecommendPage");
  EXPECT_EQ(busy.response.statusCode(), 503);
  EXPECT_EQ(busy.response.MIMEType(), "text/plain");
  EXPECT_EQ(busy.data, "busy");

  // Overrides take the same placeholders as routes, and arguments count from 0: for "/1/42",
  // argument 1 is 42.
  server().setOverrideHandler("GET", DevServer::longBasePath() + "/page/getPageInfo/%ld/%ld",
                              [](const DevServerRequest& r) {
                                return QJsonObject{{"user", r.integerArgument(1)}};
                              });
  EXPECT_EQ(fetchObject(baseUrl() + "/page/getPageInfo/1/42").value("user").toInt(), 42);

  // What the harness does before each case.
  server().reset();
  EXPECT_TRUE(fetchObject(baseUrl() + "/recommend/getRecommendPage").contains("chosenList"));
  EXPECT_EQ(fetch(baseUrl() + "/page/getPageInfo/1/42").response.MIMEType(), "text/html");
}

TEST_F(DevServerTest, DelayedSilentAndHungUpAnswers) {
  server().setOverride("/slow", DevServerReply(QJsonObject{{"ok", 1}}).withDelay(0.3));
  QElapsedTimer clock;
  clock.start();
  auto slow = fetch(rootUrl() + "/slow");
  // The delay is 300 ms; the 20 ms less leave room for timers that fire a little early.
  EXPECT_GE(clock.elapsed(), 280);
  EXPECT_EQ(QJsonDocument::fromJson(slow.data).object().value("ok").toInt(), 1);

  server().setOverride("/silent", DevServerReply::silence());
  // The server never answers this path, so the short time-out is what ends the call and keeps the
  // case quick.
  auto silent = fetch(rootUrl() + "/silent", 0.2);
  ASSERT_FALSE(silent.succeeded());
  EXPECT_EQ(silent.error->code(), NSURLErrorTimedOut);

  server().setOverride("/hangup", DevServerReply::closeConnection());
  // Started again so that the time spent on the slow and the silent answer is not counted.
  clock.restart();
  auto hungUp = fetch(rootUrl() + "/hangup");
  EXPECT_LT(clock.elapsed(), 30000) << "not at once, as a hang-up is, but after the 60 s time-out";
  ASSERT_FALSE(hungUp.succeeded());
  EXPECT_EQ(hungUp.error->code(), NSURLErrorNetworkConnectionLost);

  // A silent answer held while the server resets closes the connection instead of leaving it open.
  int failures = 0;
  NSError error;
  // The override for "/silent" is still in place, so this request hangs as well. It is sent
  // without blocking, because the server has to be reset while it is open.
  HTTPClient::manager()->GET(
      rootUrl() + "/silent", std::nullopt, [](auto&&...) {},
      [&](const NSError& e, const HTTPResponse&) {
        ++failures;
        error = e;
      });
  // The blocking fetch above was the first request and this is the second. Waiting for it matters:
  // a reset before the request arrives would remove the override and leave no held answer to
  // close.
  ASSERT_TRUE(RunLoop::main().runUntil([] { return server().requestCount("/silent") == 2; }, 10.0));
  server().reset();
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return failures == 1; }, 5.0));
  // The failure has to come from the closed connection, not from the client giving up.
  EXPECT_NE(error.code(), NSURLErrorTimedOut);
}

}  // namespace

TEST_F(DevServerTest, SampleStudentsLogInAndHaveDrawnPortraits) {
  const QList<AccountStore::SampleMember>& members = AccountStore::sampleMembers();
  // Stops the case on a short list, which also keeps first() and last() below from being called on
  // an empty one.
  ASSERT_GE(members.size(), 24);
  // A set drops repeated ids, so a size smaller than the number of members reveals a duplicate.
  QSet<qint64> ids;
  int latin = 0;
  int digit = 0;
  for (const AccountStore::SampleMember& member : members) {
    SCOPED_TRACE(member.name.toStdString());
    ids.insert(member.userId);
    // The digit is tested first, because an ASCII digit is below 0x80 as well and would otherwise
    // count as Latin. Names that are neither go uncounted.
    if (member.name.at(0).isDigit()) ++digit;
    else if (member.name.at(0).unicode() < 0x80) ++latin;
    // Accounts are looked up by phone number, and each must lead back to the same user id.
    const auto account = server().accounts()->account(member.phone);
    ASSERT_TRUE(account.has_value());
    EXPECT_EQ(account->userId, member.userId);
    EXPECT_EQ(account->password, AccountRoutes::kSamplePassword);
  }
  EXPECT_EQ(ids.size(), members.size()) << "every student has an id of its own";
  EXPECT_EQ(digit, 1);
  EXPECT_GE(latin, 2);
  // Whole-number division: with 24 members the limit is 6, so at most 5 Latin names pass.
  EXPECT_LT(latin, members.size() / 4) << "most names are Chinese";

  // The look-up names each user with a portrait that the server serves; an unknown user is "code" 0.
  for (const qint64 userId : {AccountRoutes::kSampleUserId, members.first().userId, members.last().userId}) {
    const QJsonObject info = fetchObject(baseUrl() + QStringLiteral("/thirdPart/user/getUserInfo/%1").arg(userId));
    EXPECT_EQ(info.value("code").toInt(), 1);
    const auto portrait = fetch(info.value("userPhoto").toString());
    EXPECT_EQ(portrait.response.statusCode(), 200) << userId;
    // A portrait that cannot be decoded has the size 0 by 0, so this also checks that the bytes
    // are an image.
    EXPECT_EQ(QImage::fromData(portrait.data).size(), QSize(120, 120)) << userId;
  }
  EXPECT_EQ(fetchObject(baseUrl() + "/thirdPart/user/getUserInfo/999999").value("code").toInt(), 0);
}

namespace {

// The answer to a GET (without a body) or a POST, carrying the user token when one is given.
QJsonObject askObject(const QString& url, const std::optional<QJsonObject>& body, const QByteArray& userToken = {}) {
  // Stays empty when the request fails or the wait runs out, so callers meet missing values rather
  // than an error.
  QJsonObject answer;
  bool done = false;
  HTTPClient client;
  // Without a token the field is left out altogether, which is how the cases ask as a user who is
  // not logged in.
  if (!userToken.isEmpty()) client.setValue(userToken, AccountRoutes::kUserTokenField);
  auto answered = [&](const QJsonValue& reply, auto&&) {
    answer = reply.toObject();
    done = true;
  };
  auto failed = [&](auto&&...) { done = true; };
  // The presence of a body chooses the method, not its content: an empty object is still sent as a
  // POST.
  if (body) {
    client.POST(url, *body, answered, failed);
  } else {
    client.GET(url, std::nullopt, answered, failed);
  }
  // The callbacks run inside this loop and write to the locals above, so the answer means nothing
  // before it returns.
  RunLoop::main().runUntil([&] { return done; });
  return answer;
}

QJsonObject postObject(const QString& url, const QJsonObject& body, const QByteArray& userToken = {}) {
  return askObject(url, body, userToken);
}

// The categories a channel page shows, its banner's included, and whether every date is the short "MM-dd".
std::pair<QSet<QString>, bool> channelCategories(const QJsonObject& page) {
  QSet<QString> names;
  // Stays true when there are no articles at all, so callers compare the names along with it.
  bool shortDates = true;
  for (const char* list : {"result", "title"}) {
    for (const QJsonValue& article : page.value(list).toArray()) {
      names.insert(article["thirdTypeName"].toString());
      // The anchors make the whole text count: "12-05" passes, "2020-12-05" does not.
      shortDates = shortDates && QRegularExpression("^\\d\\d-\\d\\d$").match(article["pageDate"].toString()).hasMatch();
    }
  }
  return {names, shortDates};
}

}  // namespace

TEST_F(DevServerTest, ChannelsAnswerTheCategoriesTheUserSubscribed) {
  // The case changes a user's subscriptions, which the server remembers, so it uses a server that
  // no other case sees.
  DevServer local;
  ASSERT_TRUE(local.start());
  // The categories of the three pages of the subject channel, and whether all their dates are short.
  const auto pages = [&](const std::function<QJsonObject(int page)>& fetchPage) {
    // Starts from no names and true, the values that change nothing when the pages are joined; a
    // single long date on one of them turns the flag false for good.
    std::pair<QSet<QString>, bool> all{{}, true};
    for (int page = 1; page <= 3; ++page) {
      const auto [names, shortDates] = channelCategories(fetchPage(page));
      all.first.unite(names);
      all.second = all.second && shortDates;
    }
    return all;
  };
  // Issued for user 1001, the same id that stands in the addresses below.
  const QByteArray token = local.accounts()->issueToken(1001).toUtf8();
  const auto loggedIn = [&](int page) {
    return askObject(local.baseUrl() + QString("/page/mainPage/2/1001/%1/0").arg(page), std::nullopt, token);
  };
  EXPECT_EQ(pages(loggedIn), std::pair(QSet<QString>{"物理", "数学", "计算机", "金融学"}, true))
      << "before a change the server knows no subscriptions";
  // Categories 25 and 26 are the ones the channel must be cut down to: 物理 and 数学 remain of the
  // four seen before the change.
  const QJsonArray focus{QJsonArray{25, 26}, QJsonArray{}, QJsonArray{}, QJsonArray{}};
  ASSERT_EQ(postObject(local.baseUrl() + "/subscri/changeUserFocus/1001", {{"updateFocusStr", focus}}, token)["changeResult"],
            1);
  EXPECT_EQ(pages(loggedIn).first, (QSet<QString>{"物理", "数学"}));
  // Logged out, the subscriptions come with the request; one category fills every page.
  const auto loggedOut = [&](int page) {
    // No token goes along, so the server can know the subscriptions only from this body. With 26
    // alone, the three pages together must show nothing but 数学.
    return postObject(local.baseUrl() + QString("/page/mainPageNoLogin/2/%1/0").arg(page),
                      {{"focusStr", QJsonArray{26}}});
  };
  EXPECT_EQ(pages(loggedOut), std::pair(QSet<QString>{"数学"}, true));
}

TEST_F(DevServerTest, TheSearchFindsTheArticlesTheChannelsAndCategoryPagesList) {
  const auto found = [&](const QString& text) {
    // Keyed by page id, so that two articles with the same title stay apart and an article listed
    // twice is noticed.
    QHash<qint64, QString> titles;
    const QJsonObject reply = fetchObject(baseUrl() + "/page/search/" + text);
    for (const QJsonValue& article : reply["searchResult"].toArray()) {
      EXPECT_FALSE(titles.contains(article["pageId"].toInteger())) << "each article once";
      titles.insert(article["pageId"].toInteger(), article["pageTitle"].toString());
    }
    return titles;
  };
  // The 电信工程 page (category 20) lists "考研经验与长期规划的分享"; the planning channel lists 考研英语.
  const QJsonObject category = fetchObject(baseUrl() + "/page/thirdPage/20/1");
  // The id is read from the page instead of being written down, so the case follows the sample
  // content. 0 means that the title was not found, and the assertion below stops there.
  qint64 listed = 0;
  for (const QJsonValue& article : category["result"].toArray())
    if (article["pageTitle"].toString() == u"考研经验与长期规划的分享") listed = article["pageId"].toInteger();
  ASSERT_GT(listed, 0);
  const QHash<qint64, QString> kaoyan = found(QStringLiteral("考研"));
  // One check for two things: an id missing from the result gives an empty title, which differs as
  // well.
  EXPECT_EQ(kaoyan.value(listed), QStringLiteral("考研经验与长期规划的分享"));
  const QJsonObject channel = postObject(baseUrl() + "/page/mainPageNoLogin/4/1/0", {});
  qint64 english = 0;
  for (const QJsonValue& article : channel["result"].toArray())
    if (article["pageTitle"].toString().startsWith(u"考研英语")) english = article["pageId"].toInteger();
  ASSERT_GT(english, 0);
  EXPECT_TRUE(kaoyan.contains(english));
  // The other direction: the search must not bring in titles without the text.
  for (const QString& title : kaoyan) EXPECT_TRUE(title.contains(u"考研")) << title.toStdString();

  EXPECT_FALSE(found(QStringLiteral("ppt")).isEmpty()) << "in any case";
  EXPECT_FALSE(found(QStringLiteral("校园")).isEmpty()) << "the recommend page's titles";
  EXPECT_TRUE(found(QStringLiteral("没有这样的标题")).isEmpty());
}

namespace {

// A third-level category of the program's own tree.
struct TreeCategory {
  // -1 stands for no category. The second-level id is kept beside the leaf's, because an article
  // carries both its category's name and the id of the level above.
  qint64 secondType = -1;
  qint64 thirdType = -1;
};

// Only the leaves' names are compared, and the first match in the order of the tree wins. Names of
// groups or of second-level categories give no result.
std::optional<TreeCategory> categoryNamed(const QString& name) {
  for (const auto& group : CategoryTreeRows::kTree) {
    for (const auto& category : group.categories)
      for (const auto& leaf : category.leaves)
        if (QString::fromUtf8(leaf.name) == name) return TreeCategory{category.id, leaf.id};
  }
  return std::nullopt;
}

}  // namespace

// The card under an article opens the page of the category the article names (a news category's article shows
// none): every article the server lists names a category of the program's tree, with that category's second-level
// id, and its page has articles.
TEST_F(DevServerTest, EveryServedArticleBelongsToACategoryOfTheTreeWhosePageHasArticles) {
  QJsonArray articles;
  // A value that is not an array counts as an empty one, so a list that is absent adds nothing.
  const auto take = [&](const QJsonValue& list) {
    for (const QJsonValue& article : list.toArray()) articles.append(article);
  };
  const QJsonObject recommend = fetchObject(baseUrl() + "/recommend/getRecommendPage");
  for (const char* list : {"title", "chosenList", "confirmList", "breakList"}) take(recommend[list]);
  for (const QJsonValue& subject : recommend["subjectList"].toArray()) take(subject["pageList"]);
  // A copy, because the loop below appends to `articles` while it walks. Going over `articles`
  // itself would mean changing the array under the loop.
  const QJsonArray listed = articles;
  for (const QJsonValue& article : listed) {
    const qint64 pageId = article["pageId"].toInteger();
    take(fetchObject(baseUrl() + QStringLiteral("/page/getPageOtherInfo/-1/%1").arg(pageId))["recomArtc"]);
  }
  // A search for a very common character, to reach articles that the recommend page and its
  // related lists do not show.
  take(fetchObject(baseUrl() + "/page/search/" + QUrl::toPercentEncoding(QStringLiteral("的")))["searchResult"]);
  // Makes sure that the related lists or the search added something; otherwise the checks below
  // would cover the recommend page alone.
  ASSERT_GT(articles.size(), listed.size());

  // Keyed by the third-level id, so each category's page is fetched once, however many articles
  // name it.
  QHash<qint64, QString> categories;
  for (const QJsonValue& article : articles) {
    const QString name = article["thirdTypeName"].toString();
    SCOPED_TRACE(article["pageTitle"].toString().toStdString() + " in " + name.toStdString());
    const auto category = categoryNamed(name);
    // Must stop the case here, since the next lines read through the optional.
    ASSERT_TRUE(category);
    // A missing second-level id is read as -1 and so cannot pass for a real id of 0.
    EXPECT_EQ(article["secondType"].toInteger(-1), category->secondType);
    categories.insert(category->thirdType, name);
  }
  EXPECT_GE(categories.size(), 5) << "the sample articles spread over the channels' categories";
  for (auto category = categories.cbegin(); category != categories.cend(); ++category) {
    SCOPED_TRACE(category.value().toStdString());
    const QJsonObject page = fetchObject(baseUrl() + QStringLiteral("/page/thirdPage/%1/1").arg(category.key()));
    // The default matters: without it a missing "isLast" would read as 0 and pass, whereas -1
    // fails.
    EXPECT_EQ(page["isLast"].toInt(-1), 0);
    EXPECT_FALSE(page["result"].toArray().isEmpty());
    EXPECT_FALSE(page["description"].toString().isEmpty());
  }
}
