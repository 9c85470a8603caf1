#pragma once
// The chat's own provider of user and group records: the chat cache and the contacts client behind the kit's
// provider interfaces (nothing installs it as the kit's provider; screens ask it), the group sync into the kit and
// the cache fills.
//
// Threads: look-ups answer on the main queue when the contacts client answers, at once on the caller's thread for
// an empty id and "kefu114". The cache fills store on a background queue and call their completions there;
// callers that touch the screen hop to the main queue. A fill rewrites its table in one transaction: a failure
// leaves the old rows. "notFirstTimeLogin" is set only once the whole chain has run.

#include "ZelGroupInfo.h"
#include "ZelUserInfo.h"

#include "Kits/MessagingUserInfo.h"
#include "Kits/MessagingUserInfoDataSource.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class ZelIMDataSource : public MessagingUserInfoDataSource {
public:
  using Done = std::function<void()>;
  using UserAnswer = std::function<void(const MessagingUserInfo& user)>;

  static inline const QString kFirstLoginDoneKey = QStringLiteral("notFirstTimeLogin");

  static ZelIMDataSource& shareInstance();
  ZelIMDataSource(const ZelIMDataSource&) = delete;
  ZelIMDataSource& operator=(const ZelIMDataSource&) = delete;

  void syncGroups();
  void syncFriendList(std::function<void(const QList<ZelUserInfo>& friends)> completion);
  void getGroupInfoWithGroupId(const QString& groupId, std::function<void(const ZelGroupInfo& group)> completion);
  // MessagingUserInfoDataSource:
  void getUserInfoWithUserId(const QString& userId, UserAnswer completion) override;
  void getUserInfoWithUserId(const QString& userId, const QString& groupId,
                             std::function<void(const std::optional<MessagingUserInfo>& user)> completion);

  void cacheAllUserInfo(Done completion);
  void cacheAllGroup(Done completion);
  void cacheAllFriends(Done completion);
  void cacheAllData(Done completion);

  QList<MessagingUserInfo> getAllUserInfo(Done completion);
  QList<ZelGroupInfo> getAllGroupInfo(Done completion);
  QList<MessagingUserInfo> getAllFriends(Done completion);

private:
  ZelIMDataSource() = default;
};
