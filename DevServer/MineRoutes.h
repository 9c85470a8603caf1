#pragma once
// The "我" tab's sample routes: feedback, the report of an application share, the shared application's link,
// the invitation web page of a user (which shows that user's invitation code), two pages each of replies to and
// praise of the user's comments, and the "收藏" lists of each user's collections (five a page, deleted by collection
// id), which only a request with that user's token reads (403 otherwise) or changes. Answers to replies are posted
// to the comment routes.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>

class AccountStore;
class DevServer;

class MineRoutes {
public:
  MineRoutes() = delete;

  static void install(DevServer& server, const std::shared_ptr<AccountStore>& accounts);

  // The reply of POST <long base>/user/feedback: "feedbackResult" 1 for a kind of 1 to 5 with a text or a
  // picture, 0 otherwise (a body that is not an object included).
  static QJsonObject feedbackReply(const QJsonValue& body);
  static constexpr int kMessagePages = 2;
  static constexpr int kMessagesPerPage = 5;

  // The replies of GET <long base>/user/message/reply/<user id>/<page>; past the last page "isLast" is 1. They come
  // from other users than the reader, none of the reader's name.
  static QJsonObject replyPage(const AccountStore& accounts, qint64 reader, qint64 page, const QString& rootUrl);
  // The praise of GET <long base>/user/message/praise/<user id>/<page>, from others as the replies are.
  static QJsonObject praisePage(const AccountStore& accounts, qint64 reader, qint64 page, const QString& rootUrl);
  static constexpr int kCollectionsPerPage = 5;
  // A collection's id is this base plus its page id.
  static constexpr qint64 kCollectIdBase = 9000;

  // The invitation code shown to a user: "VL" and the user id, in decimal.
  static QString invitationCode(qint64 userId);
  // The page of GET <short base>/share/invitePage/<user id>.
  static QString invitationPage(qint64 userId);
};
