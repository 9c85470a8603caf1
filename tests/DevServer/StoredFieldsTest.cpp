// What a client may store through the account, contacts and subscription routes is held to what the program's
// screens send: each field at its limit is taken, one past it refused and nothing of it kept (each once took
// megabytes, kept for the server's life and answered to everybody who asked for the user), and no name that a user
// sets may claim an official role. The community's own fields are in CommunityRoutesTest.
#include "AccountRoutes.h"
#include "AccountStore.h"
#include "CategoryRoutes.h"
#include "ContactsStore.h"
#include "DevServer.h"
#include "ReservedNames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Drives the server's routes in process and checks which stored values they take and which they
// refuse. Each test gets a fresh server holding one account, and the helpers turn a JSON body or a
// form into a request with the login its routes read: a user token header, a contacts cookie or a
// community session. The logins made here are issued for whoever user_ names at the time of the
// call, so assigning user_ changes who acts. Replies come back as JSON objects in which a missing
// result reads as a refusal, so a test states success as one exact value.
class StoredFieldsTest : public ::testing::Test {
protected:
  // Calls answer() directly, so no test here needs start() or a socket, and the reply is complete
  // on return.
  DevServerReply send(const QString& method, const QString& path, const QByteArray& body = {},
                      const QList<std::pair<QByteArray, QByteArray>>& headers = {}) {
    DevServerRequest request;
    request.method = method;
    request.path = path;
    request.body = body;
    request.headers = headers;
    return server_.answer(request);
  }
  // A new token is issued for each call, so none depends on one issued before user_ or the
  // password changed. The const return type selects QJsonObject's const operator[], which yields
  // an undefined value for a missing key; the other overload would insert the key and hand out a
  // reference into a temporary.
  const QJsonObject sendJson(const QString& path, const QJsonObject& body) {
    const QByteArray token = server_.accounts()->issueToken(user_).toLatin1();
    return json(send("POST", path, QJsonDocument(body).toJson(QJsonDocument::Compact),
                     {{AccountRoutes::kUserTokenField, token}}));
  }
  // Logs in to the contacts anew for each form, as the current user_.
  const QJsonObject sendForm(const QString& route, const QMap<QString, QString>& fields) {
    QByteArray form;
    // QMap iterates in key order, so id comes before name whatever order the caller wrote. Values
    // are percent-encoded, so "a&b" travels as a%26b and cannot start another field; keys go in as
    // they are and must stay plain ASCII.
    for (auto field = fields.cbegin(); field != fields.cend(); ++field)
      form += (form.isEmpty() ? "" : "&") + field.key().toUtf8() + '=' + QUrl::toPercentEncoding(field.value());
    return json(send("POST", "/contacts/" + route, form,
                     {{"Content-Type", "application/x-www-form-urlencoded"}, {"Cookie", contactsCookie()}}));
  }
  // The contacts login takes the user's id as the email and an application token as the password,
  // so it keeps working after a case has changed the account's password.
  QByteArray contactsCookie() {
    const QString token = server_.accounts()->issueToken(user_);
    const DevServerReply reply = send("POST", "/contacts/email_login_token",
                                      QStringLiteral("email=%1&password=%2").arg(user_).arg(token).toUtf8(),
                                      {{"Content-Type", "application/x-www-form-urlencoded"}});
    // Header names compare without case. Of "name=value; Path=/" just "name=value" is kept, since
    // a Cookie header carries no attributes.
    for (const auto& [name, value] : reply.headers)
      if (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0) return value.split(';').first();
    // With no cookie in the reply the form is sent with an empty Cookie header, and the calling
    // test sees the route's answer to that.
    return {};
  }
  // The session header is left out when there is none, which is how the login itself is sent.
  const QJsonObject communityJson(const QString& route, const QJsonObject& body, const QByteArray& session = {}) {
    QList<std::pair<QByteArray, QByteArray>> headers;
    if (!session.isEmpty()) headers.append({"X-Community-Token", session});
    return json(send("POST", "/community" + route, QJsonDocument(body).toJson(QJsonDocument::Compact), headers));
  }
  // A body that is not a JSON object becomes an empty one, so its fields read as undefined and
  // toInt() gives 0. Where 0 means success, as with err_code, callers must pass another default
  // such as -1.
  static const QJsonObject json(const DevServerReply& reply) { return QJsonDocument::fromJson(reply.body).object(); }
  // Pads the counter to eight digits: 13900000001, then 13900000002. The prefix keeps these apart
  // from the fixture's 13800000000, and no registration turns on a phone used before.
  QString nextPhone() { return QStringLiteral("139%1").arg(++phones_, 8, 10, QLatin1Char('0')); }

