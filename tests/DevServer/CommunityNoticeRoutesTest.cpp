// The service's administrator notices, unread counts and logout as a client meets them: who may send a notice,
// whom it reaches and what it counts, mentions counted for the mentioned, and a logout that ends the token.
#include "AccountStore.h"
#include "CommunityStore.h"
#include "DevServer.h"
#include "CommunityRoutesFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

class CommunityNoticeRoutesTest : public CommunityRoutesFixture {
protected:
  // A JSON body for a POST; other methods send none.
  static QJsonObject ask(const QString& method, const QString& route, const QJsonObject& body = {},
                         const QByteArray& token = {}, const QString& query = {}) {
    const QByteArray bytes = method == "POST" ? QJsonDocument(body).toJson() : QByteArray();
    return CommunityRoutesFixture::ask(method, route, bytes, token, query);
  }
  static CommunityStore& store() { return *server().community(); }
};

constexpr qint64 kAdministrator = 1106;
constexpr qint64 kMember = 1107;

}  // namespace

TEST_F(CommunityNoticeRoutesTest, OnlyAnAdministratorSendsANoticeAndItCountsForTheAddressedUser) {
  const QByteArray admin = loginToken(kAdministrator);
  const QByteArray member = loginToken(kMember);
  struct Case {
    const char* name;
    QByteArray token;
    QJsonObject body;
    int code;
  } const cases[] = {
      {"member", member, {{"uid", "u1108"}, {"content", "冒充管理员"}}, 10004},
      {"empty text", admin, {{"uid", "u1108"}, {"content", "  "}}, 20007},
      {"too long", admin, {{"uid", "u1108"}, {"content", QString(301, u'长')}}, 20007},
      {"unknown user", admin, {{"uid", "nobody"}, {"content", "你好"}}, 10002},
      {"no token", {}, {{"uid", "u1108"}, {"content", "你好"}}, 10003},
      {"addressed", admin, {{"uid", "u1108"}, {"content", "请按时提交社团年检材料"}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = store().unread("u1108").notices;
    const QJsonObject answer = ask("POST", "/notice/send", c.body, c.token);
    ASSERT_EQ(answer.value("err_code").toInt(-1), c.code);
    EXPECT_EQ(store().unread("u1108").notices, before + (c.code == 0 ? 1 : 0));
  }
  const QJsonObject page = ask("GET", "/me/notices", {}, loginToken(1108), "count=20");
  const QJsonObject newest = page["data"]["items"][0].toObject();
  EXPECT_EQ(newest.value("content").toString(), "请按时提交社团年检材料");
  EXPECT_EQ(newest["sender"]["uid"].toString(), "u1106");
  EXPECT_EQ(store().unread("u1108").notices, 0) << "the first page was served";
}

TEST_F(CommunityNoticeRoutesTest, ConfigAndLoginCarryAllFourCountsBesideTheMessageBox) {
  store().setUnread("u1109", CommunityStore::Unread{1, 2, 3, 4});
  const QByteArray token = loginToken(1109);
  const QJsonObject expected{{"notice", 1}, {"mention", 2}, {"comment", 3}, {"like", 4}};
  const QJsonObject login = ask("POST", "/user/login",
                                {{"platform_type", 15}, {"usid", "1109"}, {"name", "x"},
                                 {"token", server().accounts()->issueToken(1109)}});
  EXPECT_EQ(login["data"]["unread"].toObject(), expected);
  const QJsonObject config = ask("GET", "/config", {}, token)["data"].toObject();
  EXPECT_EQ(config["unread"].toObject(), expected);
  EXPECT_EQ(config["msg_box"].toObject(), (QJsonObject{{"comment", 3}, {"like", 4}}));
  EXPECT_EQ(ask("GET", "/config").value("data").toObject().value("unread").toObject(),
            (QJsonObject{{"notice", 0}, {"mention", 0}, {"comment", 0}, {"like", 0}}))
      << "logged out";
}

TEST_F(CommunityNoticeRoutesTest, ANewPostOrForwardCountsAMentionForEveryMentionedUserButItsAuthor) {
  const QByteArray token = loginToken(1110);
  store().setUnread("u1112", {});
  store().setUnread("u1110", {});
  ask("POST", "/feed/create", {{"content", "周末一起去图书馆"}, {"related_uids", QJsonArray{"u1112", "u1110", "u1112"}}},
      token);
  ask("POST", "/feed/forward", {{"feed_id", "f1"}, {"content", "转给你看"}, {"related_uids", QJsonArray{"u1112"}}},
      token);
  EXPECT_EQ(store().unread("u1112").mentions, 2);
  EXPECT_EQ(store().unread("u1110").mentions, 0);
  const QJsonObject page = ask("GET", "/me/feeds/mentioned", {}, loginToken(1112), "count=20");
  EXPECT_EQ(page["data"]["items"][0]["content"].toString(), "转给你看");
  EXPECT_EQ(store().unread("u1112").mentions, 0);
}

TEST_F(CommunityNoticeRoutesTest, ALogoutEndsItsTokenOnly) {
  const QByteArray first = loginToken(1113);
  const QByteArray second = loginToken(1113);
  EXPECT_EQ(ask("POST", "/user/logout", {}, first).value("err_code").toInt(-1), 0);
  EXPECT_EQ(ask("GET", "/config", {}, first).value("err_code").toInt(-1), 10005);
  EXPECT_EQ(ask("GET", "/config", {}, second).value("err_code").toInt(-1), 0);
  EXPECT_EQ(ask("POST", "/user/logout", {}, first).value("err_code").toInt(-1), 10005);
}
