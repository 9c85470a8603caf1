#pragma once
// The comments of the article pages on the content server: seven sample comments per article (some with
// replies), pages of three, newest posted first; posting a comment or a reply ("/page/addComment"), praising and
// taking a praise back ("/page/comPraise", per user), and a comment's replies ("/page/comReply/%ld", newest first,
// kReplyPageSize a page: the page the query's "page" names, from 1, or the first, which is what the program asks
// for, since it names none). Everything
// posted lives in memory. Comments and praises are the token's user's (AccountRoutes::actingUser); a page shows
// only that user's own praises. A posted comment or reply is answered with its author's current nickname and
// portrait, as the account set holds them at the time of the read. Handlers run on the server thread; the state is
// guarded by a lock. Each comment and reply posted counts in its author's points (PointsLedger).

#include "UserStoreBudget.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class AccountStore;
class DevServer;

class CommentRoutes {
public:
  static constexpr int kPageSize = 3;
  static constexpr int kReplyPageSize = 50;
  static constexpr int kSampleComments = 7;
  // Sample comments have the ids page id × 10 + 0…6; posted ones count up from here.
  static constexpr qint64 kFirstPostedId = 900000;
  // A comment or reply holds at most this many characters once its percent escapes are decoded, as the comment
  // bars of the program say ("评论内容不超过300字"), and a date as long as the program's "hh:mm  MM-dd" with room.
  static constexpr int kMaxCommentLength = 300;
  static constexpr int kMaxDateLength = 32;

  explicit CommentRoutes(std::shared_ptr<const AccountStore> accounts);
  ~CommentRoutes();

  static void install(DevServer& server, const std::shared_ptr<CommentRoutes>& routes,
                      const std::shared_ptr<AccountStore>& accounts);

  // Page `page` (from 1) of an article's comments as `userId` sees them (its praises).
  QJsonArray commentPage(qint64 userId, qint64 pageId, qint64 page, const QString& rootUrl) const;
  qint64 commentCount(qint64 pageId) const;
  // {"commentOK": 1, "commentId": id} for a new comment, {"commentOK": 1} for a reply; 0 for a body without a
  // user, an article or a text, a text or date past its length, or a reply to an unknown comment.
  QJsonObject addComment(const QJsonObject& body);
  // {"commentOK": 1} when the praise changed; 0 for a second praise, a take-back without praise, or a bad body.
  QJsonObject praise(const QJsonObject& body);
  // Page `page` (from 1) of a comment's replies; "hasComReply" is 1 while the comment has any.
  QJsonObject replies(qint64 commentId, qint64 page, const QString& rootUrl) const;

private:
  struct Comment {
    QJsonObject fields;
    qint64 pageId = 0;
  };
  struct Reply {
    QJsonObject fields;
    qint64 senderId = 0;
  };
  // The article's sample comment `index` (0 to kSampleComments - 1).
  Comment sampleComment(qint64 pageId, int index, const QString& rootUrl) const;
  QJsonObject shownComment(const Comment& comment, qint64 userId, const QString& rootUrl) const;
  QString authorName(qint64 userId) const;
  QString authorPhoto(qint64 userId, const QString& rootUrl) const;
  bool knownComment(qint64 commentId) const;
  static bool withinLengths(const QString& escapedText, const QJsonValue& date);

  std::shared_ptr<const AccountStore> accounts_;
  mutable std::mutex mutex_;
  QHash<qint64, QList<Comment>> posted_;
  QHash<qint64, QList<Reply>> postedReplies_;
  std::unordered_map<qint64, UserStoreBudget::ChargesBy<qint64>> praisedBy_;  // comment -> its praisers, each's charge
  std::vector<UserStoreBudget::Charge> postedCharges_;  // of every comment and reply posted, kept for good
  qint64 nextId_ = kFirstPostedId;
};