  // Sex and school year are fixed, so a refusal of the profile comes down to the name or the
  // school.
  QJsonObject profile(const QString& name, const QString& school) {
    return {{"userId", user_}, {"userName", name}, {"userSex", "男"}, {"school", school}, {"schoolYear", "2016"}};
  }

  // Must be declared before user_: members are initialized in order of declaration, and user_ is
  // made by adding an account to this server.
  DevServer server_;
  int phones_ = 0;
  qint64 user_ = *server_.accounts()->add(QStringLiteral("13800000000"), QStringLiteral("secret1"));
  // The password the account has now. It starts as the one given to add() above and must follow
  // each accepted change, because changePasswd is sent the old one.
  QString password_ = QStringLiteral("secret1");
};

}  // namespace

TEST_F(StoredFieldsTest, EachFieldAtItsLimitIsTakenAndOnePastItRefused) {
  const QString longBase = DevServer::longBasePath();
  const QString shortBase = DevServer::shortBasePath();
  // Made before the table because two cases rename or describe this group; with an empty id they
  // would be judging a missing group, not a length.
  const QString group = sendForm("create_group", {{"name", "读书会"}})["result"]["id"].toString();
  ASSERT_FALSE(group.isEmpty());
  // A limit is the greatest value taken, whether a length or the last category id, so one loop
  // serves both kinds. The lambdas capture by reference and change the server as they run, so the
  // order of the rows matters.
  struct Case {
    const char* field;
    int limit;
    // Sends the field at `length` (or, for an id, of that value); true when the server took it.
    std::function<bool(int length)> taken;
  } cases[] = {
      {"nickname", AccountStore::kMaxNameLength,
       [&](int length) {
         // The length counts UTF-16 units, one for each of these characters. Each is three bytes
         // in UTF-8, so a bound counted in bytes would already refuse the name at its limit.
         const QJsonObject fields = profile(QString(length, u'名'), {});
         return sendJson(longBase + "/user/updateInfo", fields)["updateResult"].toInt() == 1;
       }},
      {"school", AccountStore::kMaxSchoolLength,
       [&](int length) {
         // The name is sent at its own limit, not short, because the profile saves both fields and
         // the checks after the loop still expect a name of that length.
         const QJsonObject fields = profile(QString(AccountStore::kMaxNameLength, u'名'), QString(length, u'校'));
         return sendJson(longBase + "/user/updateInfo", fields)["updateResult"].toInt() == 1;
       }},
      {"new password", AccountStore::kMaxPasswordLength,
       [&](int length) {
         const QString next(length, u'p');
         const QJsonObject change{{"userId", user_}, {"oldPasswd", password_}, {"newPasswd", next}};
         const bool changed = sendJson(longBase + "/user/changePasswd", change)["updatePasswdResult"].toInt() == 1;
         // After the change at the limit is taken, the attempt one past it must send the new
         // password as the old one; otherwise it would be refused for a wrong password and say
         // nothing about length.
         if (changed) password_ = next;
         return changed;
       }},
      {"registration password in the path", AccountStore::kMaxPasswordLength,
       [&](int length) {
         // A refused registration has no userId, which reads as -1, so a positive id is the proof
         // that an account was made.
         const QString path = shortBase + "/user/registerSchoolNeeded/" + nextPhone() + '/' + QString(length, u'p');
         return json(send("POST", path))["userId"].toInteger(-1) > 0;
       }},
      {"school at registration", AccountStore::kMaxSchoolLength,
       [&](int length) {
         const QString path = shortBase + "/user/registerSchoolNeeded/" + nextPhone() + "/secret1";
         const QJsonObject school{{"school", QString(length, u'校')}};
         return json(send("POST", path, QJsonDocument(school).toJson()))["userId"].toInteger(-1) > 0;
       }},
      {"reset password in the path", AccountStore::kMaxPasswordLength,
       [&](int length) {
         const QString phone = QStringLiteral("13800000000");
         // The confirmation code is requested again for each length, so the longer attempt does
         // not hang on a request the first one may have used up.
         send("POST", shortBase + "/user/getHtmlConfirmCode/" + phone);
         const QString path = longBase + "/user/forgetPass/" + phone + '/' + QString(length, u'r');
         // An accepted reset leaves password_ behind the account's real password. Later rows log
         // in by token and do not notice, but a row that sends the old password has to stand
         // before this one.
         return json(send("POST", path))["forgetPassResult"].toInt() == 1;
       }},
      {"chat name", AccountStore::kMaxNameLength,
       [&](int length) {
         return sendForm("update_profile", {{"username", QString(length, u'聊')}})["code"].toString() == "200";
       }},
      {"group name", ContactsStore::kMaxGroupNameLength,
       [&](int length) {
         return sendForm("create_group", {{"name", QString(length, u'群')}})["code"].toString() == "200";
       }},
      {"group name changed", ContactsStore::kMaxGroupNameLength,
       [&](int length) {
         const QMap<QString, QString> fields{{"id", group}, {"name", QString(length, u'群')}};
         return sendForm("update_group", fields)["code"].toString() == "200";
       }},
      {"group introduction", ContactsStore::kMaxRequestMessage,
       [&](int length) {
         // The name stays short and valid, so the introduction alone decides the answer.
         const QMap<QString, QString> fields{
             {"id", group}, {"name", "读书会"}, {"introduce", QString(length, u'介')}};
         return sendForm("update_group", fields)["code"].toString() == "200";
       }},
      {"subscribed category id", int(CategoryRoutes::kLastCategoryId),
       [&](int id) {
         // The body carries four lists of subscriptions; the id under test goes in the first and
         // the rest stay empty.
         const QJsonArray groups{QJsonArray{id}, QJsonArray(), QJsonArray(), QJsonArray()};
         const QString path = longBase + QStringLiteral("/subscri/changeUserFocus/%1").arg(user_);
         return sendJson(path, {{"updateFocusStr", groups}})["changeResult"].toInt() == 1;
       }},
      {"category subscribed on its page", int(CategoryRoutes::kLastCategoryId),
       [&](int id) {
         const QString path = longBase + QStringLiteral("/subscri/subscriThirdType/%1/2/%2").arg(user_).arg(id);
         return sendJson(path, {})["subscriResult"].toInt() == 1;
       }},
      {"pinned category", int(CategoryRoutes::kLastCategoryId),
       [&](int id) {
         const QJsonObject pin{{"userId", user_}, {"firstType", 2}, {"thirdType", QString::number(id)}};
         return sendJson(longBase + "/user/topThirdType", pin)["topThirdTypeResult"].toInt() == 1;
       }},
  };
  // The limit goes first: once it is taken, the server holds a value of known size, and a refused
  // longer one that was stored anyway would show in the checks below.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    EXPECT_TRUE(c.taken(c.limit));
    EXPECT_FALSE(c.taken(c.limit + 1));
  }
  const auto account = server_.accounts()->account(QStringLiteral("13800000000"));
  EXPECT_EQ(account->name.size(), AccountStore::kMaxNameLength) << "the refused name was not kept";
  // Reads the name again through the contacts, which show it to other users, so a copy kept there
  // past the limit would be caught too.
  EXPECT_EQ(server_.contacts()->userCard(QString::number(user_), {})->value("username").toString().size(),
            AccountStore::kMaxNameLength);
}

