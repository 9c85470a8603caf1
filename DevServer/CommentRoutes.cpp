/*
 * Answers comment requests by joining what users posted, kept in memory, with sample comments and
 * replies computed afresh from the ids. Writes check the body, charge the user's budget and then
 * store, so a refusal leaves the lists as they were. Praises are kept apart from the comments in
 * praisedBy_, and shownComment works counts, names and portraits into a copy when a page is read.
 * The public methods that touch this state take mutex_ themselves; the private helpers rely on the
 * caller holding it.
 */
#include "CommentRoutes.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "BoundedInteger.h"
#include "DevServer.h"
#include "DevServerReply.h"
#include "DevServerRequest.h"
#include "PointsLedger.h"
#include "UserStoreBudget.h"

#include <QUrl>

namespace {

// Indexed by the sample's number, like sampleNames: both need at least kSampleComments entries.
const QStringList& sampleCommentTexts() {
  static const QStringList texts = {
      QStringLiteral("写得真好，开学第一周就用上了！"),
      QStringLiteral("图书馆那段太真实了"),
      QStringLiteral("求下一篇食堂测评"),
      QStringLiteral("室友看完已经去占座了"),
      QStringLiteral("我们学校的自习室晚上十点就关门，好羡慕"),
      QStringLiteral("收藏了，考试周再来看一遍。顺便问一下，文中提到的那个预约小程序叫什么名字？"),
      QStringLiteral("沙发！"),
  };
  return texts;
}

const QStringList& sampleNames() {
  static const QStringList names = {QStringLiteral("小明"),   QString(),
                                    QStringLiteral("阿华"),   QStringLiteral("周周"),
                                    QStringLiteral("林同学"), QStringLiteral("一只学霸"),
                                    QStringLiteral("豆豆")};
  return names;
}

// Samples are escaped because posted texts are stored escaped as they arrive, and a reader of the
// list has to decode both alike.
QString percentText(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

// Page 105, index 3 gives 1053. The last digit carries the index, so a page can have at most ten
// samples, and the ids stay below kFirstPostedId only for page ids under 90000.
qint64 sampleCommentId(qint64 pageId, int index) { return pageId * 10 + index; }

QJsonArray sampleReplies(qint64 commentId, const QString& rootUrl) {
  static const QStringList texts = {QStringLiteral("同感！"), QStringLiteral("哈哈哈哈"), QStringLiteral("我也想知道")};
  QJsonArray replies;
  if (commentId >= CommentRoutes::kFirstPostedId) return replies;
  // The last digit of the id sets the number of replies, capped by the texts: comment 1050 has
  // none, 1052 two, 1056 three. The second reply has no name and only the first a portrait, so
  // both empty cases occur.
  for (int i = 0; i < int(commentId % 10) && i < texts.size(); ++i) {
    replies.append(QJsonObject{{"replyerName", i == 1 ? QString() : sampleNames()[(i + 2) % sampleNames().size()]},
                               {"replyerPhoto", i == 0 ? QString(rootUrl + QStringLiteral("/images/logo.png")) : ""},
                               {"replyContent", percentText(texts[i])},
                               {"replyDate", QStringLiteral("10:0%1  03-02").arg(i)}});
  }
  return replies;
}

}  // namespace

CommentRoutes::CommentRoutes(std::shared_ptr<const AccountStore> accounts) : accounts_(std::move(accounts)) {}

// Charges live in the accounts' budget, which may outlast this object, so those of praises and of
// posts are both returned here.
CommentRoutes::~CommentRoutes() {
  UserStoreBudget& budget = *accounts_->budget();
  for (auto& [comment, praisers] : praisedBy_) budget.giveBackAll(praisers);
  for (UserStoreBudget::Charge& charge : postedCharges_) budget.giveBack(charge);
}

void CommentRoutes::install(DevServer& server, const std::shared_ptr<CommentRoutes>& routes,
                            const std::shared_ptr<AccountStore>& accounts) {
  const QString base = DevServer::longBasePath();
  // The handlers share ownership of the routes but hold the server by plain pointer, so the server
  // must outlive them. It is kept to ask for rootUrl() at each request instead of fixing the
  // address at installation.
  DevServer* owner = &server;
  server.addJsonRoute(
      "GET", base + "/page/getCommentList/%ld/%ld/%ld", [routes, owner, accounts](const DevServerRequest& request) {
        const qint64 reader = AccountRoutes::actingUser(request, *accounts, request.integerArgument(0));
        return DevServerReply(
            QJsonObject{{"commentList", routes->commentPage(reader, request.integerArgument(1),
                                                            request.integerArgument(2), owner->rootUrl())}});
      });
  server.addJsonRoute("POST", base + "/page/addComment", [routes, accounts](const DevServerRequest& request) {
    const QJsonObject body = AccountRoutes::actingBody(request, *accounts, "senderId");
    // addComment has released its lock when it returns, so the points are recorded outside it, and
    // only for a post that was accepted.
    const QJsonObject reply = routes->addComment(body);
    // A reply to a comment comments on the article as well.
    if (reply.value("commentOK").toInt() == 1)
      accounts->points()->record(BoundedInteger::field(body, "senderId", -1), PointsLedger::Task::Comment);
    return DevServerReply(reply);
  });
  server.addJsonRoute("POST", base + "/page/comPraise", [routes, accounts](const DevServerRequest& request) {
    return DevServerReply(routes->praise(AccountRoutes::actingBody(request, *accounts, "senderId")));
  });
  server.addJsonRoute("GET", base + "/page/comReply/%ld", [routes, owner](const DevServerRequest& request) {
    const qint64 page = BoundedInteger::text(request.queryItem(QStringLiteral("page")), 1);
    return DevServerReply(routes->replies(request.integerArgument(0), page, owner->rootUrl()));
  });
}

// Built anew for each read, so replies posted to a sample must be added to its own here. Index 2
// of page 105 has id 1052, 7 praises, the time 09:32 and two sample replies plus the posted ones.
CommentRoutes::Comment CommentRoutes::sampleComment(qint64 pageId, int index, const QString& rootUrl) const {
  const qint64 id = sampleCommentId(pageId, index);
  return Comment{QJsonObject{
                     {"comContent", percentText(sampleCommentTexts()[index])},
                     {"userName", sampleNames()[index]},
                     {"userPhoto", index % 2 ? QString(rootUrl + QStringLiteral("/images/logo.png")) : ""},
                     {"date", QStringLiteral("09:%1  03-02").arg(30 + index)},
                     {"praiseNum", 3 + 2 * index},
                     {"replyNum", sampleReplies(id, rootUrl).size() + postedReplies_.value(id).size()},
                     {"commentId", id},
                     {"senderId", 40 + index},
                     {"toComId", -1},
                 },
                 pageId};
}

QJsonObject CommentRoutes::shownComment(const Comment& comment, qint64 userId, const QString& rootUrl) const {
  QJsonObject fields = comment.fields;
  const qint64 id = fields.value("commentId").toInteger();
  const auto praisers = praisedBy_.find(id);
  const bool any = praisers != praisedBy_.end();
  // The stored number is a base to which the praisers are added: 7 for sample index 2, so two
  // praisers show 9. A posted comment starts from 0.
  fields["praiseNum"] = fields.value("praiseNum").toInteger() + (any ? qint64(praisers->second.size()) : 0);
  fields["hasPraised"] = any && praisers->second.contains(userId) ? 1 : 0;
  // Samples arrive with reply count, name and portrait complete. A posted comment was stored with
  // replyNum 0 and no author details, so they are filled in from the current state.
  if (id >= kFirstPostedId) {
    const qint64 author = fields.value("senderId").toInteger();
    fields["replyNum"] = postedReplies_.value(id).size();
    fields["userName"] = authorName(author);
    fields["userPhoto"] = authorPhoto(author, rootUrl);
  }
  return fields;
}

QString CommentRoutes::authorName(qint64 userId) const {
  return accounts_->nameOfUser(userId).value_or(QStringLiteral("读者%1").arg(userId));
}

QString CommentRoutes::authorPhoto(qint64 userId, const QString& rootUrl) const {
  const QString photo = AccountRoutes::photoUrl(*accounts_, userId, rootUrl);
  return photo.isEmpty() ? rootUrl + QStringLiteral("/images/logo.png") : photo;
}

QJsonArray CommentRoutes::commentPage(qint64 userId, qint64 pageId, qint64 page, const QString& rootUrl) const {
  std::lock_guard lock(mutex_);
  // The posted comments, newest first, then the samples: the page is read where it lies.
  const QList<Comment> posted = posted_.value(pageId);
  QJsonArray shown;
  // With two comments posted, page 3 starts at 6 and shows positions 6 to 8, which are samples 4
  // to 6. Page 0 or a negative page ends its range at or before 0 and comes out empty, as does one
  // past the end.
  const qint64 first = (page - 1) * kPageSize;
  for (qint64 i = std::max<qint64>(first, 0); i < first + kPageSize && i < posted.size() + kSampleComments; ++i) {
    const Comment comment = i < posted.size() ? posted[i] : sampleComment(pageId, int(i - posted.size()), rootUrl);
    shown.append(shownComment(comment, userId, rootUrl));
  }
  return shown;
}

qint64 CommentRoutes::commentCount(qint64 pageId) const {
  std::lock_guard lock(mutex_);
  return kSampleComments + posted_.value(pageId).size();
}

// Posted ids run without gaps up to nextId_, since comments are not removed, so a comparison is
// enough. For samples only the last digit is tested: 1056 is known, 1057 is not, and whether the
// page exists is not asked. Replies get no id, so they can be neither praised nor answered.
bool CommentRoutes::knownComment(qint64 commentId) const {
  if (commentId >= kFirstPostedId) return commentId < nextId_;
  return commentId >= 0 && commentId % 10 < kSampleComments;
}

QJsonObject CommentRoutes::addComment(const QJsonObject& body) {
  const qint64 userId = BoundedInteger::field(body, "senderId", -1);
  const QString text = body.value("comment").toString();
  const qint64 toComId = BoundedInteger::field(body, "toComId", -1);
  // The page must be a JSON number even for a reply, which is filed under toComId and does not use
  // it.
  if (userId < 0 || text.isEmpty() || !body.value("pageId").isDouble()) return {{"commentOK", 0}};
  // Checked before locking, so decoding a long text does not hold up other requests.
  if (!withinLengths(text, body.value("date"))) return {{"commentOK", 0}};
  std::lock_guard lock(mutex_);
  if (toComId != -1 && !knownComment(toComId)) return {{"commentOK", 0}};
  // Kept for the server's life: each counts in its author's budget.
  const qint64 cost = UserStoreBudget::recordCost({text, body.value("date").toString()});
  std::optional<UserStoreBudget::Charge> charged = accounts_->budget()->charge(AccountStore::budgetKey(userId), cost);
  if (!charged) return {{"commentOK", 0}};
  // From here on nothing refuses the post, so a charge is kept only for something stored.
  postedCharges_.push_back(std::move(*charged));
  if (toComId != -1) {
    postedReplies_[toComId].prepend(
        Reply{QJsonObject{{"replyContent", text}, {"replyDate", body.value("date")}}, userId});
    return {{"commentOK", 1}};
  }
  const qint64 pageId = BoundedInteger::field(body, "pageId", 0);
  // Taken after the reply branch has returned: replies use up no ids.
  const qint64 id = nextId_++;
  posted_[pageId].prepend(Comment{QJsonObject{{"comContent", text},
                                              {"date", body.value("date")},
                                              {"praiseNum", 0},
                                              {"replyNum", 0},
                                              {"commentId", id},
                                              {"senderId", userId},
                                              {"toComId", -1}},
                                  pageId});
  return {{"commentOK", 1}, {"commentId", id}};
}

// Expects the text still percent-escaped. The cheap size limit, 300 × 12 = 3600, comes first so
// that an oversized text is not decoded at all. A body without a date passes, the date then
// counting as empty.
bool CommentRoutes::withinLengths(const QString& escapedText, const QJsonValue& date) {
  // A character is at most four bytes of UTF-8, each escaped in three characters.
  if (!date.isString() && !date.isUndefined()) return false;
  if (escapedText.size() > kMaxCommentLength * 12 || date.toString().size() > kMaxDateLength) return false;
  // Counted in code points: an emoji outside the basic plane is one character here, though it
  // takes two units in a QString.
  return QUrl::fromPercentEncoding(escapedText.toUtf8()).toUcs4().size() <= kMaxCommentLength;
}

QJsonObject CommentRoutes::praise(const QJsonObject& body) {
  const qint64 userId = BoundedInteger::field(body, "senderId", -1);
  const qint64 commentId = BoundedInteger::field(body, "commentId", -1);
  const qint64 type = BoundedInteger::field(body, "commentType", 0);
  std::lock_guard lock(mutex_);
  if (userId < 0 || !knownComment(commentId) || (type != 1 && type != -1)) return {{"commentOK", 0}};
  // Looked up, not made: a refused praise keeps nothing.
  const auto praisers = praisedBy_.find(commentId);
  const bool praised = praisers != praisedBy_.end() && praisers->second.contains(userId);
  // Refuses both cases that would change nothing: praising when already praised, and taking back
  // when not.
  if ((type == 1) == praised) return {{"commentOK", 0}};
  UserStoreBudget& budget = *accounts_->budget();
  const QString praiser = AccountStore::budgetKey(userId);
  if (type == 1) {
    std::optional<UserStoreBudget::Charge> charged = budget.charge(praiser, UserStoreBudget::kRelationBytes);
    if (!charged) return {{"commentOK", 0}};
    praisedBy_[commentId].emplace(userId, std::move(*charged));
  } else {
    // The iterator is valid here: a take-back gets this far only if the user was found among the
    // praisers.
    budget.giveBack(praisers->second, userId);
    // A comment without praisers keeps no entry; shownComment reads a missing one as zero.
    if (praisers->second.empty()) praisedBy_.erase(praisers);
  }
  return {{"commentOK", 1}};
}

QJsonObject CommentRoutes::replies(qint64 commentId, qint64 page, const QString& rootUrl) const {
  std::lock_guard lock(mutex_);
  // The posted replies, newest first, then the samples: only the page's are written.
  const QList<Reply> posted = postedReplies_.value(commentId);
  const QJsonArray samples = sampleReplies(commentId, rootUrl);
  // A page below 1 counts as the first, unlike in commentPage. With 49 posted replies and three
  // samples, page 1 ends with the first sample and page 2 starts at 50 with the second.
  const qint64 first = (std::max<qint64>(page, 1) - 1) * kReplyPageSize;
  QJsonArray list;
  for (qint64 i = first; i < first + kReplyPageSize && i < posted.size() + samples.size(); ++i) {
    if (i >= posted.size()) {
      list.append(samples[i - posted.size()]);
      continue;
    }
    const Reply& reply = posted[i];
    QJsonObject fields = reply.fields;
    // Only the author's id was stored with the reply, so a changed nickname or portrait shows on
    // old replies too.
    fields.insert("replyerName", authorName(reply.senderId));
    fields.insert("replyerPhoto", authorPhoto(reply.senderId, rootUrl));
    list.append(fields);
  }
  return {{"comReplyList", list}, {"hasComReply", list.isEmpty() ? 0 : 1}};
}
