/*
 * Registers the account endpoints of the development server on one shared account store and builds
 * their JSON answers. Each login path first settles which account is meant, then hands it to one
 * common builder, which opens the login and fills in the profile, points, collections and photo
 * address. Routes that act for a user compare the id named in the request with the owner of the
 * token in the header, and answer a mismatch with their ordinary failure value. The store is held
 * by the route handlers and returned to whoever installs them, so other routes can work on the
 * same users.
 */
#include "AccountRoutes.h"

#include "AccountStore.h"
#include "BoundedInteger.h"
#include "CollectionStore.h"
#include "DevServer.h"
#include "DevServerReply.h"
#include "DevServerRequest.h"
#include "PointsLedger.h"
#include "SamplePortraits.h"
#include "UploadedPortrait.h"

#include <QJsonArray>
#include <QStringList>

namespace {

// The failure answer shared by the logins. As used here, 2 means the body is no object or has no
// telnumber, 1 a password that does not match, and 0 no account found or, for a platform login, an
// empty token.
QJsonObject refusal(int errorType) {
  return {{QStringLiteral("userId"), -1}, {QStringLiteral("errorType"), errorType}};
}

// The page ids of the user's collections, newest first, separated by ",".
QString collectedList(const QList<qint64>& pages) {
  // Keeps the order in which the store gives the pages: 12 and 7 become "12,7", and no pages
  // become an empty string.
  QStringList ids;
  for (qint64 page : pages) ids.append(QString::number(page));
  return ids.join(u',');
}

// Building this answer is itself the login, because logIn issues the token while the object is
// filled. Call it only after the credentials were accepted, and once for each request, since a
// further login ends the user's earlier tokens.
QJsonObject sampleUser(const AccountStore::Account& account, const QString& rootUrl, const AccountStore& accounts,
                       const QString& presented) {
  // Read once, so that userCollect and userCollectedNum describe the same list.
  const QList<qint64> collected = accounts.collections()->pages(account.userId);
  const QString photo = AccountRoutes::photoUrl(accounts, account.userId, rootUrl);
  QJsonObject user{
      {QStringLiteral("userId"), account.userId},
      {QStringLiteral("userCoin"), accounts.points()->standing(account.userId).total},
      {QStringLiteral("userName"), account.name},
      {QStringLiteral("token"), accounts.logIn(account.userId, presented)},
      {QStringLiteral("school"), account.school},
      {QStringLiteral("schoolYear"), account.schoolYear},
      {QStringLiteral("userPhoto"), photo.isEmpty() ? QString(rootUrl + QStringLiteral("/images/logo.png")) : photo},
      {QStringLiteral("userSex"), account.sex},
      {QStringLiteral("userFocusId"), accounts.focusList(account.userId)},
      {QStringLiteral("userCollect"), collectedList(collected)},
      {QStringLiteral("userCollectedNum"), qint64(collected.size())}};
  // Body data only once the user gave it: without it the first sign-up asks.
  if (account.height > 0) {
    user.insert(QStringLiteral("height"), account.height);
    // Weight has no test of its own: it is sent whenever height is above 0.
    user.insert(QStringLiteral("weight"), account.weight);
  }
  return user;
}

// The profile of "/user/updateInfo", the token's user's own. No photo keeps the portrait stored (the personal page
// sends none while its picture has not arrived); a photo past the bounds, or past everybody's portraits, refuses the
// whole save.
bool saveProfile(const DevServerRequest& request, AccountStore& accounts) {
  // All checks on the request come before the first write, so a refused name, user or photo leaves
  // the stored profile as it was.
  const QJsonObject fields = request.json().toObject();
  const QString name = fields.value(QStringLiteral("userName")).toString();
  const qint64 userId = BoundedInteger::field(fields, QStringLiteral("userId"), 0);
  // The year is read as text: a JSON number here would turn into an empty string before it is
  // parsed.
  const qint64 year = BoundedInteger::text(fields.value(QStringLiteral("schoolYear")).toString(), 0);
  // Without a valid token caller gives an empty optional, which differs from every number, so the
  // request is refused even when userId fell back to 0.
  if (AccountRoutes::caller(request, accounts) != userId || name.isEmpty()) return false;
  const QString photo = fields.value(QStringLiteral("userPhoto")).toString();
  const std::optional<QByteArray> portrait = photo.isEmpty() ? std::nullopt : UploadedPortrait::png(photo);
  // An empty portrait has two causes, no photo sent or a photo that was not accepted. Only the
  // second one refuses the save, hence the test on photo as well.
  if (!photo.isEmpty() && !portrait) return false;
  if (portrait && !accounts.hasRoomForPortrait(userId, portrait->size())) return false;
  if (!accounts.setProfile(userId, name, fields.value(QStringLiteral("userSex")).toString(),
                           fields.value(QStringLiteral("school")).toString(), year))
    return false;
  // Stored only after setProfile succeeded, so a rejected profile does not replace the portrait.
  if (portrait) accounts.setPortrait(userId, *portrait);
  // Asks the store after the writes, so completeness is judged on the profile as just saved.
  if (accounts.profileComplete(userId)) accounts.points()->record(userId, PointsLedger::Task::Profile);
  return true;
}

// The token exactly as sent, without asking whether it is live. Code that needs to know the user
// goes through caller instead.
QString presentedToken(const DevServerRequest& request) {
  return QString::fromLatin1(request.header(AccountRoutes::kUserTokenField));
}

// Name and address of each school, in the order a search answers them. The literals end in a zero,
// which fromUtf16 needs as it is given no length.
const std::pair<const char16_t*, const char16_t*> kSampleSchools[] = {
    {u"北京大学", u"北京市海淀区"},     {u"清华大学", u"北京市海淀区"},
    {u"中国人民大学", u"北京市海淀区"}, {u"北京师范大学", u"北京市海淀区"},
    {u"复旦大学", u"上海市杨浦区"},     {u"上海交通大学", u"上海市闵行区"},
    {u"同济大学", u"上海市杨浦区"},     {u"浙江大学", u"浙江省杭州市"},
    {u"南京大学", u"江苏省南京市"},     {u"武汉大学", u"湖北省武汉市"},
    {u"华中科技大学", u"湖北省武汉市"}, {u"中山大学", u"广东省广州市"},
    {u"四川大学", u"四川省成都市"},     {u"西安交通大学", u"陕西省西安市"},
    {u"北京理工大学", u"北京市海淀区"}, {u"北京师范大学珠海分校", u"广东省珠海市"},
};

}  // namespace

