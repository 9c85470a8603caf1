#pragma once
// Sample accounts of the content server: the phone login and the WeChat, QQ and Sina Weibo account login.
// Phone account: "13800138000" with the password "vorla123". Any platform account logs in as one sample user;
// an empty open id or token is refused. Per-user state lives in memory only.

#include <QJsonObject>
#include <QString>

class DevServer;

class AccountRoutes {
public:
  AccountRoutes() = delete;

  static inline const QString kSamplePhone = QStringLiteral("13800138000");
  static inline const QString kSamplePassword = QStringLiteral("vorla123");
  static constexpr qint64 kSampleUserId = 1001;
  static constexpr qint64 kPlatformUserId = 1002;

  static void install(DevServer& server);

  // The reply of POST <long base>/user/login for a JSON body (undefined when none came).
  static QJsonObject loginReply(const QJsonValue& body, const QString& rootUrl);
  // The reply of POST <short base>/user/thirdPart/register/<platform>/<openid>/<token>.
  static QJsonObject platformLoginReply(const QString& platform, const QString& openId, const QString& token,
                                        const QString& rootUrl);
};
