/*
 * Serves article pages and what readers do with them: collecting, voting, feedback and sharing.
 * The HTML page and its extra information are separate requests; the second gathers votes,
 * subscription, related articles and the first page of comments. One ArticleRoutes object is
 * shared by the handlers that collect, vote and read that information, so a vote shows in the next
 * answer. Collections, accounts and points belong to the AccountStore's side, and points are
 * recorded only after the action itself was accepted.
 */
#include "ArticleRoutes.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "BoundedInteger.h"
#include "CollectionStore.h"
#include "CommentRoutes.h"
#include "DevServer.h"
#include "PointsLedger.h"
#include "SampleContent.h"
#include "ServedArticles.h"

#include <QFile>
#include <QJsonArray>
#include <QUrl>

namespace {

// The file is read anew for each request and answers 404 when it cannot be opened, so no server
// start depends on it.
DevServerReply jquery() {
  QFile file(ArticleRoutes::jqueryPath());
  if (!file.open(QIODevice::ReadOnly)) return DevServerReply::error(404);
  return DevServerReply::data("application/javascript", file.readAll());
}

// The title comes from the same entry that the article lists serve, so page and list agree. An
// entry without one gives an empty title.
QString articlePage(qint64 pageId, qint64 userId, const QString& rootUrl) {
  const QString title = ServedArticles::article(pageId, rootUrl).value("pageTitle").toString();
  return SampleContent::articlePage(pageId, title, userId, rootUrl);
}

}  // namespace

ArticleRoutes::ArticleRoutes(std::shared_ptr<CollectionStore> collections, std::shared_ptr<PointsLedger> points)
    : collections_(std::move(collections)), points_(std::move(points)) {}

// The collections and the ledger are taken from the account store, so these routes work on the
// same data as its other users. The handlers keep the shared objects alive, but hold the server by
// a plain pointer, so it must outlive them.
void ArticleRoutes::install(DevServer& server, const std::shared_ptr<AccountStore>& accounts) {
  const QString base = DevServer::longBasePath();
  auto routes = std::make_shared<ArticleRoutes>(accounts->collections(), accounts->points());
  auto comments = std::make_shared<CommentRoutes>(accounts);
  CommentRoutes::install(server, comments, accounts);
  DevServer* owner = &server;
  server.addRoute("GET", base + "/page/getPageInfo/%ld/%ld", [owner](const DevServerRequest& request) {
    return DevServerReply::html(articlePage(request.integerArgument(0), request.integerArgument(1), owner->rootUrl()));
  });
  server.addRoute("GET", base + "/share/getPageInfo/%ld", [owner](const DevServerRequest& request) {
    // A shared page is opened without a user, hence the reader -1.
    return DevServerReply::html(articlePage(request.integerArgument(0), -1, owner->rootUrl()));
  });
  server.addRoute("GET", "/js/jquery.min.js", [](const DevServerRequest&) { return jquery(); });
  server.addJsonRoute("GET", base + "/page/getPageOtherInfo/%ld/%ld",
                      [owner, routes, comments, accounts](const DevServerRequest& request) {
                        // The reader comes first in this path and the page second, the reverse of
                        // getPageInfo.
                        const qint64 pageId = request.integerArgument(1);
                        const qint64 reader = AccountRoutes::actingUser(request, *accounts, request.integerArgument(0));
                        QJsonObject info = routes->otherInfo(reader, pageId, owner->rootUrl(), *accounts);
                        info["comNum"] = comments->commentCount(pageId);
                        info["comFirPage"] = comments->commentPage(reader, pageId, 1, owner->rootUrl());
                        // The article screen asks once for each article it opens: a read.
                        return DevServerReply(info).withEffect([points = accounts->points(), reader, pageId] {
                          points->record(reader, PointsLedger::Task::Read, pageId);
                        });
                      });
  server.addJsonRoute("POST", base + "/user/doCollect", [routes, accounts](const DevServerRequest& request) {
    return DevServerReply(routes->doCollect(AccountRoutes::actingBody(request, *accounts, "userId")));
  });
  server.addJsonRoute("POST", base + "/page/pageContentComment/%ld/%ld/%ld",
                      [routes, accounts](const DevServerRequest& request) {
                        const qint64 voter = AccountRoutes::actingUser(request, *accounts, request.integerArgument(0));
                        return DevServerReply(
                            routes->vote(voter, request.integerArgument(1), request.integerArgument(2)));
                      });
  server.addJsonRoute("POST", base + "/page/postComInPage", [](const DevServerRequest& request) {
    return DevServerReply(feedback(request.json().toObject()));
  });
  server.addJsonRoute("POST", base + "/page/transmit/%ld/%ld", [accounts](const DevServerRequest& request) {
    const qint64 sharer = AccountRoutes::actingUser(request, *accounts, request.integerArgument(1));
    accounts->points()->record(sharer, PointsLedger::Task::ShareArticle, request.integerArgument(0));
    // The answer is 1 whatever the ledger makes of the share.
    return DevServerReply(QJsonObject{{"doTransmitResult", 1}});
  });
}

