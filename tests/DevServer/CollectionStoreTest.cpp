// The article page's collect and the "收藏" lists are one set per user: what one changes the other shows, and the
// next login's "userCollect" lists it.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CategoryRoutes.h"
#include "ChannelRoutes.h"
#include "CollectionStore.h"
#include "DevServer.h"
#include "MineRoutes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

const QString kLong = DevServer::longBasePath();

// Requests of the sample user, with the token of the user's latest login.
class CollectionStoreTest : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture for each case, so each starts with its own server and must log
  // in before its first request needs a token.
  void SetUp() override { loginCollect(); }

  QJsonObject post(const QString& path, const QJsonObject& body) {
    DevServerRequest request;
    request.method = "POST";
    request.path = kLong + path;
    request.body = QJsonDocument(body).toJson();
    return answer(std::move(request));
  }
  QJsonObject get(const QString& path) {
    DevServerRequest request;
    request.method = "GET";
    request.path = kLong + path;
    return answer(std::move(request));
  }
  // Hands the request straight to the server object, with no network between. The header is added
  // here, so a login made later changes the token of the requests that follow it. A body that is
  // not a JSON object comes back as an empty object.
  QJsonObject answer(DevServerRequest request) {
    request.headers.append({AccountRoutes::kUserTokenField, token_});
    return QJsonDocument::fromJson(server_.answer(std::move(request)).body).object();
  }
  // Every page of the user's "收藏" list, as the screen pages through it.
  QList<qint64> listedPages() {
    QList<qint64> pages;
    // Pages count from 1. The loop stops at the page flagged as last without reading its rows, so
    // it relies on that page coming after the ones that hold entries.
    for (int page = 1;; ++page) {
      const QJsonObject reply = get(QStringLiteral("/user/getCollectList/%1/%2").arg(kUser).arg(page));
      if (reply.value("isLast").toInt() != 0) return pages;
      for (const QJsonValue& row : reply.value("collectList").toArray()) pages.append(row["pageId"].toInteger());
    }
  }
  QJsonObject logIn() {
    const QJsonObject reply =
        post("/user/login", {{"telnumber", AccountRoutes::kSamplePhone}, {"password", AccountRoutes::kSamplePassword}});
    // Each login replaces the token, so loginCollect() renews it too, even where a case only wants
    // the list.
    token_ = reply.value("token").toString().toLatin1();
    return reply;
  }
  QString loginCollect() { return logIn().value("userCollect").toString(); }
  // Action 1 collects and 0 takes the page off again; the reply is 1 even for a page already
  // collected. A failed ASSERT leaves this helper but not the calling case, and it needs the void
  // return type.
  void collect(qint64 pageId, int action) {
    ASSERT_EQ(post("/user/doCollect", {{"userId", kUser}, {"pageId", pageId}, {"actionType", action}})
                  .value("collectResult")
                  .toInt(),
              1);
  }

  static constexpr qint64 kUser = AccountRoutes::kSampleUserId;
  DevServer server_;
  QByteArray token_;
};

TEST_F(CollectionStoreTest, ACollectOnTheArticlePageLeadsTheListAndTheLogin) {
  ASSERT_EQ(listedPages().size(), 12);
  // The trailing comma ends the second id, so that an id merely starting with 111 would not match.
  EXPECT_TRUE(loginCollect().startsWith("112,111,"));
  collect(7, 1);
  const QList<qint64> pages = listedPages();
  ASSERT_EQ(pages.size(), 13);
  EXPECT_EQ(pages.first(), 7);
  EXPECT_EQ(get(QStringLiteral("/user/getCollectList/%1/1").arg(kUser)).value("count").toInt(), 13);
  EXPECT_TRUE(loginCollect().startsWith("7,112,"));
  collect(7, 1);
  EXPECT_EQ(listedPages().size(), 13) << "collected once";
  // Another user's list is untouched.
  EXPECT_EQ(server_.accounts()->collections()->pages(AccountRoutes::kSecondUserId).size(), 12);
}

