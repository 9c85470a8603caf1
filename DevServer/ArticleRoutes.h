#pragma once
// The article page's part of the content server: the article pages (and their share address), the jQuery the
// pages load (Debian's libjs-jquery, read from the system at each request), the other-info reply with related
// articles (the comment routes add the count and first page of comments), the votes (one per user and article),
// the article feedback, collecting ("/user/doCollect", in the users' collections that the "收藏" lists show) and the
// transmit report (subscribing a category is the category routes'). Votes and collections are the token's user's
// (AccountRoutes::actingUser). Handlers run on the server thread; the votes are guarded by a lock.

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <memory>
#include <mutex>

class AccountStore;
class CollectionStore;
class DevServer;

class ArticleRoutes {
public:
  // Where the system's jQuery lives.
  static QString jqueryPath() { return QStringLiteral("/usr/share/javascript/jquery/jquery.min.js"); }

  explicit ArticleRoutes(std::shared_ptr<CollectionStore> collections);

  static void install(DevServer& server, const std::shared_ptr<AccountStore>& accounts);

  // {"collectResult": 1} once the user's collection changed; 0 for a body that names no user, page or action.
  QJsonObject doCollect(const QJsonObject& body);
  // {"pageContentCommentResult": 1} for a user's first vote on an article, else 0.
  QJsonObject vote(qint64 userId, qint64 pageId);
  // {"postComInPageResult": 1} when the body has a wanted kind of information or a source, else 0.
  static QJsonObject feedback(const QJsonObject& body);
  // The other-info reply without its comments.
  static QJsonObject otherInfo(qint64 pageId, const QString& rootUrl);

private:
  std::shared_ptr<CollectionStore> collections_;
  std::mutex mutex_;
  QHash<qint64, QSet<qint64>> votes_;
};
