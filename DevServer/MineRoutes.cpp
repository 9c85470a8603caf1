/*
 * Answers a user's feedback, invitation, message and collection requests, with install() binding
 * each path to a lambda that reads the path's numbers and calls a builder. The replies and praise
 * are made up from fixed lists by a running number n, so the same reader, page, account names and
 * root URL give the same rows. Collections come from the CollectionStore that the AccountStore
 * hands out, and the two routes that list them check the reader before they look anything up. Both
 * lists go through collectionPage(), whose null result becomes "isLast" 1.
 */
#include "MineRoutes.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "BoundedInteger.h"
#include "CollectionStore.h"
#include "DevServer.h"
#include "DevServerReply.h"
#include "DevServerRequest.h"
#include "ServedArticles.h"

#include <QHash>
#include <QJsonArray>
#include <optional>
#include <QStringList>
#include <QUrl>

namespace {

// The text alone or one of screenShot1 to screenShot4 is enough. A field that is absent or not a
// JSON string reads as empty, so a number sent as the text does not count.
bool hasFeedbackContent(const QJsonObject& fields) {
  if (!fields.value(QStringLiteral("feedbackContent")).toString().isEmpty()) return true;
  for (int i = 1; i <= 4; ++i) {
    if (!fields.value(QStringLiteral("screenShot%1").arg(i)).toString().isEmpty()) return true;
  }
  return false;
}

// Percent-encoding leaves only ASCII characters, so fromLatin1() loses nothing of the Chinese
// texts passed here.
QString escaped(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// Whom the sample replies and praise come from: members of the account set, and one who left no name.
constexpr qint64 kUnnamedSender = 0;
// The order matters: messages pick their sender by position, so moving an entry changes who sends
// which sample.
const QList<qint64>& sampleSenders() {
  static const QList<qint64> senders{AccountRoutes::kPlatformUserId, AccountRoutes::kSecondUserId, kUnnamedSender,
                                     AccountRoutes::kSampleUserId};
  return senders;
}

// The senders' names as a reader's lists show them: nobody of the reader's own name, since the lists show that
// name as the reader (their own portrait beside it).
QStringList senderNamesFor(const AccountStore& accounts, qint64 reader) {
  // When the reader has no name this is empty, and an empty optional differs from every string, so
  // no sender is left out below.
  const std::optional<QString> own = accounts.nameOfUser(reader);
  QStringList names;
  for (const qint64 sender : sampleSenders()) {
    // A sender without a name stays in the list as an empty string, which sampleMessage() turns
    // into a row without the name key.
    const QString name = accounts.nameOfUser(sender).value_or(QString());
    if (name != own) names.append(name);
  }
  return names;
}

// replyPage() picks its answer by the same number as the comment, and both lists have five
// entries, so each answer fits the comment it stands beside. A comment added here needs its answer
// at the same place there.
const QStringList& sampleComments() {
  static const QStringList comments{
      QStringLiteral("占座这件事，还是早起最靠谱。"), QStringLiteral("麻辣香锅的辣度可以再调一调。"),
      QStringLiteral("考研自习室晚上十点就关门了，有点早。"), QStringLiteral("社团招新的时间能不能提前公布？"),
      QStringLiteral("操场夜跑的灯光希望能更亮一些。")};
  return comments;
}

// The n-th message of a list (0-based), from one of `senders`, and its quoted comment.
QJsonObject sampleMessage(int n, const QStringList& senders, const QString& rootUrl, const QString& nameKey,
                          const QString& photoKey) {
  // `senders` must not be empty and n must not be negative, since the remainder is used as an
  // index.
  const QString name = senders[n % senders.size()];
  // The remainders keep each part of the date within its width without padding: hours 9 to 18,
  // minutes 10 to 59, days 1 to 8 after the literal 0. For n = 9 the minutes are 10 + 63 % 50 =
  // 23, which gives "18:23  03-02".
  QJsonObject message{
      {QStringLiteral("comment"), escaped(sampleComments()[n % sampleComments().size()])},
      {QStringLiteral("date"), QStringLiteral("%1:%2  03-0%3").arg(9 + n % 10).arg(10 + n * 7 % 50).arg(1 + n % 8)}};
  if (!name.isEmpty()) message.insert(nameKey, name);
  // Every third message (n = 1, 4, 7 ...) carries an empty photo; the key itself is always
  // present, unlike the name's.
  message.insert(photoKey, n % 3 == 1 ? QString() : rootUrl + QStringLiteral("/images/logo.png"));
  return message;
}

// As the program stamps a collection it keeps on the device ("hh:mm  MM-dd", a 12-hour clock).
QString collectionDate(const QDateTime& moment) {
  // Midnight and noon both leave 0 here and are shown as 12: 00:05 becomes "12:05" and 13:05
  // becomes "01:05", with nothing to tell morning from afternoon.
  const int hour = moment.time().hour() % 12;
  return QStringLiteral("%1:%2  %3")
      .arg(hour == 0 ? 12 : hour, 2, 10, QLatin1Char('0'))
      .arg(moment.time().minute(), 2, 10, QLatin1Char('0'))
      .arg(moment.date().toString(QStringLiteral("MM-dd")));
}

// Takes the served article and sets the two fields that belong to the collection. Page 101 gets
// the collection id 9101, which the delete route turns back into 101.
QJsonObject collectedArticle(const CollectionStore& collections, qint64 userId, qint64 page, const QString& rootUrl) {
  QJsonObject article = ServedArticles::article(page, rootUrl);
  article.insert(QStringLiteral("collectId"), MineRoutes::kCollectIdBase + page);
  const auto collected = collections.collectedAt(userId, page);
  // Without a stored time the date is derived from the page id, so it stays the same from one
  // request to the next: remainders of 1 and 1 give "08:11  03-02".
  article.insert(QStringLiteral("date"), collected ? collectionDate(*collected)
                                                   : QStringLiteral("08:%1  03-0%2")
                                                         .arg(10 + BoundedInteger::remainder(page, 50))
                                                         .arg(1 + BoundedInteger::remainder(page, 2)));
  return article;
}

// One page of `pages`, as the collection lists carry it; null past the last page.
std::optional<QJsonArray> collectionPage(const CollectionStore& collections, qint64 userId, const QList<qint64>& pages,
                                         qint64 page, const QString& rootUrl) {
  const qint64 first = (page - 1) * MineRoutes::kCollectionsPerPage;
  // The first page exists even when there are no collections: it is an empty array, not null, so
  // the routes answer it with "isLast" 0. With seven collections page 2 starts at index 5 and
  // holds two rows, while page 3 would start at 10 and is null.
  if (page < 1 || (first >= pages.size() && page > 1)) return std::nullopt;
  QJsonArray rows;
  for (qint64 i = first; i < std::min<qint64>(first + MineRoutes::kCollectionsPerPage, pages.size()); ++i) {
    rows.append(collectedArticle(collections, userId, pages[i], rootUrl));
  }
  return rows;
}

// Pages below 1 count as past the end too, so the builders go on only with page 1 or 2, and their
// cast of the page to int loses nothing.
bool pastLastPage(qint64 page) { return page < 1 || page > MineRoutes::kMessagePages; }

}  // namespace

QJsonObject MineRoutes::replyPage(const AccountStore& accounts, qint64 reader, qint64 page, const QString& rootUrl) {
  // "isLast" 1 comes only with an empty list. Page 2, the last with rows, still says 0, so a
  // client learns of the end by asking for page 3.
  if (pastLastPage(page)) return {{QStringLiteral("isLast"), 1}, {QStringLiteral("replyList"), QJsonArray{}}};
  static const QStringList answers{QStringLiteral("同意！我每天六点半就去了。"),
                                   QStringLiteral("微辣刚好，特辣真的受不了"),
                                   QStringLiteral("可以去三号楼，开到十一点"), QStringLiteral("听说下周就公布了"),
                                   QStringLiteral("+1，晚上跑步有点黑")};
  const QStringList senders = senderNamesFor(accounts, reader);
  QJsonArray rows;
  for (int i = 0; i < kMessagesPerPage; ++i) {
    // The number runs on across pages, 0 to 4 on the first and 5 to 9 on the second, so the second
    // page does not start the senders and dates over.
    const int n = int(page - 1) * kMessagesPerPage + i;
    QJsonObject row = sampleMessage(n, senders, rootUrl, QStringLiteral("replyerName"), QStringLiteral("replyerPhoto"));
    row.insert(QStringLiteral("replyContent"), escaped(answers[n % answers.size()]));
    // The rows go round the page ids 101 to 104, and their comment ids run from "500" for n = 0 to
    // "590" for n = 9.
    row.insert(QStringLiteral("pageId"), 101 + n % 4);
    // Ids of the comment server's sample comments, so that a reply to one is taken by the comment routes.
    row.insert(QStringLiteral("commentId"), QString::number(10 * (50 + n)));
    rows.append(row);
  }
  return {{QStringLiteral("isLast"), 0}, {QStringLiteral("replyList"), rows}};
}

QJsonObject MineRoutes::praisePage(const AccountStore& accounts, qint64 reader, qint64 page, const QString& rootUrl) {
  if (pastLastPage(page)) return {{QStringLiteral("isLast"), 1}, {QStringLiteral("praiseList"), QJsonArray{}}};
  const QStringList senders = senderNamesFor(accounts, reader);
  QJsonArray rows;
  for (int i = 0; i < kMessagesPerPage; ++i) {
    // Starting two further on than the replies makes the first praise differ from the first reply
    // in comment and date: page 1 uses n = 2 to 6, page 2 n = 7 to 11.
    const int n = int(page - 1) * kMessagesPerPage + i + 2;
    rows.append(sampleMessage(n, senders, rootUrl, QStringLiteral("praiserName"), QStringLiteral("praiserPhoto")));
  }
  return {{QStringLiteral("isLast"), 0}, {QStringLiteral("praiseList"), rows}};
}

// A body that is not an object becomes an empty one, whose kind reads as 0. So does a kind sent as
// a string, such as "3", or as a fraction, and all of these are refused.
QJsonObject MineRoutes::feedbackReply(const QJsonValue& body) {
  const QJsonObject fields = body.toObject();
  const int kind = fields.value(QStringLiteral("feedbackType")).toInt();
  const bool accepted = body.isObject() && kind >= 1 && kind <= 5 && hasFeedbackContent(fields);
  return {{QStringLiteral("feedbackResult"), accepted ? 1 : 0}};
}

QString MineRoutes::invitationCode(qint64 userId) { return QStringLiteral("VL%1").arg(userId); }

QString MineRoutes::invitationPage(qint64 userId) {
  // A negative id stands for nobody and gets the note to log in instead of a code; the shared
  // application's link passes -1 for this. An id of 0 still gets a code.
  const QString body = userId < 0 ? QStringLiteral("<p class=\"note\">登录后即可获得你的专属邀请码</p>")
                                  : QStringLiteral(
                                        "<p class=\"note\">你的专属邀请码</p><p class=\"code\">%1</p>"
                                        "<p class=\"note\">好友注册时可填写你的邀请码</p>")
                                        .arg(invitationCode(userId));
  // The page is itself a pattern for arg(), so a percent sign followed by a digit in the styles
  // would be taken for a placeholder; %1 must remain the only one.
  return QStringLiteral(
             "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
             "<meta name=\"viewport\" content=\"width=device-width\"><title>邀请码</title><style>"
             "body{margin:0;padding:96px 24px;font-family:sans-serif;background:#fff8e1;color:#333;text-align:center}"
             "h1{font-size:26px;color:#101010}.code{font-size:40px;letter-spacing:6px;font-weight:bold;"
             "color:#101010;background:#ffd145;border-radius:12px;padding:18px 0}.note{font-size:16px;color:#666}"
             "</style></head><body><h1>邀请好友一起上Vorla</h1>%1</body></html>\n")
      .arg(body);
}

// The handlers hold the stores by shared pointer, which keeps them alive as long as the routes,
// but the server only by plain pointer. The root URL is asked for at each request, not fixed at
// installation.
void MineRoutes::install(DevServer& server, const std::shared_ptr<AccountStore>& accounts) {
  const std::shared_ptr<CollectionStore> collections = accounts->collections();
  server.addJsonRoute("POST", DevServer::longBasePath() + "/user/feedback",
                      [](const DevServerRequest& request) { return feedbackReply(request.json()); });
  // The id in the path is not looked at: each report gets the same result.
  server.addJsonRoute("POST", DevServer::shortBasePath() + "/share/shareApp/%ld", [](const DevServerRequest&) {
    return QJsonObject{{QStringLiteral("result"), 1}};
  });
  server.addRoute("GET", DevServer::shortBasePath() + "/share/invitePage/%ld", [](const DevServerRequest& request) {
    return DevServerReply::html(invitationPage(request.integerArgument(0)));
  });
  DevServer* host = &server;
  server.addJsonRoute("GET", DevServer::longBasePath() + "/user/message/reply/%ld/%ld",
                      [host, accounts](const DevServerRequest& request) {
                        return replyPage(*accounts, request.integerArgument(0), request.integerArgument(1),
                                         host->rootUrl());
                      });
  server.addJsonRoute("GET", DevServer::longBasePath() + "/user/message/praise/%ld/%ld",
                      [host, accounts](const DevServerRequest& request) {
                        return praisePage(*accounts, request.integerArgument(0), request.integerArgument(1),
                                          host->rootUrl());
                      });
  server.addJsonRoute("GET", DevServer::longBasePath() + "/user/getCollectList/%ld/%ld",
                      [host, accounts, collections](const DevServerRequest& request) -> DevServerReply {
                        // This comes before the store is read, so a refused request learns not
                        // even the number of collections. The lambda names its return type because
                        // it returns both an error reply and a JSON object.
                        if (!AccountRoutes::mayRead(request, *accounts, request.integerArgument(0)))
                          return DevServerReply::error(403);
                        const QList<qint64> pages = collections->pages(request.integerArgument(0));
                        const auto rows = collectionPage(*collections, request.integerArgument(0), pages,
                                                         request.integerArgument(1), host->rootUrl());
                        QJsonObject counts;
                        // Counts the whole collection by second type, not just the page asked for.
                        // Articles of types 2, 2 and 5 give {"2": 2, "5": 1}; a type not met
                        // before reads as 0. The root URL is left empty, as only the type is used.
                        for (qint64 page : pages) {
                          const QString type =
                              QString::number(ServedArticles::article(page, QString()).value("secondType").toInt());
                          counts.insert(type, counts.value(type).toInt() + 1);
                        }
                        // Past the last page the list is empty, but the total and the counts by
                        // type are still those of the whole collection.
                        return QJsonObject{{QStringLiteral("isLast"), rows ? 0 : 1},
                                           {QStringLiteral("count"), int(pages.size())},
                                           {QStringLiteral("collectList"), rows.value_or(QJsonArray())},
                                           {QStringLiteral("secondTypeList"), QJsonArray{counts}}};
                      });
  server.addJsonRoute(
      "POST", DevServer::longBasePath() + "/user/getSecondTypeCollectList/%ld/%ld/%ld",
      [host, accounts, collections](const DevServerRequest& request) -> DevServerReply {
        if (!AccountRoutes::mayRead(request, *accounts, request.integerArgument(0))) return DevServerReply::error(403);
        QList<qint64> pages;
        // The path gives the user, the type and the page, in that order. Filtering comes before
        // paging, so the page number counts within the type and each page but the last is full.
        for (qint64 page : collections->pages(request.integerArgument(0))) {
          if (ServedArticles::article(page, QString()).value("secondType").toInteger() == request.integerArgument(1)) {
            pages.append(page);
          }
        }
        const auto rows = collectionPage(*collections, request.integerArgument(0), pages, request.integerArgument(2),
                                         host->rootUrl());
        return QJsonObject{{QStringLiteral("isLast"), rows ? 0 : 1},
                           {QStringLiteral("secondCollectList"), rows.value_or(QJsonArray())}};
      });
  server.addJsonRoute(
      "POST", DevServer::longBasePath() + "/user/delCollect", [accounts, collections](const DevServerRequest& request) {
        // The user id is taken further down from the body returned here, not from the request's
        // own.
        const QJsonObject body = AccountRoutes::actingBody(request, *accounts, QStringLiteral("userId"));
        QList<qint64> pages;
        // The ids come as one string joined with commas; empty parts are skipped, so "9101,,9102,"
        // names pages 101 and 102.
        for (const QString& id : body.value(QStringLiteral("deleteList")).toString().split(u',', Qt::SkipEmptyParts)) {
          pages.append(BoundedInteger::argument(id) - kCollectIdBase);
        }
        const qint64 userId = BoundedInteger::field(body, QStringLiteral("userId"), AccountRoutes::kNobody);
        // For nobody the store is not called at all, and the answer is 0.
        const bool deleted = userId != AccountRoutes::kNobody && collections->remove(userId, pages);
        return QJsonObject{{QStringLiteral("delResult"), deleted ? 1 : 0}};
      });
  // The link of a shared application: the same welcome for everybody.
  server.addRoute("GET", DevServer::shortBasePath() + "/share/shareApp",
                  [](const DevServerRequest&) { return DevServerReply::html(invitationPage(-1)); });
}
