/*
 * Runs the community operations as one-shot requests that mostly share one shape: check locally,
 * post a JSON body to a route, pass the records in the answer through the identity map, then call
 * the completion. When a local check fails, the same answer wrapper goes to
 * CommunityService::refuse instead, so the completion is reached by the same path with an error.
 * Likes and deletes also pass through a set of pending keys that stops repeats. Login, logout and
 * the configuration fetch work on the shared session, where a generation number or the session
 * token tells whether an answer still belongs to the current login.
 */
#include "Kits/CommunityActions.h"

#include "Foundation/JSON.h"
#include "Kits/CommunityError.h"
#include "Kits/CommunityIdentityMap.h"
#include "Kits/CommunityKit.h"
#include "Kits/CommunityService.h"
#include "Kits/CommunitySession.h"
#include "Kits/CommunitySessionArchive.h"

#include <QBuffer>
#include <QSet>
#include <utility>

namespace {

// Portraits are sent no larger than this on their longer side.
constexpr int kMaxPortraitSide = 640;

// Keys of the operations now out, such as "like/feed/42". The prefix keeps a like and a delete of
// the same feed apart, and a feed and a comment with equal ids.
QSet<QString>& pending() {
  static QSet<QString> set;
  return set;
}

using Answer = CommunityService::Answer;

// Sends unless the same operation on the same record is still pending (121212, nothing sent).
void sendOnce(const QString& pendingKey, const QString& route, const QJsonObject& body, Answer answer) {
  if (pending().contains(pendingKey)) {
    // Only the repeat is answered with the error; the first request goes on, and its key stays in
    // the set until its own answer comes.
    CommunityService::refuse(CommunityError::make(CommunityErrorCode::RequestPending), std::move(answer));
    return;
  }
  pending().insert(pendingKey);
  CommunityService::post(route, body, [pendingKey, answer = std::move(answer)](const QJsonValue& data,
                                                                               const NSError& error) {
    // The key goes before the completion runs, so a completion that starts the same operation
    // again (an unlike straight after a like, say) is sent and not refused.
    pending().remove(pendingKey);
    if (answer) answer(data, error);
  });
}

// The kit's own refusals, before anything is sent.
NSError refusal(bool needsFeed, const CommunityFeedRef& feed) {
  // The login is checked first, so a logged-out caller gets NotLoggedIn even when the feed is
  // null. Callers rely on the feed check before they read feed->feedId.
  if (!CommunitySession::sharedSession().isLoggedIn()) return CommunityError::make(CommunityErrorCode::NotLoggedIn);
  if (needsFeed && (!feed || feed->feedId.isEmpty())) return CommunityError::make(CommunityErrorCode::FeedNotFound);
  return {};
}

// A null comment or one without an id is answered as a deleted comment. Passing this check is what
// lets callers dereference the comment.
NSError commentRefusal(const CommunityCommentRef& comment) {
  if (!CommunitySession::sharedSession().isLoggedIn()) return CommunityError::make(CommunityErrorCode::NotLoggedIn);
  if (!comment || comment->commentId.isEmpty()) return CommunityError::make(CommunityErrorCode::CommentDeleted);
  return {};
}

// Wraps a feed completion as a service answer. The completion gets the object the identity map
// returns for the answer's "feed", or null with an error; an empty completion still lets the map
// take the record.
Answer feedAnswer(CommunityActions::FeedCompletion completion) {
  return [completion = std::move(completion)](const QJsonValue& data, const NSError& error) {
    const CommunityFeedRef feed = error.isNull() ? CommunityIdentityMap::feed(jsonObject(data).value(u"feed")) : nullptr;
    if (completion) completion(feed, error);
  };
}

Answer commentAnswer(CommunityActions::CommentCompletion completion) {
  return [completion = std::move(completion)](const QJsonValue& data, const NSError& error) {
    CommunityCommentRef comment;
    if (error.isNull()) {
      // The result is dropped on purpose: the call is made for its effect on the map, so the feed
      // that came along with the comment is taken in before the completion runs.
      CommunityIdentityMap::feed(jsonObject(data).value(u"feed"));
      comment = CommunityIdentityMap::comment(jsonObject(data).value(u"comment"));
    }
    if (completion) completion(comment, error);
  };
}

Answer errorAnswer(CommunityActions::ErrorCompletion completion) {
  return [completion = std::move(completion)](const QJsonValue& data, const NSError& error) {
    // These completions get no record, so handing the feed to the identity map is the only way the
    // answer's change reaches the rest of the program.
    if (error.isNull()) CommunityIdentityMap::feed(jsonObject(data).value(u"feed"));
    if (completion) completion(error);
  };
}

// Gives the portrait as base64 PNG text, or an empty string for a null image, which the caller
// takes as "no portrait". With the limit of 640, a 1280 by 960 image becomes 640 by 480, while a
// 300 by 200 one is sent at its own size, since nothing is scaled up.
QString portraitData(const QImage& portrait) {
  if (portrait.isNull()) return {};
  QImage scaled = portrait;
  if (std::max(portrait.width(), portrait.height()) > kMaxPortraitSide)
    scaled = portrait.scaled(kMaxPortraitSide, kMaxPortraitSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  scaled.save(&buffer, "PNG");
  return QString::fromLatin1(bytes.toBase64());
}

// Leaves the token out, because the name it is sent under depends on the platform type; login()
// adds it.
QJsonObject accountBody(const CommunityAccount& account) {
  return {{QStringLiteral("platform_type"), account.platformType}, {QStringLiteral("usid"), account.usid},
          {QStringLiteral("name"), account.name},                  {QStringLiteral("icon_url"), account.iconURL},
          {QStringLiteral("gender"), account.gender},              {QStringLiteral("custom"), account.customText}};
}

}  // namespace

// Makes the given user the session's login, in memory and in the archive. The user must not be
// null and the token should be the one the service just issued; login() checks both before it
// calls this.
void CommunityActions::keepLogin(const CommunityUserRef& user, const CommunityAccount& account, const QString& token) {
  auto& session = CommunitySession::sharedSession();
  // Compared before the fields below change, so it still sees the previous login. The same user
  // logging in again keeps the draft; another user does not inherit it.
  if (session.uid() != user->uid) session.draftFeed_.reset();
  session.user_ = user;
  session.account_ = account;
  session.sessionToken_ = token;
  // The token is now known, so fetchConfigData() stops deferring its calls.
  session.tokenPending_ = false;
  // Saves the posting settings as the session has them at this moment, so settings from a login
  // answer must be taken before this call.
  CommunitySessionArchive::save(*user, account, token, session.postingSettings());
  CommunityKit::bindPushAlias(user->uid);
}

void CommunityActions::fetchConfigData(ConfigCompletion completion) {
  auto& session = CommunitySession::sharedSession();
  if (session.tokenPending_) {
    // The whole call is made again later, not just the request, so the checks below run against
    // the token that is known by then.
    session.whenTokenKnown([completion = std::move(completion)] { fetchConfigData(completion); });
    return;
  }
  // Joins the request already out only if it was made with the current token. After a change of
  // login a new request takes its place in the session; the older one still answers its own
  // waiters, as its callback holds it.
  if (session.configRequest_ && session.configRequest_->token == session.sessionToken_) {
    session.configRequest_->waiters.append(std::move(completion));
    return;
  }
  auto request = std::make_shared<CommunitySession::ConfigRequest>();
  request->token = session.sessionToken_;
  request->waiters.append(std::move(completion));
  session.configRequest_ = request;
  CommunityService::get(QStringLiteral("/config"), {}, [request](const QJsonValue& data, const NSError& error) {
    auto& session = CommunitySession::sharedSession();
    const QJsonObject config = jsonObject(data);
    // An answer asked for by a login that has gone tells nothing about the one there now.
    const bool sameLogin = request->token == session.sessionToken_;
    // An answer without "unread" leaves the counts as they are instead of feeding an empty object
    // to them.
    if (error.isNull() && sameLogin && config.contains(u"unread")) session.unread_.take(jsonObject(config, u"unread"));
    // Cleared only if it is still this request, since a later login may have put its own here. It
    // happens before the waiters run, so a waiter that fetches again starts a new request and does
    // not append to the list being walked.
    if (session.configRequest_ == request) session.configRequest_.reset();
    for (const auto& waiter : std::as_const(request->waiters))
      if (waiter) waiter(config, error);
  });
}

void CommunityActions::likeFeed(const CommunityFeedRef& feed, bool like, FeedCompletion completion) {
  const NSError error = refusal(true, feed);
  if (!error.isNull()) return CommunityService::refuse(error, feedAnswer(std::move(completion)));
  // The key does not contain the `like` value, so an unlike sent while the like is still out
  // counts as a repeat and is refused.
  sendOnce(QStringLiteral("like/feed/") + feed->feedId, QStringLiteral("/feed/like"),
           {{QStringLiteral("feed_id"), feed->feedId}, {QStringLiteral("like"), like}},
           feedAnswer(std::move(completion)));
}

void CommunityActions::likeComment(const CommunityCommentRef& comment, bool like, CommentCompletion completion) {
  const NSError error = commentRefusal(comment);
  if (!error.isNull()) return CommunityService::refuse(error, commentAnswer(std::move(completion)));
  // As with feeds, like and unlike of one comment share a key. The "comment" part keeps it from
  // clashing with a feed of the same id.
  sendOnce(QStringLiteral("like/comment/") + comment->commentId, QStringLiteral("/comment/like"),
           {{QStringLiteral("comment_id"), comment->commentId}, {QStringLiteral("like"), like}},
           commentAnswer(std::move(completion)));
}

void CommunityActions::favouriteFeed(const CommunityFeedRef& feed, bool favourite, ErrorCompletion completion) {
  const NSError error = refusal(true, feed);
  if (!error.isNull()) return CommunityService::refuse(error, errorAnswer(std::move(completion)));
  // Posted directly, without a pending key: repeated calls each send a request, and each
  // completion gets its own answer.
  CommunityService::post(QStringLiteral("/feed/favourite"),
                         {{QStringLiteral("feed_id"), feed->feedId}, {QStringLiteral("favourite"), favourite}},
                         errorAnswer(std::move(completion)));
}

void CommunityActions::commentFeed(const CommunityFeedRef& feed, const QString& text,
                                   const CommunityUserRef& replyUser, CommentCompletion completion) {
  // The text is checked before the login, so blank text gives CommentLength even when logged out.
  // Trimming serves only this test: "  hi " passes and is sent with its spaces.
  NSError error = text.trimmed().isEmpty() ? CommunityError::make(CommunityErrorCode::CommentLength) : NSError();
  if (error.isNull()) error = refusal(true, feed);
  if (!error.isNull()) return CommunityService::refuse(error, commentAnswer(std::move(completion)));
  QJsonObject body{{QStringLiteral("feed_id"), feed->feedId}, {QStringLiteral("content"), text}};
  // Without a reply user the key is left out altogether, which makes it a comment on the post
  // itself.
  if (replyUser) body.insert(QStringLiteral("reply_uid"), replyUser->uid);
  CommunityService::post(QStringLiteral("/feed/comment"), body, commentAnswer(std::move(completion)));
}

void CommunityActions::replyComment(const CommunityCommentRef& comment, const QString& text,
                                    CommentCompletion completion) {
  NSError error = text.trimmed().isEmpty() ? CommunityError::make(CommunityErrorCode::CommentLength) : NSError();
  if (error.isNull()) error = commentRefusal(comment);
  // Must follow the comment check: comment->feed can be read only once the comment is known not to
  // be null. A comment whose feed is missing ends as FeedNotFound.
  if (error.isNull()) error = refusal(true, comment->feed);
  if (!error.isNull()) return CommunityService::refuse(error, commentAnswer(std::move(completion)));
  // Uses the same route as a plain comment; "reply_comment_id" in place of "reply_uid" marks it as
  // a reply to a particular comment.
  CommunityService::post(QStringLiteral("/feed/comment"),
                         {{QStringLiteral("feed_id"), comment->feed->feedId},
                          {QStringLiteral("content"), text},
                          {QStringLiteral("reply_comment_id"), comment->commentId}},
                         commentAnswer(std::move(completion)));
}

void CommunityActions::deleteFeed(const CommunityFeedRef& feed, ErrorCompletion completion) {
  const NSError error = refusal(true, feed);
  if (!error.isNull()) return CommunityService::refuse(error, errorAnswer(std::move(completion)));
  // A second delete of this feed is refused while the first is out. Once an answer has come, even
  // a failed one, the delete can be tried again.
  sendOnce(QStringLiteral("delete/feed/") + feed->feedId, QStringLiteral("/feed/delete"),
           {{QStringLiteral("feed_id"), feed->feedId}}, errorAnswer(std::move(completion)));
}

void CommunityActions::deleteComment(const CommunityCommentRef& comment, const CommunityFeedRef& feed,
                                     CommentCompletion completion) {
  // The checks run in a fixed order, login, comment, then feed, and the first failure is the one
  // reported.
  NSError error = commentRefusal(comment);
  if (error.isNull()) error = refusal(true, feed);
  if (!error.isNull()) return CommunityService::refuse(error, commentAnswer(std::move(completion)));
  // The key uses the comment id alone, so the same comment named with another feed still counts as
  // the same delete.
  sendOnce(QStringLiteral("delete/comment/") + comment->commentId, QStringLiteral("/comment/delete"),
           {{QStringLiteral("comment_id"), comment->commentId}, {QStringLiteral("feed_id"), feed->feedId}},
           commentAnswer(std::move(completion)));
}

void CommunityActions::spamFeed(const CommunityFeedRef& feed, ErrorCompletion completion) {
  const NSError error = refusal(true, feed);
  if (!error.isNull()) return CommunityService::refuse(error, errorAnswer(std::move(completion)));
  // No pending key is used, so reporting the same feed twice sends two requests.
  CommunityService::post(QStringLiteral("/feed/spam"), {{QStringLiteral("feed_id"), feed->feedId}},
                         errorAnswer(std::move(completion)));
}

void CommunityActions::spamComment(const CommunityCommentRef& comment, CommentCompletion completion) {
  const NSError error = commentRefusal(comment);
  if (!error.isNull()) return CommunityService::refuse(error, commentAnswer(std::move(completion)));
  CommunityService::post(QStringLiteral("/comment/spam"), {{QStringLiteral("comment_id"), comment->commentId}},
                         commentAnswer(std::move(completion)));
}

void CommunityActions::login(const CommunityAccount& account, UsersCompletion completion) {
  QJsonObject body = accountBody(account);
  // The application's token proves an application user; a platform's access token goes under its own name.
  if (!account.token.isEmpty())
    body.insert(account.platformType == CommunityAccount::selfAccountType ? QStringLiteral("token")
                                                                          : QStringLiteral("platform_token"),
                account.token);
  // The answer may come after a logout or another login: it then belongs to a session that is over.
  const quint64 generation = ++CommunitySession::sharedSession().loginGeneration_;
  CommunityService::post(QStringLiteral("/user/login"), body,
                         [account, generation, completion = std::move(completion)](const QJsonValue& data,
                                                                                   const NSError& error) {
                           // Each login takes the next number. If login A got 1 and login B then
                           // got 2, A's answer finds 2 in the session and is dropped, whichever of
                           // the two arrives first. The completion is still called, so its caller
                           // is not left waiting.
                           if (generation != CommunitySession::sharedSession().loginGeneration_) {
                             CommunityKit::log(QStringLiteral("Community: an outdated login answer was dropped"));
                             if (completion)
                               completion({}, NSError::withDescription(NSURLErrorDomain, NSURLErrorCancelled,
                                                                       QStringLiteral("outdated by a later login")));
                             return;
                           }
                           const QJsonObject answer = jsonObject(data);
                           const CommunityUserRef user =
                               error.isNull() ? CommunityIdentityMap::user(answer.value(u"user")) : nullptr;
                           const QString token = jsonString(answer, u"session_token");
                           // A user alone is not enough: without a session token nothing is kept
                           // and the login counts as failed.
                           const bool loggedIn = user && !token.isEmpty();
                           // The settings first: the kept login archives them.
                           if (loggedIn) {
                             CommunitySession::sharedSession().takePostingSettings(
                                 jsonObject(answer, u"posting_settings"));
                             keepLogin(user, account, token);
                             CommunitySession::sharedSession().unread_.take(jsonObject(answer, u"unread"));
                           }
                           CommunityKit::log(QStringLiteral("Community: login %1")
                                                 .arg(loggedIn ? QStringLiteral("succeeded") : QStringLiteral("failed")));
                           NSError result = error;
                           // The service reported no error but gave no usable login. Without an
                           // error of its own here, the completion would get an empty list that
                           // looks like a success.
                           if (result.isNull() && !loggedIn)
                             result = NSError::withDescription(NSURLErrorDomain, NSURLErrorCannotParseResponse,
                                                               QStringLiteral("login answer without user"));
                           if (completion)
                             completion(loggedIn ? QList<CommunityUserRef>{user} : QList<CommunityUserRef>{}, result);
                         });
}

void CommunityActions::logout(ErrorCompletion completion) {
  // Read before the session is logged out below, because both the request and the refusal depend
  // on whether there was a login at the start.
  const bool loggedIn = CommunitySession::sharedSession().isLoggedIn();
  const Answer answer = [completion = std::move(completion)](const QJsonValue&, const NSError& error) {
    if (completion) completion(error);
  };
  // The request carries the token it names, so it is sent before the session forgets it.
  if (loggedIn) CommunityService::post(QStringLiteral("/user/logout"), {}, answer);
  // Runs without waiting for the service, and also when nobody was logged in. Just one of the two
  // branches around it uses `answer`, so the completion is not called twice.
  CommunitySession::sharedSession().logout();
  if (!loggedIn) CommunityService::refuse(CommunityError::make(CommunityErrorCode::NotLoggedIn), answer);
}

void CommunityActions::updateProfile(const CommunityAccount& account, const QImage& portrait,
                                     UsersCompletion completion) {
  // Held under a name because the refusal and the request each capture a copy; it also takes care
  // of an empty completion for both.
  const UsersCompletion answer = [completion = std::move(completion)](const QList<CommunityUserRef>& users,
                                                                      const NSError& error) {
    if (completion) completion(users, error);
  };
  // With `false` only the login is checked, so the null feed is never looked at.
  const NSError error = refusal(false, nullptr);
  if (!error.isNull()) {
    CommunityService::refuse(error, [answer](const QJsonValue&, const NSError& e) { answer({}, e); });
    return;
  }
  QJsonObject body{{QStringLiteral("name"), account.name},
                   {QStringLiteral("gender"), account.gender},
                   {QStringLiteral("custom"), account.customText}};
  const QString image = portraitData(portrait);
  // No portrait means no key, so a change of name or text alone sends nothing about the picture.
  if (!image.isEmpty()) body.insert(QStringLiteral("portrait"), image);
  CommunityService::post(QStringLiteral("/user/update"), body, [answer](const QJsonValue& data, const NSError& e) {
    // The session is not assigned to here: the answered user only goes through the identity map,
    // and the completion gets the object the map returns.
    const CommunityUserRef user = e.isNull() ? CommunityIdentityMap::user(jsonObject(data).value(u"user")) : nullptr;
    answer(user ? QList<CommunityUserRef>{user} : QList<CommunityUserRef>{}, e);
  });
}
