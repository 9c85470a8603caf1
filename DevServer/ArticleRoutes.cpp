#include "ArticleRoutes.h"

#include "CommentRoutes.h"
#include "DevServer.h"
#include "SampleContent.h"

#include <QFile>
#include <QJsonArray>
#include <QUrl>

namespace {

DevServerReply jquery() {
  QFile file(ArticleRoutes::jqueryPath());
  if (!file.open(QIODevice::ReadOnly)) return DevServerReply::error(404);
  return DevServerReply::data("application/javascript", file.readAll());
}

}  // namespace

void ArticleRoutes::install(DevServer& server) {
  const QString base = DevServer::longBasePath();
  auto routes = std::make_shared<ArticleRoutes>();
  auto comments = std::make_shared<CommentRoutes>();
  CommentRoutes::install(server, comments);
  DevServer* owner = &server;
  server.addRoute("GET", base + "/page/getPageInfo/%ld/%ld", [owner](const DevServerRequest& request) {
    return DevServerReply::html(
        SampleContent::articlePage(request.integerArgument(0), request.integerArgument(1), owner->rootUrl()));
  });
  server.addRoute("GET", base + "/share/getPageInfo/%ld", [owner](const DevServerRequest& request) {
    return DevServerReply::html(SampleContent::articlePage(request.integerArgument(0), -1, owner->rootUrl()));
  });
  server.addRoute("GET", "/js/jquery.min.js", [](const DevServerRequest&) { return jquery(); });
  server.addJsonRoute(
      "GET", base + "/page/getPageOtherInfo/%ld/%ld", [owner, comments](const DevServerRequest& request) {
        const qint64 pageId = request.integerArgument(1);
        QJsonObject info = otherInfo(pageId, owner->rootUrl());
        info["comNum"] = comments->commentCount(pageId);
        info["comFirPage"] = comments->commentPage(request.integerArgument(0), pageId, 1, owner->rootUrl());
        return DevServerReply(info);
      });
  server.addJsonRoute("POST", base + "/user/doCollect", [routes](const DevServerRequest& request) {
    return DevServerReply(routes->doCollect(request.json().toObject()));
  });
  server.addJsonRoute("POST", base + "/page/pageContentComment/%ld/%ld/%ld", [routes](const DevServerRequest& request) {
    return DevServerReply(routes->vote(request.integerArgument(0), request.integerArgument(1)));
  });
  server.addJsonRoute("POST", base + "/page/postComInPage", [](const DevServerRequest& request) {
    return DevServerReply(feedback(request.json().toObject()));
  });
  server.addJsonRoute("POST", base + "/page/transmit/%ld/%ld", [](const DevServerRequest&) {
    return DevServerReply(QJsonObject{{"doTransmitResult", 1}});
  });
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

QJsonObject ArticleRoutes::vote(qint64 userId, qint64 pageId) {
  if (userId < 0) return {{"pageContentCommentResult", 0}};
  std::lock_guard lock(mutex_);
  auto& pages = votes_[userId];
  if (pages.contains(pageId)) return {{"pageContentCommentResult", 0}};
  pages.insert(pageId);
  return {{"pageContentCommentResult", 1}};
}

QJsonObject ArticleRoutes::feedback(const QJsonObject& body) {
  const bool filled = !body.value("wantedInfo").toString().isEmpty() || !body.value("infoSource").toString().isEmpty();
  return {{"postComInPageResult", filled ? 1 : 0}};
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
  };
}