// An uploaded portrait wins over a drawn one. Its number is part of the address, for example
// "/user/portrait/1001/3.png", and the portrait route compares that number, so both places must
// keep the same path layout.
QString AccountRoutes::photoUrl(const AccountStore& accounts, qint64 userId, const QString& rootUrl) {
  if (const auto uploaded = accounts.portrait(userId))
    return rootUrl + QStringLiteral("/user/portrait/%1/%2.png").arg(userId).arg(uploaded->number);
  if (SamplePortraits::all().contains(userId)) return rootUrl + QStringLiteral("/messaging/portrait/%1.png").arg(userId);
  return {};
}

QJsonObject AccountRoutes::searchSchoolReply(const QString& text) {
  QJsonArray schools;
  for (const auto& [name, location] : kSampleSchools) {
    const QString schoolName = QString::fromUtf16(name);
    // Only the name is searched, not the address: "北京" finds 北京大学 but not 清华大学, although that one
    // lies in 北京市. An empty text is contained in every name and finds the whole table.
    if (!schoolName.contains(text)) continue;
    schools.append(QJsonObject{{QStringLiteral("schoolName"), schoolName},
                               {QStringLiteral("schoolLocation"), QString::fromUtf16(location)}});
  }
  return {{QStringLiteral("searchSchoolResult"), schools}};
}

// The style is inline and the page refers to no other resource, so its single route is enough to
// show it.
QString AccountRoutes::privacyPolicyPage() {
  return QStringLiteral(
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><title>隐私政策</title>"
      "<style>body{font-family:sans-serif;color:#333;padding:0 16px;line-height:1.6}h1{font-size:20px}"
      "h2{font-size:16px;margin-top:20px}</style></head><body>"
      "<h1>Vorla 隐私政策</h1>"
      "<p>我们重视你的隐私。本政策说明 Vorla 在你使用应用时收集哪些信息、如何使用以及你拥有的权利。</p>"
      "<h2>一、我们收集的信息</h2>"
      "<p>注册时的手机号、昵称、性别、学校和入学年份；你主动上传的头像；你订阅的栏目和收藏的文章。</p>"
      "<h2>二、信息的使用</h2>"
      "<p>这些信息只用于登录、为你推荐内容和改进服务。密码和登录凭据只保存在设备的钥匙串中。</p>"
      "<h2>三、信息的共享</h2>"
      "<p>未经你的同意，我们不会向第三方出售或提供你的个人信息，法律法规另有规定的除外。</p>"
      "<h2>四、你的权利</h2>"
      "<p>你可以随时在“我”页面修改个人资料，或注销登录以清除设备上的登录信息。</p>"
      "<p>如有疑问，请通过应用内的意见反馈与我们联系。</p>"
      "</body></html>");
}

std::optional<qint64> AccountRoutes::caller(const DevServerRequest& request, const AccountStore& accounts) {
  return accounts.userForToken(QString::fromLatin1(request.header(kUserTokenField)));
}

