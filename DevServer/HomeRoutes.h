#pragma once
// Sample content of the "精选" tab: the recommend page with break pictures drawn at the shape of each break slot,
// and the article search, which finds every article the server lists (the recommend page, the channels and the
// category pages) whose title holds the text, in any case, each once. The pictures
// are drawn when the routes are installed (on the main thread); the handlers only read them.

#include <QJsonObject>
#include <QString>

class DevServer;

class HomeRoutes {
public:
  HomeRoutes() = delete;

  static void install(DevServer& server);

  // The reply of GET <long base>/page/search/<text>.
  static QJsonObject searchReply(const QString& text, const QString& rootUrl);
  // The recommend page, with the drawn break pictures.
  static QJsonObject recommendPage(const QString& rootUrl);
};