QJsonObject ArticleRoutes::doCollect(const QJsonObject& body) {
  const QJsonValue action = body.value("actionType");
  const qint64 userId = BoundedInteger::field(body, "userId", -1);
  // Both fields must be JSON numbers; a missing one or a number sent as text is refused before
  // anything changes. A negative user, which is how the logged-out user appears, is refused as
  // well.
  if (!body.value("pageId").isDouble() || !action.isDouble() || userId < 0) return {{"collectResult", 0}};
  const qint64 pageId = BoundedInteger::field(body, "pageId", 0);
  // 1 collects and any other number removes. A fraction such as 1.5 also removes, because toInt()
  // gives 0 for a number that is not whole.
  const bool collect = action.toInt() == 1;
  if (!collections_->setCollected(userId, pageId, collect)) return {{"collectResult", 0}};
  // Taking an article out of the collection records nothing, so points already earned are not
  // touched here.
  if (collect) points_->record(userId, PointsLedger::Task::Collect, pageId);
  return {{"collectResult", 1}};
}

QJsonObject ArticleRoutes::vote(qint64 userId, qint64 pageId, qint64 choice) {
  const bool good = choice == ArticleVotes::kGood;
  // The choice is compared at its full 64 bits before it is narrowed to int, so a huge number
  // cannot wrap round into a valid vote. The vote is stored only if that test passes, and a
  // refusal by the vote store gives the same 0.
  if (!(good || choice == ArticleVotes::kWeak) || !votes_.vote(userId, pageId, int(choice)))
    return {{"pageContentCommentResult", 0}};
  if (good) points_->record(userId, PointsLedger::Task::Praise, pageId);
  return {{"pageContentCommentResult", 1}};
}

QJsonObject ArticleRoutes::feedback(const QJsonObject& body) {
  // One of the two fields is enough. A value that is not a string reads as empty, while one of
  // spaces counts as filled. The text is not stored.
  const bool filled = !body.value("wantedInfo").toString().isEmpty() || !body.value("infoSource").toString().isEmpty();
  return {{"postComInPageResult", filled ? 1 : 0}};
}

// The part that is the same for all readers, with neutral votes and subscription that the overload
// below overwrites. Page 7 lists 8, 9 and 10 as related.
QJsonObject ArticleRoutes::otherInfo(qint64 pageId, const QString& rootUrl) {
  QJsonArray related;
  // As their lists carry them, so that a related article opens under the title and category its row shows.
  for (qint64 offset = 1; offset <= 3; ++offset) related.append(ServedArticles::article(pageId + offset, rootUrl));
  // The background goes round five cards by page id: page 7 leaves 2 and gets card3.png, page 10
  // leaves 0 and gets card1.png.
  return QJsonObject{
      {"praNum", 0},
      {"criNum", 0},
      {"userChoice", ArticleVotes::kNoVote},
      {"adPicUrl", ""},
      {"adLink", ""},
      {"isSubscri", 0},
      {"typeBgImgSrc",
       QString(rootUrl + QStringLiteral("/images/card%1.png").arg(BoundedInteger::remainder(pageId, 5) + 1))},
      {"recomArtc", related},
  };
}

QJsonObject ArticleRoutes::otherInfo(qint64 reader, qint64 pageId, const QString& rootUrl,
                                     const AccountStore& accounts) const {
  QJsonObject info = otherInfo(pageId, rootUrl);
  const ArticleVotes::Counts counts = votes_.counts(pageId);
  info["praNum"] = counts.good;
  info["criNum"] = counts.weak;
  info["userChoice"] = votes_.choice(reader, pageId);
  // The category is looked up only for a logged-in reader. Without a reader or a known category
  // the optional stays empty, and the test on the next line then gives 0 before the category is
  // dereferenced.
  const auto category = reader > 0 ? ServedArticles::categoryOf(pageId) : std::nullopt;
  info["isSubscri"] = category && accounts.subscribes(reader, *category) ? 1 : 0;
  return info;
}
