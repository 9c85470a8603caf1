#pragma once
// The chat's one source of people and groups: the chat cache first for single look-ups, the contacts server
// (DmHttpTool) for lists, with the cache kept in step and read back when the server cannot be reached. Callable
// from any thread; answers come on the main queue, scheduled after the call (a cached group at once on the
// caller's thread). A reply whose "code" is not "200" is a failure wherever the answer depends on it.
//
// The all-groups sync rewrites the group table in one transaction only after my-groups answered, and completes
// exactly once: with the merged list, or with the cached groups (cache unchanged) when either request fails.

#include "ZelGroupInfo.h"
#include "ZelLookupQueue.h"
#include "ZelUserInfo.h"

#include "Foundation/NSError.h"
#include "Foundation/TestResetKey.h"
#include "Kits/MessagingUserInfo.h"

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class ZelHttpTool {
public:
  using UserAnswer = std::function<void(const MessagingUserInfo& user)>;
  using FriendsAnswer = std::function<void(const QList<ZelUserInfo>& friends)>;
  using GroupAnswer = std::function<void(const ZelGroupInfo& group)>;
  using GroupsAnswer = std::function<void(const QList<ZelGroupInfo>& groups)>;
  using YesNo = std::function<void(bool yes)>;
  using Failure = std::function<void(const NSError& error)>;

  static ZelHttpTool& shareInstance();
  ZelHttpTool(const ZelHttpTool&) = delete;
  ZelHttpTool& operator=(const ZelHttpTool&) = delete;

  // The record answered for a user the server does not know: name "name" + id, empty portrait.
  static MessagingUserInfo fallbackUser(const QString& userId);
  // Whether `name` is that record's name for `userId`: shown while no better is known, never kept as the user's.
  static bool isFallbackName(const QString& userId, const QString& name);

  // Users. Look-ups of users the cache does not hold go a few at a time (ZelLookupQueue). One the contacts server
  // refuses for want of a session (a cookie of an earlier launch, or none yet) is asked once more as soon as the
  // session is signed in: at once when the sign-in was accepted while the refused request was out, else at the next
  // sign-in, answering nothing meanwhile (a look-up of the same user joins it). Refused again, it answers the
  // fallback, as any other failure does. A session that ends first (a logout, another user) takes it along: it
  // answers nothing, and is never asked under the next session.
  void getUserInfoByUserID(const QString& userId, UserAnswer completion);
  // The content server's record of a user ("code", "userName" bounded as OutsideText::name, "userPhoto"), none
  // when the request failed; the reply is read on a background thread, however long it is. Main thread only.
  void lookUpUser(qint64 userId, ZelLookupQueue::Answer answered);
  void updateUserInfo(const QString& userId, UserAnswer success, Failure failure);
  void updateName(const QString& name, std::function<void(const QJsonValue& reply)> success, Failure failure);

  // Friends.
  void getFriends(FriendsAnswer completion);
  void isMyFriendWithUserInfo(const MessagingUserInfo& user, YesNo completion);
  void requestFriend(const QString& userId, YesNo complete);
  void processRequestFriend(const QString& userId, bool isAccess, YesNo complete);
  void deleteFriend(const QString& userId, YesNo complete);
  void searchFriendListByEmail(const QString& email, FriendsAnswer complete);
  void searchFriendListByName(const QString& name, FriendsAnswer complete);
  // The content server's friend request of the friend search (the application's shared request manager): YES when
  // the server added the friend, NO when it refused; a failure is only logged.
  void addFriends(qint64 fromUserId, qint64 toUserId, YesNo answered);
  // Its "addFriendsStr": {"fromUserId", "toUserId", "content"}, ids in decimal.
  static QByteArray addFriendsText(qint64 fromUserId, qint64 toUserId, const QString& content);

  // Groups.
  void getGroupByID(const QString& groupId, GroupAnswer successCompletion);
  void getAllGroupsWithCompletion(GroupsAnswer completion);
  void getMyGroupsWithBlock(GroupsAnswer block);
  void joinGroup(qint64 groupId, YesNo complete);
  void quitGroup(qint64 groupId, YesNo complete);
  void updateGroupById(qint64 groupId, const QString& name, const QString& introduce, YesNo complete);

  QList<ZelGroupInfo> allGroups() const { return allGroups_; }

  void reset(TestResetKey);

private:
  ZelHttpTool();
  // my-groups: the list (each marked joined and written), or `failed` when the request failed.
  void requestMyGroups(GroupsAnswer answered, std::function<void()> failed);
  // The yes-no operations: "200" YES on the main queue, anything else NO.
  static void answerYesNo(const QJsonValue& reply, const YesNo& complete);
  void markJoined(const QString& groupId, bool joined);
  // A profile look-up on the queue; `mayAwaitSignIn` is false for the one asked again after a refusal.
  void lookUpProfile(const QString& userId, UserAnswer completion, bool mayAwaitSignIn);
  void askAfterSignIn(const QString& userId, UserAnswer completion);
  void askAwaitingAgain();
  static void answerProfile(const QString& userId, const std::optional<QJsonValue>& reply, const UserAnswer& completion);

  QList<ZelGroupInfo> allGroups_;
  // The look-ups refused for want of a session, by user id, until it signs in.
  QHash<QString, QList<UserAnswer>> awaitingSignIn_;
  ZelLookupQueue profileLookups_;
  ZelLookupQueue userLookups_;
};
