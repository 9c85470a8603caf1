#pragma once
// The community routes as a client calls them: a request with the session token header, and a login that
// returns the session token of a sample user.

#include "AccountStore.h"
#include "DevServer.h"
#include "DevServerFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

class CommunityRoutesFixture : public DevServerFixture {
protected:
  // The answer to a body sent as is (malformed bodies included).
  static QJsonObject ask(const QString& method, const QString& route, const QByteArray& body = {},
                         const QByteArray& token = {}, const QString& query = {}) {
    return ask(server(), method, route, body, token, query);
  }
  // The same of a server of the test's own.
  static QJsonObject ask(DevServer& on, const QString& method, const QString& route, const QByteArray& body = {},
                         const QByteArray& token = {}, const QString& query = {}) {
    DevServerRequest request;
    request.method = method;
    request.path = "/community" + route;
    request.query = query;
    request.body = body;
    if (!token.isEmpty()) request.headers.append({"X-Community-Token", token});
    return QJsonDocument::fromJson(on.answer(request).body).object();
  }
  static QByteArray loginToken(qint64 userId) {
    const QJsonObject body{{"platform_type", 15},
                           {"usid", QString::number(userId)},
                           {"name", "x"},
                           {"token", server().accounts()->issueToken(userId)}};
    const QJsonObject answer = ask("POST", "/user/login", QJsonDocument(body).toJson());
    return answer.value("data").toObject().value("session_token").toString().toLatin1();
  }
};
