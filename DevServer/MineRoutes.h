#pragma once
// The "我" tab's sample routes: feedback, the report of an application share, the shared application's link
// and the invitation web page of a user, which shows that user's invitation code.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class DevServer;

class MineRoutes {
public:
  MineRoutes() = delete;

  static void install(DevServer& server);

  // The reply of POST <long base>/user/feedback: "feedbackResult" 1 for a kind of 1 to 5 with a text or a
  // picture, 0 otherwise (a body that is not an object included).
  static QJsonObject feedbackReply(const QJsonValue& body);
  // The invitation code shown to a user: "VL" and the user id, in decimal.
  static QString invitationCode(qint64 userId);
  // The page of GET <short base>/share/invitePage/<user id>.
  static QString invitationPage(qint64 userId);
};
