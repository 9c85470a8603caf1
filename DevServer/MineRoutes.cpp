#include "MineRoutes.h"

#include "DevServer.h"
#include "DevServerReply.h"
#include "DevServerRequest.h"

#include <QJsonArray>

namespace {

bool hasFeedbackContent(const QJsonObject& fields) {
  if (!fields.value(QStringLiteral("feedbackContent")).toString().isEmpty()) return true;
  for (int i = 1; i <= 4; ++i) {
    if (!fields.value(QStringLiteral("screenShot%1").arg(i)).toString().isEmpty()) return true;
  }
  return false;
}

}  // namespace

QJsonObject MineRoutes::feedbackReply(const QJsonValue& body) {
  const QJsonObject fields = body.toObject();
  const int kind = fields.value(QStringLiteral("feedbackType")).toInt();
  const bool accepted = body.isObject() && kind >= 1 && kind <= 5 && hasFeedbackContent(fields);
  return {{QStringLiteral("feedbackResult"), accepted ? 1 : 0}};
}

QString MineRoutes::invitationCode(qint64 userId) { return QStringLiteral("VL%1").arg(userId); }

QString MineRoutes::invitationPage(qint64 userId) {
  const QString body = userId < 0 ? QStringLiteral("<p class=\"note\">登录后即可获得你的专属邀请码</p>")
                                  : QStringLiteral(
                                        "<p class=\"note\">你的专属邀请码</p><p class=\"code\">%1</p>"
                                        "<p class=\"note\">好友注册时填写邀请码，双方各得 50 积分</p>")
                                        .arg(invitationCode(userId));
  return QStringLiteral(
             "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
             "<meta name=\"viewport\" content=\"width=device-width\"><title>邀请码</title><style>"
             "body{margin:0;padding:96px 24px;font-family:sans-serif;background:#fff8e1;color:#333;text-align:center}"
             "h1{font-size:26px;color:#101010}.code{font-size:40px;letter-spacing:6px;font-weight:bold;"
             "color:#101010;background:#ffd145;border-radius:12px;padding:18px 0}.note{font-size:16px;color:#666}"
             "</style></head><body><h1>邀请好友一起上Vorla</h1>%1</body></html>\n")
      .arg(body);
}

void MineRoutes::install(DevServer& server) {
  server.addJsonRoute("POST", DevServer::longBasePath() + "/user/feedback",
                      [](const DevServerRequest& request) { return feedbackReply(request.json()); });
  server.addJsonRoute("POST", DevServer::shortBasePath() + "/share/shareApp/%ld", [](const DevServerRequest&) {
    return QJsonObject{{QStringLiteral("result"), 1}};
  });
  server.addRoute("GET", DevServer::shortBasePath() + "/share/invitePage/%ld", [](const DevServerRequest& request) {
    return DevServerReply::html(invitationPage(request.integerArgument(0)));
  });
  // The link of a shared application: the same welcome for everybody.
  server.addRoute("GET", DevServer::shortBasePath() + "/share/shareApp",
                  [](const DevServerRequest&) { return DevServerReply::html(invitationPage(-1)); });
}