TEST_F(CollectionStoreTest, WhatTheListDeletesOrThePageUncollectsIsGoneFromBoth) {
  collect(7, 1);
  // The list's delete names rows, not pages: a row's id is the base plus its page id, so 9112 is
  // the row of page 112. The page's own uncollect below takes the plain page id.
  const QJsonObject deleted =
      post("/user/delCollect",
           {{"userId", kUser}, {"deleteList", QStringLiteral("%1,9112").arg(MineRoutes::kCollectIdBase + 7)}});
  EXPECT_EQ(deleted.value("delResult").toInt(), 1);
  collect(111, 0);
  const QList<qint64> pages = listedPages();
  EXPECT_FALSE(pages.contains(7));
  EXPECT_FALSE(pages.contains(112));
  EXPECT_FALSE(pages.contains(111));
  // Twelve sample pages plus page 7 make 13; the delete takes 7 and 112, the uncollect takes 111,
  // which leaves 10.
  EXPECT_EQ(pages.size(), 10);
  // Splitting compares whole ids; a plain text search for "7" would also hit an id such as 107.
  const QStringList login = loginCollect().split(u',');
  EXPECT_FALSE(login.contains("7") || login.contains("112") || login.contains("111"));
  EXPECT_EQ(logIn().value("userCollectedNum").toInt(), 10);
  // A delete naming a page no longer collected changes nothing.
  EXPECT_EQ(post("/user/delCollect", {{"userId", kUser}, {"deleteList", "9110,9111"}}).value("delResult").toInt(), 0);
  // Page 110 was still collected when the delete named it beside the missing 111, so one stale id
  // refuses the whole list.
  EXPECT_TRUE(listedPages().contains(110));
}

// A page collected now shows when it was collected, on the device's clock face ("hh:mm  MM-dd", 12 hours), in both
// lists; a sample collection keeps its sample date.
TEST_F(CollectionStoreTest, ACollectionShowsWhenItWasCollected) {
  const auto stamp = []() -> QString {
    const QDateTime now = QDateTime::currentDateTime();
    // Qt counts "hh" in 12 hours only if the format also has AP, so the marker is asked for and
    // then cut off: 15:07 becomes "03:07 PM", and its first five characters are "03:07".
    return now.toString(QStringLiteral("hh:mm AP")).left(5) + QStringLiteral("  ") +
           now.toString(QStringLiteral("MM-dd"));
  };
  // The minute may turn while the page is being collected, so the clock is read on both sides and
  // either reading is accepted.
  const QString before = stamp();
  collect(7, 1);
  const QString after = stamp();
  const QJsonObject all = get(QStringLiteral("/user/getCollectList/%1/1").arg(kUser));
  // Going through a variant gives text for the path whether the reply holds the type as a number
  // or as a string.
  const QString secondType = all["collectList"][0]["secondType"].toVariant().toString();
  const QJsonObject ofType =
      post(QStringLiteral("/user/getSecondTypeCollectList/%1/%2/1").arg(kUser).arg(secondType), {});
  // The newest collection leads both lists, so row 0 of each must be page 7 before its date means
  // anything.
  for (const QJsonValue& row : {all["collectList"][0], ofType["secondCollectList"][0]}) {
    ASSERT_EQ(row["pageId"].toInteger(), 7);
    const QString date = row["date"].toString();
    EXPECT_TRUE(date == before || date == after) << date.toStdString();
  }
  EXPECT_EQ(all["collectList"][1]["date"].toString(), QStringLiteral("08:22  03-01")) << "page 112's sample date";
}

// A listed article opens, and is collected, under the title its list showed, whatever order a user's pins gave the
// channel's list.
TEST_F(CollectionStoreTest, AListedArticleKeepsItsTitleOnItsPageAndInTheList) {
  // The lists are built by calling the route functions directly, which lets the case pass a pin
  // without storing one for a user.
  const QJsonObject pinnedChannel = ChannelRoutes::channelPage(5, 2, server_.rootUrl(), {121});
  const struct {
    const char* list;
    QJsonObject listed;
  } cases[] = {{"channel", pinnedChannel["result"][0].toObject()},
               {"channel banner", ChannelRoutes::channelPage(3, 1, server_.rootUrl())["title"][2].toObject()},
               {"category", CategoryRoutes::categoryPage(20, 1, server_.rootUrl())["result"][5].toObject()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const qint64 pageId = c.listed["pageId"].toInteger();
    const QString title = c.listed["pageTitle"].toString();
    // An empty title would let the comparisons below pass without proving anything.
    ASSERT_FALSE(title.isEmpty());
    // This request skips the answer() helper because the article page is HTML, which that helper
    // would turn into an empty object.
    DevServerRequest page;
    page.method = "GET";
    page.path = kLong + QStringLiteral("/page/getPageInfo/%1/-1").arg(pageId);
    EXPECT_TRUE(QString::fromUtf8(server_.answer(std::move(page)).body).contains("<h1>" + title + "</h1>"));
    collect(pageId, 1);
    // The page just collected leads the list, so row 0 belongs to this round even though earlier
    // rounds left their pages collected.
    const QJsonObject first = get(QStringLiteral("/user/getCollectList/%1/1").arg(kUser))["collectList"][0].toObject();
    EXPECT_EQ(first["pageId"].toInteger(), pageId);
    EXPECT_EQ(first["pageTitle"].toString(), title);
    // The type is compared only where the source list gives one.
    if (c.listed.contains("secondType")) {
      EXPECT_EQ(first["secondType"], c.listed["secondType"]);
    }
  }
}

}  // namespace
