#pragma once
// The article page's part of the content server: the article pages (and their share address), the jQuery the
// pages load (Debian's libjs-jquery, read from the system at each request), the other-info reply with related
// articles, the reader's own vote, the counts of everybody's votes and whether the reader subscribes the
// article's category (the comment routes add the count and first page of comments), the votes (ArticleVotes), the
// article feedback, collecting ("/user/doCollect", in the users' collections that the "收藏" lists show) and the
// transmit report (subscribing a category is the category routes'). Reads, votes, collections and transmits are
// the token's user's (AccountRoutes::actingUser), and count in that user's points (PointsLedger). Handlers run on
// the server thread.

#include "ArticleVotes.h"

#include <QJsonObject>
#include <QString>
#include <memory>

class AccountStore;
class CollectionStore;
class DevServer;
class PointsLedger;

class ArticleRoutes {
public:
  // Where the system's jQuery lives.
  static QString jqueryPath() { return QStringLiteral("/usr/share/javascript/jquery/jquery.min.js"); }

  ArticleRoutes(std::shared_ptr<CollectionStore> collections, std::shared_ptr<PointsLedger> points);

  static void install(DevServer& server, const std::shared_ptr<AccountStore>& accounts);

  // {"collectResult": 1} once the user's collection changed; 0 for a body that names no user, page or action.
  QJsonObject doCollect(const QJsonObject& body);
  // {"pageContentCommentResult": 1} for a user's first vote on an article (`choice` 1 good, 0 weak), else 0.
  QJsonObject vote(qint64 userId, qint64 pageId, qint64 choice);
  // {"postComInPageResult": 1} when the body has a wanted kind of information or a source, else 0.
  static QJsonObject feedback(const QJsonObject& body);
  // The other-info reply without its comments, as nobody reads it: no vote and no subscription.
  static QJsonObject otherInfo(qint64 pageId, const QString& rootUrl);
  // The same as the reader reads it (-1 for the logged-out reader): the reader's vote, the votes' counts and
  // whether the reader subscribes the article's category.
  QJsonObject otherInfo(qint64 reader, qint64 pageId, const QString& rootUrl, const AccountStore& accounts) const;

private:
  std::shared_ptr<CollectionStore> collections_;
  std::shared_ptr<PointsLedger> points_;
  ArticleVotes votes_;
};