// A category listed many times is kept once: no list of subscriptions is longer than the category tree.
TEST_F(StoredFieldsTest, ASubscriptionListIsNoLongerThanTheTree) {
  QJsonArray repeated;
  // Gives 25, 26, 27, 25 and so on: 10000 entries but three distinct ids, which is all the stored
  // list may hold.
  for (int i = 0; i < 10000; ++i) repeated.append(25 + i % 3);
  const QJsonObject focus{{"updateFocusStr", QJsonArray{repeated, QJsonArray(), QJsonArray(), QJsonArray()}}};
  const QString path = DevServer::longBasePath() + QStringLiteral("/subscri/changeUserFocus/%1").arg(user_);
  ASSERT_EQ(sendJson(path, focus)["changeResult"].toInt(), 1);
  EXPECT_EQ(server_.accounts()->focusGroup(user_, 0), QList<qint64>({25, 26, 27}));
}

// "管理员" and "官方" make a user look like the service's staff to everybody, and a bidirectional control makes a
// name read as something else (\u202e方官 reads 官方): no route that sets a name takes either, in any form the words
// are written in (the community once took 社团管理員 with its traditional 員, the chat took Vorla官方管理员 through
// the account's profile, and Hangul fillers, look-alikes, the custom field, groups and discussions let them through,
// and then letters of other scripts between the characters: 官ꞏ方, 官ㆍ方, 官ᐧ方, 官〇方, then ideographs
// of one stroke: 官丶方, 官丿方, then components of two: 官丷方, 官冫方, 官𠂆方). The characters of two strokes that
// names are written with (八, 二, 厂) stay characters, even where they look like a mark. A name the user already has is
// kept as it is.
TEST_F(StoredFieldsTest, NoRouteTakesANameThatClaimsAnOfficialRoleOrHoldsADirectionControl) {
  // Accepted rows mark the other edge of the rule: 宫方 is refused but 宫崎 taken, 官冫方 refused but
  // 冫冫小明 taken, so a look-alike or a mark counts just where it completes a role's word. The 阿杰
  // rows hold no such word and are refused for the control alone. Characters written with \U lie
  // outside the BMP and are two QChars in a QString, so a check going unit by unit would miss
  // them.
  struct Form {
    const char* name;
    bool refused;
  } forms[] = {
      {"社团管理员", true},     {"社团管理員", true},     {"Vorla官方管理员", true}, {"官　方", true},
      {"官\u200b方", true},     {"官_方", true},          {"官\u2f45", true},        {"社团管\u3164理员", true},
      {"管\uffa0理员", true},   {"官\u115f方", true},     {"官\u1160方", true},      {"管理貟", true},
      {"筦理员", true},         {"菅理员", true},         {"管埋员", true},          {"宫方", true},
      {"\u202e员理管", true},   {"阿\u202a杰", true},     {"阿\u202b杰", true},      {"阿\u202c杰", true},
      {"阿\u202d杰", true},     {"阿\u2066杰", true},     {"阿\u2067杰", true},      {"阿\u2068杰", true},
      {"阿\u2069杰", true},     {"阿\u200e杰", true},     {"阿\u200f杰", true},      {"官\ua78f方", true},
      {"官\u318d方", true},     {"官\u1427方", true},     {"管理\ua78f员", true},    {"官\u3007方", true},
      {"官a方", true},          {"管·理·员", true},       {"官丶方", true},          {"官丿方", true},
      {"官\u2f02方", true},     {"官\u2f03方", true},     {"官一方", true},          {"管理丨员", true},
      {"官㊀方", true},         {"官亅方", true},         {"官\U000200ca方", true},  {"官\U0002f802方", true},
      {"官丷方", true},         {"官冫方", true},         {"官\U00020086方", true},  {"官\u2f0e方", true},
      {"官亠方", true},         {"官冖方", true},         {"管理亻员", true},        {"官丷丷方", true},
      {"官\U000201a2方", true}, {"官\U00030367方", true}, {"官訁方", true},          {"官\u2e80方", true},
      {"丶小薇丶", false},      {"一方", false},          {"小管家", false},         {"冰冷", false},
      {"小明", false},          {"冫冫小明", false},      {"官八方", false},         {"官二方", false},
      {"官厂方", false},        {"方官", false},          {"管理学院", false},       {"Vorla小伙伴", false},
      {"官网", false},          {"埋头苦干", false},      {"宫崎", false},           {"한글", false},
      {"阿杰", false},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE(form.name);
    EXPECT_EQ(ReservedNames::refuses(QString::fromUtf8(form.name)), form.refused);
  }

  // This login carries an allowed name, which becomes the user's name and is what the check after
  // the loops expects to find.
  const QJsonObject ownLogin{{"platform_type", 15},
                             {"usid", QString::number(user_)},
                             {"name", "新同学"},
                             {"token", server_.accounts()->issueToken(user_)}};
  const QByteArray session = communityJson("/user/login", ownLogin)["data"]["session_token"].toString().toLatin1();
  ASSERT_FALSE(session.isEmpty());
  const QString group = sendForm("create_group", {{"name", "读书会"}})["result"]["id"].toString();
  ASSERT_FALSE(group.isEmpty());
  // A sample of the forms above, each sent through all the routes below: the table proves the
  // rule, this loop proves that each route applies it.
  for (const char* refused :
       {"社团管理員", "社团管\u3164理员", "管理貟", "\u202e方官\u202cVorla", "Vorla官方", "官\ua78f方", "官\u3007方",
        "官丶方", "官\u2f03方", "官丷方", "官冫方", "官\U00020086方"}) {
    const QString claimed = QString::fromUtf8(refused);
    const QJsonObject appLogin{{"platform_type", 15},
                               {"usid", QString::number(user_)},
                               {"name", claimed},
                               {"token", server_.accounts()->issueToken(user_)}};
    // This login brings a platform_token and a usid of its own instead of the application's token,
    // so it reaches the name by another path than the login above.
    const QJsonObject platformLogin{
        {"platform_type", 1}, {"usid", "qq-1"}, {"name", claimed}, {"platform_token", "t"}};
    struct Route {
      const char* route;
      std::function<bool()> taken;
    } routes[] = {
        {"account profile",
         [&] {
           return sendJson(DevServer::longBasePath() + "/user/updateInfo", profile(claimed, {}))["updateResult"]
                      .toInt() == 1;
         }},
        {"chat name", [&] { return sendForm("update_profile", {{"username", claimed}})["code"].toString() == "200"; }},
        {"community rename",
         [&] { return communityJson("/user/update", {{"name", claimed}}, session)["err_code"].toInt(-1) == 0; }},
        {"community custom field",
         [&] { return communityJson("/user/update", {{"custom", claimed}}, session)["err_code"].toInt(-1) == 0; }},
        {"community login of the application",
         [&] { return communityJson("/user/login", appLogin)["err_code"].toInt(-1) == 0; }},
        {"community login of a platform",
         [&] { return communityJson("/user/login", platformLogin)["err_code"].toInt(-1) == 0; }},
        {"new contacts group", [&] { return sendForm("create_group", {{"name", claimed}})["code"].toString() == "200"; }},
        {"renamed contacts group",
         [&] {
           // The introduction is empty and the group exists, so the claimed name is what gets
           // refused.
           return sendForm("update_group", {{"id", group}, {"name", claimed}, {"introduce", ""}})["code"].toString() ==
                  "200";
         }},
    };
    for (const Route& route : routes) {
      SCOPED_TRACE(QStringLiteral("%1: %2").arg(route.route, claimed).toStdString());
      EXPECT_FALSE(route.taken());
    }
  }
  // No refused request may have replaced the name from the first login, even one that answered
  // with an error after storing part of its fields.
  EXPECT_EQ(server_.accounts()->nameOfUser(user_), QStringLiteral("新同学"));

  // The sample member 社团管理员 keeps the name it has: its profile saves, and its community login takes it.
  user_ = 1106;
  EXPECT_EQ(sendJson(DevServer::longBasePath() + "/user/updateInfo", profile("社团管理员", "北京大学"))["updateResult"]
                .toInt(),
            1);
  const QJsonObject memberLogin{
      {"platform_type", 15}, {"usid", "1106"}, {"name", "社团管理员"}, {"token", server_.accounts()->issueToken(1106)}};
  EXPECT_EQ(communityJson("/user/login", memberLogin)["err_code"].toInt(-1), 0);
}