// With a token of user 1001, naming 1001 gives 1001 and naming 1101 gives -1. Without a token the
// result is -1 whatever is named.
qint64 AccountRoutes::actingUser(const DevServerRequest& request, const AccountStore& accounts, qint64 named) {
  return caller(request, accounts) == named ? named : kNobody;
}

QJsonObject AccountRoutes::actingBody(const DevServerRequest& request, const AccountStore& accounts,
                                      const QString& field) {
  QJsonObject body = request.json().toObject();
  // The field is written in every case: if it is missing, or the body is no object, it is added as
  // -1, so later code can rely on finding it.
  body.insert(field, actingUser(request, accounts, BoundedInteger::field(body, field, kNobody)));
  return body;
}

// Ids of 0 and below pass without a look at the token. For 1001 the caller must be 1001; a request
// without a token fails, as an empty optional equals no id.
bool AccountRoutes::mayRead(const DevServerRequest& request, const AccountStore& accounts, qint64 named) {
  return named <= 0 || caller(request, accounts) == named;
}

// The temporary store lives until this call has returned its answer, which is long enough because
// the reply is a value of its own.
QJsonObject AccountRoutes::loginReply(const QJsonValue& body, const QString& rootUrl) {
  return loginReply(body, rootUrl, AccountStore());
}

QJsonObject AccountRoutes::loginReply(const QJsonValue& body, const QString& rootUrl, const AccountStore& accounts,
                                      const QString& presented) {
  const QJsonObject fields = body.toObject();
  // The shape of the body is checked first, then the number, then the password, so the error type
  // names the first thing that failed. A telnumber that is present but not a string reads as empty
  // and goes on to the lookup.
  if (!body.isObject() || !fields.contains(QStringLiteral("telnumber"))) return refusal(2);
  const auto account = accounts.account(fields.value(QStringLiteral("telnumber")).toString());
  if (!account) return refusal(0);
  if (fields.value(QStringLiteral("password")).toString() != account->password) return refusal(1);
  return sampleUser(*account, rootUrl, accounts, presented);
}

QJsonObject AccountRoutes::platformLoginReply(const QString& platform, const QString& openId, const QString& token,
                                              const QString& rootUrl, AccountStore& accounts,
                                              const QString& presented) {
  // This server cannot ask the platform whether the token is good: it only refuses a login without one.
  if (token.isEmpty()) return refusal(0);
  // This may create the account at the identity's first login, which is why the store is not const
  // here. The token test has to stay before it, or a refused login could leave a new account
  // behind.
  const auto account = accounts.platformAccount(platform, openId);
  if (!account) return refusal(0);
  return sampleUser(*account, rootUrl, accounts, presented);
}

QJsonObject AccountRoutes::storedPlatformLoginReply(const QString& openId, const QString& rootUrl,
                                                    const AccountStore& accounts, const QString& presented) {
  // The presented token serves twice: here it must belong to the account of this open id, and
  // below it is passed to the login so that what the device opened carries over.
  const auto account = accounts.platformAccountOfToken(openId, presented);
  if (!account) return refusal(0);
  return sampleUser(*account, rootUrl, accounts, presented);
}

std::shared_ptr<AccountStore> AccountRoutes::install(DevServer& server) {
  // The handlers ask the server for its root address at each request instead of keeping the one
  // known at installation.
  DevServer* host = &server;
  auto accounts = std::make_shared<AccountStore>();
  server.addJsonRoute("POST", DevServer::longBasePath() + "/user/login",
                      [host, accounts](const DevServerRequest& request) {
                        return loginReply(request.json(), host->rootUrl(), *accounts, presentedToken(request));
                      });
  installRegistration(server, accounts);
  installProfile(server, accounts);
  server.addJsonRoute("GET", DevServer::longBasePath() + "/user/searchSchool/{text}",
                      [](const DevServerRequest& request) { return searchSchoolReply(request.arguments.value(0)); });
  server.addRoute("GET", "/PrivacyPolicy.html",
                  [](const DevServerRequest&) { return DevServerReply::html(privacyPolicyPage()); });
  // The arguments follow the order of the placeholders: platform is 0, openid 1 and token 2.
  // Moving one in the path means changing the indexes below.
  server.addJsonRoute("POST", DevServer::shortBasePath() + "/user/thirdPart/register/{platform}/{openid}/{token}",
                      [host, accounts](const DevServerRequest& request) {
                        return platformLoginReply(request.arguments.value(0), request.arguments.value(1),
                                                  request.arguments.value(2), host->rootUrl(), *accounts,
                                                  presentedToken(request));
                      });
  server.addJsonRoute("POST", DevServer::shortBasePath() + "/user/thirdPart/login/{openid}",
                      [host, accounts](const DevServerRequest& request) {
                        return storedPlatformLoginReply(request.arguments.value(0), host->rootUrl(), *accounts,
                                                        presentedToken(request));
                      });
  return accounts;
}

