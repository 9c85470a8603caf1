#include "AccountRoutes.h"

#include "AccountStore.h"
#include "DevServer.h"
#include "DevServerReply.h"
#include "DevServerRequest.h"

#include <QJsonArray>

namespace {

QJsonObject refusal(int errorType) {
  return {{QStringLiteral("userId"), -1}, {QStringLiteral("errorType"), errorType}};
}

QJsonObject sampleUser(qint64 userId, const QString& name, const QString& rootUrl) {
  return {{QStringLiteral("userId"), userId},
          {QStringLiteral("userCoin"), 120},
          {QStringLiteral("userName"), name},
          {QStringLiteral("token"), QStringLiteral("sample-messaging-token-%1").arg(userId)},
          {QStringLiteral("school"), QStringLiteral("北京大学")},
          {QStringLiteral("schoolYear"), 2015},
          {QStringLiteral("userPhoto"), QString(rootUrl + QStringLiteral("/images/logo.png"))},
          {QStringLiteral("userSex"), QStringLiteral("男")},
          {QStringLiteral("userFocusId"), QJsonArray{}},
          {QStringLiteral("userCollect"), QString()},
          {QStringLiteral("userCollectedNum"), 0},
          {QStringLiteral("height"), 175},
          {QStringLiteral("weight"), 65}};
}

}  // namespace

QJsonObject AccountRoutes::loginReply(const QJsonValue& body, const QString& rootUrl) {
  return loginReply(body, rootUrl, AccountStore());
}

QJsonObject AccountRoutes::loginReply(const QJsonValue& body, const QString& rootUrl, const AccountStore& accounts) {
  const QJsonObject fields = body.toObject();
  if (!body.isObject() || !fields.contains(QStringLiteral("telnumber"))) return refusal(2);
  const auto account = accounts.account(fields.value(QStringLiteral("telnumber")).toString());
  if (!account) return refusal(0);
  if (fields.value(QStringLiteral("password")).toString() != account->password) return refusal(1);
  return sampleUser(account->userId, account->name, rootUrl);
}

QJsonObject AccountRoutes::platformLoginReply(const QString& platform, const QString& openId, const QString& token,
                                              const QString& rootUrl) {
  const bool known = platform == u"qq" || platform == u"wechat" || platform == u"sina";
  if (!known || openId.isEmpty() || token.isEmpty()) return refusal(0);
  return sampleUser(kPlatformUserId, QStringLiteral("小拉"), rootUrl);
}

void AccountRoutes::install(DevServer& server) {
  DevServer* host = &server;
  auto accounts = std::make_shared<AccountStore>();
  server.addJsonRoute("POST", DevServer::longBasePath() + "/user/login",
                      [host, accounts](const DevServerRequest& request) {
                        return loginReply(request.json(), host->rootUrl(), *accounts);
                      });
  installRegistration(server, accounts);
  server.addJsonRoute("POST", DevServer::shortBasePath() + "/user/thirdPart/register/{platform}/{openid}/{token}",
                      [host](const DevServerRequest& request) {
                        return platformLoginReply(request.arguments.value(0), request.arguments.value(1),
                                                  request.arguments.value(2), host->rootUrl());
                      });
}

void AccountRoutes::installRegistration(DevServer& server, const std::shared_ptr<AccountStore>& accounts) {
  const QString longBase = DevServer::longBasePath();
  const QString shortBase = DevServer::shortBasePath();
  server.addJsonRoute("POST", longBase + "/user/checkRegister/{phone}", [accounts](const DevServerRequest& request) {
    return QJsonObject{{QStringLiteral("isExisted"), accounts->account(request.arguments.value(0)) ? 1 : 0}};
  });
  server.addJsonRoute("POST", shortBase + "/user/getHtmlConfirmCode/{phone}", [](const DevServerRequest& request) {
    return QJsonObject{{QStringLiteral("confirmCode"), AccountStore::confirmCode(request.arguments.value(0))}};
  });
  server.addJsonRoute("POST", shortBase + "/user/registerSchoolNeeded/{phone}/{password}",
                      [accounts](const DevServerRequest& request) {
                        const auto userId = accounts->add(request.arguments.value(0), request.arguments.value(1));
                        return QJsonObject{{QStringLiteral("userId"), userId ? *userId : -1}};
                      });
  server.addJsonRoute("POST", longBase + "/user/updateInfo", [accounts](const DevServerRequest& request) {
    const QJsonObject fields = request.json().toObject();
    const QString name = fields.value(QStringLiteral("userName")).toString();
    const bool saved = !name.isEmpty() && accounts->setName(fields.value(QStringLiteral("userId")).toInteger(), name);
    return QJsonObject{{QStringLiteral("updateResult"), saved ? 1 : 0}};
  });
  server.addJsonRoute(
      "POST", longBase + "/user/forgetPass/{phone}/{password}", [accounts](const DevServerRequest& request) {
        const bool changed = accounts->setPassword(request.arguments.value(0), request.arguments.value(1));
        return QJsonObject{{QStringLiteral("forgetPassResult"), changed ? 1 : 0}};
      });
}
