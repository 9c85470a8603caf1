#include "AccountRoutes.h"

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
  const QJsonObject fields = body.toObject();
  if (!body.isObject() || !fields.contains(QStringLiteral("telnumber"))) return refusal(2);
  if (fields.value(QStringLiteral("telnumber")).toString() != kSamplePhone) return refusal(0);
  if (fields.value(QStringLiteral("password")).toString() != kSamplePassword) return refusal(1);
  return sampleUser(kSampleUserId, QStringLiteral("小薇"), rootUrl);
}

QJsonObject AccountRoutes::platformLoginReply(const QString& platform, const QString& openId, const QString& token,
                                              const QString& rootUrl) {
  const bool known = platform == u"qq" || platform == u"wechat" || platform == u"sina";
  if (!known || openId.isEmpty() || token.isEmpty()) return refusal(0);
  return sampleUser(kPlatformUserId, QStringLiteral("小拉"), rootUrl);
}

void AccountRoutes::install(DevServer& server) {
  DevServer* host = &server;
  server.addJsonRoute("POST", DevServer::longBasePath() + "/user/login", [host](const DevServerRequest& request) {
    return loginReply(request.json(), host->rootUrl());
  });
  server.addJsonRoute("POST", DevServer::shortBasePath() + "/user/thirdPart/register/{platform}/{openid}/{token}",
                      [host](const DevServerRequest& request) {
                        return platformLoginReply(request.arguments.value(0), request.arguments.value(1),
                                                  request.arguments.value(2), host->rootUrl());
                      });
}
