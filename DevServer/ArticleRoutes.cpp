#include "ArticleRoutes.h"

#include "DevServer.h"
#include "SampleContent.h"

#include <QFile>
#include <QJsonArray>
#include <QUrl>

namespace {

const QStringList& commentTexts() {
  static const QStringList texts = {QStringLiteral("写得真好，开学第一周就用上了！"), QStringLiteral("图书馆那段太真实了"),
                                    QStringLiteral("求下一篇食堂测评")};
  return texts;
}

QJsonArray firstComments(qint64 pageId) {
  const QStringList names = {QStringLiteral("小明"), QString(), QStringLiteral("阿华")};
  QJsonArray comments;
  for (int i = 0; i < commentTexts().size(); ++i) {
    comments.append(QJsonObject{
        {"comContent", QString::fromLatin1(QUrl::toPercentEncoding(commentTexts()[i]))},
        {"userName", names[i]},
        {"userPhoto", ""},
        {"date", QStringLiteral("09:3%1  03-02").arg(i)},
        {"praiseNum", 3 - i},
        {"hasPraised", 0},
        {"replyNum", i},
        {"commentId", pageId * 10 + i},
        {"senderId", 40 + i},
        {"toComId", -1},
    });
  }
  return comments;
}

DevServerReply jquery() {
  QFile file(ArticleRoutes::jqueryPath());
  if (!file.open(QIODevice::ReadOnly)) return DevServerReply::error(404);
  return DevServerReply::data("application/javascript", file.readAll());
}

}  // namespace

void ArticleRoutes::install(DevServer& server) {
  const QString base = DevServer::longBasePath();
  auto routes = std::make_shared<ArticleRoutes>();
  DevServer* owner = &server;
  server.addRoute("GET", base + "/page/getPageInfo/%ld/%ld", [owner](const DevServerRequest& request) {
    return DevServerReply::html(
        SampleContent::articlePage(request.integerArgument(0), request.integerArgument(1), owner->rootUrl()));
  });
  server.addRoute("GET", base + "/share/getPageInfo/%ld", [owner](const DevServerRequest& request) {
    return DevServerReply::html(SampleContent::articlePage(request.integerArgument(0), -1, owner->rootUrl()));
  });
  server.addRoute("GET", "/js/jquery.min.js", [](const DevServerRequest&) { return jquery(); });
  server.addJsonRoute("GET", base + "/page/getPageOtherInfo/%ld/%ld", [owner](const DevServerRequest& request) {
    return DevServerReply(otherInfo(request.integerArgument(1), owner->rootUrl()));
  });
  server.addJsonRoute("POST", base + "/user/doCollect", [routes](const DevServerRequest& request) {
    return DevServerReply(routes->doCollect(request.json().toObject()));
  });
  server.addJsonRoute("POST", base + "/page/transmit/%ld/%ld",
                      [](const DevServerRequest&) { return DevServerReply(QJsonObject{{"transmitResult", 1}}); });
}

QJsonObject ArticleRoutes::doCollect(const QJsonObject& body) {
  const QJsonValue userId = body.value("userId");
  const QJsonValue pageId = body.value("pageId");
  const QJsonValue action = body.value("actionType");
  if (!userId.isDouble() || !pageId.isDouble() || !action.isDouble() || userId.toInteger() < 0) {
    return {{"collectResult", 0}};
  }
  std::lock_guard lock(mutex_);
  auto& pages = collections_[userId.toInteger()];
  if (action.toInt() == 1) {
    pages.insert(pageId.toInteger());
  } else {
    pages.remove(pageId.toInteger());
  }
  return {{"collectResult", 1}};
}

bool ArticleRoutes::isCollected(qint64 userId, qint64 pageId) const {
  std::lock_guard lock(mutex_);
  return collections_.value(userId).contains(pageId);
}

QJsonObject ArticleRoutes::otherInfo(qint64 pageId, const QString& rootUrl) {
  QJsonArray related;
  for (qint64 offset = 1; offset <= 3; ++offset) related.append(SampleContent::article(pageId + offset, rootUrl));
  return QJsonObject{
      {"praNum", 12 + pageId % 7},
      {"criNum", pageId % 3},
      {"userChoice", -1},
      {"adPicUrl", ""},
      {"adLink", ""},
      {"isSubscri", 0},
      {"typeBgImgSrc", QString(rootUrl + QStringLiteral("/images/streamer%1.png").arg(qAbs(pageId) % 5 + 1))},
      {"recomArtc", related},
      {"comNum", commentTexts().size()},
      {"comFirPage", firstComments(pageId)},
  };
}
