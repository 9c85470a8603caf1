#pragma once
// The one-shot operations of the community service. Every answer comes once, on the main run loop, after the call
// returned; an error is null on success. A success stores the changed record in the kit's identity map (liked
// flag, counts, deletion), so every screen holding it sees the change. The kit refuses on its own, without
// sending: an empty comment (20007), a like, unlike or delete of the same record repeated while the first is
// pending (121212), an action without a community login (10003). A 70017 answer posts
// "kTaviCommunityInvalidErrorNotification" and logs the session out, as does 10005 (the service lost the session).

#include "Foundation/NSError.h"
#include "Kits/CommunityAccount.h"
#include "Kits/CommunityComment.h"
#include "Kits/CommunityFeed.h"
#include "Kits/CommunityUser.h"

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <functional>

class CommunityActions {
public:
  using ErrorCompletion = std::function<void(const NSError& error)>;
  using FeedCompletion = std::function<void(const CommunityFeedRef& feed, const NSError& error)>;
  using CommentCompletion = std::function<void(const CommunityCommentRef& comment, const NSError& error)>;
  using UsersCompletion = std::function<void(const QList<CommunityUserRef>& users, const NSError& error)>;
  using ConfigCompletion = std::function<void(const QJsonObject& data, const NSError& error)>;

  static inline const QString kTaviCommunityInvalidErrorNotification =
      QStringLiteral("kTaviCommunityInvalidErrorNotification");
  static constexpr int kMaxCommentLength = 300;

  CommunityActions() = delete;

  // The configuration data; "msg_box" holds "comment" and "like", the unread received comments and likes, and
  // "unread" all four counts, which a success copies into the session's unread record before the completion.
  // Each call asks the service, as the counts change while the program runs (another user likes or comments);
  // calls made while a request of the same login is out share its answer.
  static void fetchConfigData(ConfigCompletion completion);

  static void likeFeed(const CommunityFeedRef& feed, bool like, FeedCompletion completion);
  static void likeComment(const CommunityCommentRef& comment, bool like, CommentCompletion completion);
  static void favouriteFeed(const CommunityFeedRef& feed, bool favourite, ErrorCompletion completion);
  // `replyUser` may be null (a comment on the post itself).
  static void commentFeed(const CommunityFeedRef& feed, const QString& text, const CommunityUserRef& replyUser,
                          CommentCompletion completion);
  // A reply to a comment: it names the comment, so a deleted one answers 20014.
  static void replyComment(const CommunityCommentRef& comment, const QString& text, CommentCompletion completion);
  static void deleteFeed(const CommunityFeedRef& feed, ErrorCompletion completion);
  static void deleteComment(const CommunityCommentRef& comment, const CommunityFeedRef& feed,
                            CommentCompletion completion);
  static void spamFeed(const CommunityFeedRef& feed, ErrorCompletion completion);
  static void spamComment(const CommunityCommentRef& comment, CommentCompletion completion);

  // Logs the account in; the first user of a success is the logged-in one, and the session keeps it with the
  // unread counts of the answer. An answer that comes after a later login or a logout keeps nothing: its
  // completion gets NSURLErrorCancelled.
  static void login(const CommunityAccount& account, UsersCompletion completion);
  // Signs the user out at once (CommunitySession::logout) and asks the service to forget the session token; the
  // completion gets the service's answer, which changes nothing here (the user has left either way).
  static void logout(ErrorCompletion completion);
  // Updates the session user's name, gender and custom text; a portrait, when given, is uploaded (scaled down to
  // a bounded size) and served as that user's portraits.
  static void updateProfile(const CommunityAccount& account, const QImage& portrait, UsersCompletion completion);

private:
  static void keepLogin(const CommunityUserRef& user, const CommunityAccount& account, const QString& token);
};
