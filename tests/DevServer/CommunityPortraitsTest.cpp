// The community's records of the application's users show the portrait the rest of the server serves for them:
// the sample students' drawn ones in every list, a student's newly saved one, until the community is given a
// portrait of its own.
#include "AccountStore.h"
#include "CommunitySample.h"
#include "NewStudentFixture.h"

#include <QJsonArray>
#include <QMap>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class CommunityPortraitsTest : public NewStudentFixture {
protected:
  // The "data" of the answer.
  static QJsonValue community(const QString& method, const QString& route, const QByteArray& session,
                              const QString& query = {}, const QJsonObject& body = {}) {
    DevServerRequest request;
    request.method = method;
    request.path = QStringLiteral("/community") + route;
    request.query = query;
    if (method == u"POST") request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
    request.headers.append({"X-Community-Token", session});
    return QJsonDocument::fromJson(server_->answer(std::move(request)).body).object().value(u"data");
  }
  // The community session of an application user, opened with the user's application token as the program does.
  static QByteArray communitySession(qint64 userId, const QString& token) {
    const QJsonObject body{{"platform_type", 15}, {"usid", QString::number(userId)}, {"name", "x"}, {"token", token}};
    return community(QStringLiteral("POST"), QStringLiteral("/user/login"), {}, {}, body)["session_token"]
        .toString()
        .toLatin1();
  }
  static QString iconOf(const QJsonObject& user) { return user["icon_url"].toObject().value("origin").toString(); }
  // The address the account's other routes (login, comments, chat cards, contacts) give the user's portrait.
  static QString accountPortrait(qint64 userId) {
    return AccountRoutes::photoUrl(*server_->accounts(), userId, server_->rootUrl());
  }
  static bool served(const QString& address) {
    DevServerRequest request;
    request.method = "GET";
    request.path = QUrl(address).path();
    request.query = QUrl(address).query(QUrl::FullyEncoded);
    return server_->answer(std::move(request)).status == 200;
  }
  // Every user record in a reply, by uid (a record of each user is enough: they are written alike).
  static void collectUsers(const QJsonValue& value, QMap<QString, QJsonObject>& users) {
    if (value.isArray()) {
      for (const QJsonValue& item : value.toArray()) collectUsers(item, users);
      return;
    }
    const QJsonObject object = value.toObject();
    if (object.contains("uid") && object.contains("icon_url")) users.insert(object["uid"].toString(), object);
    for (const QJsonValue& field : object) collectUsers(field, users);
  }
  static QString profileIcon(const QByteArray& session, qint64 userId) {
    const QString query = QStringLiteral("uid=") + CommunitySample::uidOfUser(userId);
    return iconOf(
        community(QStringLiteral("GET"), QStringLiteral("/user/profile"), session, query)["items"][0].toObject());
  }
};

}  // namespace

TEST_F(CommunityPortraitsTest, SampleStudentsShowTheirDrawnPortraitsInEveryCommunityList) {
  const qint64 me = AccountRoutes::kSampleUserId;
  const QByteArray session = communitySession(me, server_->accounts()->issueToken(me));
  ASSERT_FALSE(session.isEmpty());
  QMap<QString, QJsonObject> users;
  const QString firstPage = QStringLiteral("count=50");
  const QJsonValue newest = community(QStringLiteral("GET"), QStringLiteral("/feeds/newest"), session, firstPage);
  collectUsers(newest, users);
  // The comments and likers of the posts, the notices, the people the sample user follows (the editor's friends),
  // the discover page's recommended users and what the user received.
  for (const QJsonValue& post : newest["items"].toArray()) {
    const QString feed = QStringLiteral("feed_id=%1&%2").arg(post["id"].toString(), firstPage);
    collectUsers(community(QStringLiteral("GET"), QStringLiteral("/feed/comments"), session, feed), users);
    collectUsers(community(QStringLiteral("GET"), QStringLiteral("/feed/likes"), session, feed), users);
  }
  for (const char* route :
       {"/me/notices", "/users/recommended", "/me/comments/received", "/me/likes/received", "/feeds/friends"})
    collectUsers(community(QStringLiteral("GET"), QString::fromLatin1(route), session, firstPage), users);
  const QString following = QStringLiteral("uid=%1&%2").arg(CommunitySample::uidOfUser(me), firstPage);
  collectUsers(community(QStringLiteral("GET"), QStringLiteral("/user/following"), session, following), users);

  QStringList drawn;
  for (const AccountStore::SampleMember& member : AccountStore::sampleMembers()) {
    const auto record = users.constFind(CommunitySample::uidOfUser(member.userId));
    if (record == users.cend()) continue;
    SCOPED_TRACE(member.name.toStdString());
    EXPECT_EQ(iconOf(*record), accountPortrait(member.userId));
    drawn << member.name;
  }
  for (const char16_t* name : {u"阿杰", u"林小夕", u"跑步的猫", u"苏小暖"})
    EXPECT_TRUE(drawn.contains(QString::fromUtf16(name))) << QString::fromUtf16(name).toStdString();
  ASSERT_FALSE(accountPortrait(1124).isEmpty());
  EXPECT_TRUE(served(accountPortrait(1124)));
  // Members without an application account have no portrait to show.
  EXPECT_TRUE(iconOf(users.value(QStringLiteral("u2001"))).isEmpty());
}

TEST_F(CommunityPortraitsTest, AStudentsSavedPortraitShowsUntilTheCommunityIsGivenOneOfItsOwn) {
  Student student = registerAndLogIn(nextPhone());
  const QByteArray session = communitySession(student.userId, QString::fromLatin1(student.token));
  ASSERT_FALSE(session.isEmpty());
  EXPECT_TRUE(profileIcon(session, student.userId).isEmpty()) << "no portrait yet";

  ASSERT_EQ(updateInfo(student, QStringLiteral("小林"), QStringLiteral("男"), QString(),
                       pngBase64(QSize(80, 80), Qt::darkCyan)),
            1);
  const QString first = profileIcon(session, student.userId);
  EXPECT_EQ(first, accountPortrait(student.userId));
  EXPECT_TRUE(served(first));
  ASSERT_EQ(updateInfo(student, QStringLiteral("小林"), QStringLiteral("男"), QString(),
                       pngBase64(QSize(80, 80), Qt::darkMagenta)),
            1);
  const QString second = profileIcon(session, student.userId);
  EXPECT_NE(second, first);
  EXPECT_EQ(second, accountPortrait(student.userId));

  const QJsonObject update{{"portrait", pngBase64(QSize(40, 40), Qt::yellow)}};
  const QString own =
      iconOf(community(QStringLiteral("POST"), QStringLiteral("/user/update"), session, {}, update)["user"].toObject());
  ASSERT_FALSE(own.isEmpty());
  EXPECT_NE(own, second);
  EXPECT_EQ(profileIcon(session, student.userId), own);
  EXPECT_TRUE(served(own));
}