void AccountRoutes::installProfile(DevServer& server, const std::shared_ptr<AccountStore>& accounts) {
  // The portrait is decoded away from the server thread, within its user's share of the worker.
  const DevServer::Owner owner = [accounts](const DevServerRequest& request) {
    // The name groups the work by the token's user, for example "account:1001", and not by the
    // userId in the body. Without a known token it is empty.
    const std::optional<qint64> user = caller(request, *accounts);
    return user ? QStringLiteral("account:%1").arg(*user) : QString();
  };
  server.addJsonRoute("POST", DevServer::longBasePath() + "/user/updateInfo",
                      DevServer::offThread(
                          [accounts](const DevServerRequest& request) {
                            // A refused save is still an ordinary reply, with updateResult 0. The
                            // handler holds the store by shared pointer, so it stays alive while
                            // the work runs.
                            return DevServerReply(QJsonObject{
                                {QStringLiteral("updateResult"), saveProfile(request, *accounts) ? 1 : 0}});
                          },
                          owner),
                      UploadedPortrait::kMaxBodyBytes);
  server.addRoute("GET", "/user/portrait/%ld/%ld.png", [accounts](const DevServerRequest& request) {
    // Only the latest portrait is kept: an earlier address finds nothing.
    const auto portrait = accounts->portrait(request.integerArgument(0));
    // Both parts of the address must match: once portrait 4 has replaced portrait 3, a request for
    // 3 gets a 404 and not the new picture.
    if (!portrait || portrait->number != request.integerArgument(1)) return DevServerReply::error(404);
    return DevServerReply::data("image/png", portrait->png);
  });
}

void AccountRoutes::installRegistration(DevServer& server, const std::shared_ptr<AccountStore>& accounts) {
  const QString longBase = DevServer::longBasePath();
  const QString shortBase = DevServer::shortBasePath();
  server.addJsonRoute("POST", longBase + "/user/checkRegister/{phone}", [accounts](const DevServerRequest& request) {
    return QJsonObject{{QStringLiteral("isExisted"), accounts->account(request.arguments.value(0)) ? 1 : 0}};
  });
  server.addJsonRoute("POST", shortBase + "/user/getHtmlConfirmCode/{phone}", [accounts](const DevServerRequest& request) {
    const QString phone = request.arguments.value(0);
    // The code of a registered number is the reset flow's: it lets that number's password be reset once. A code
    // that cannot wait is not sent.
    if (!accounts->codeSent(phone)) return QJsonObject{};
    // The code travels in the reply itself; for 13800138000 it is "8000". When codeSent declines,
    // the object is empty and has no confirmCode at all.
    return QJsonObject{{QStringLiteral("confirmCode"), AccountStore::confirmCode(phone)}};
  });
  server.addJsonRoute("POST", shortBase + "/user/registerSchoolNeeded/{phone}/{password}",
                      [accounts](const DevServerRequest& request) {
                        const QString school = request.json().toObject().value(QStringLiteral("school")).toString();
                        // Phone and password come from the path and only the school from the body.
                        // Without a body the school is empty and is still passed to the store,
                        // which decides whether to add the account; no id becomes -1.
                        const auto userId =
                            accounts->add(request.arguments.value(0), request.arguments.value(1), school);
                        return QJsonObject{{QStringLiteral("userId"), userId ? *userId : -1}};
                      });
  server.addJsonRoute("POST", longBase + "/user/changePasswd", [accounts](const DevServerRequest& request) {
    const QJsonObject fields = request.json().toObject();
    // A missing userId or someone else's token turns into kNobody, so the refusal comes out as
    // updatePasswdResult 0 like any other failed change.
    const qint64 userId =
        actingUser(request, *accounts, BoundedInteger::field(fields, QStringLiteral("userId"), kNobody));
    // The change ends every token of the user: the device that made it goes on with a token of its own.
    const auto token = accounts->changePassword(userId, fields.value(QStringLiteral("oldPasswd")).toString(),
                                                fields.value(QStringLiteral("newPasswd")).toString(),
                                                presentedToken(request));
    if (!token) return QJsonObject{{QStringLiteral("updatePasswdResult"), 0}};
    return QJsonObject{{QStringLiteral("updatePasswdResult"), 1}, {QStringLiteral("token"), *token}};
  });
  server.addJsonRoute(
      "POST", longBase + "/user/forgetPass/{phone}/{password}", [accounts](const DevServerRequest& request) {
        // The caller is not asked for a login token here, as a forgotten password leaves none to
        // present. The store decides, so the code request above has to come before this call.
        const bool changed = accounts->resetPassword(request.arguments.value(0), request.arguments.value(1));
        return QJsonObject{{QStringLiteral("forgetPassResult"), changed ? 1 : 0}};
      });
}
