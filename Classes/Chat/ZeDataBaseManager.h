#pragma once
// The chat cache over DBHelper's queue: users whose cards were fetched, friends, the blacklist and groups, each
// call one turn of the queue that returns when its statements have run, from any thread. Without a current
// messaging user writes do nothing, lists are empty and look-ups find nothing. Values are always bound (user ids
// too), and names are bounded (OutsideText) both ways. A failing statement is logged by the queue; the caller sees
// no rows or no change.
//
// The replace* calls rewrite a table in one transaction: a failure leaves the old rows.

#include "ZelGroupInfo.h"
#include "ZelUserInfo.h"

#include "Kits/MessagingUserInfo.h"

#include <QList>
#include <QString>
#include <optional>

class Database;

class ZeDataBaseManager {
public:
  static ZeDataBaseManager& shareInstance();
  ZeDataBaseManager(const ZeDataBaseManager&) = delete;
  ZeDataBaseManager& operator=(const ZeDataBaseManager&) = delete;

  // The tables and their unique indexes, for the ones the file lacks (DBHelper runs it when it opens a file).
  static void CreateUserTable(Database& db);

  void insertUserToDB(const MessagingUserInfo& user);
  void insertBlackListToDB(const MessagingUserInfo& user);
  QList<MessagingUserInfo> getBlackList();
  void removeBlackList(const QString& userId);
  void clearBlackListData();
  std::optional<MessagingUserInfo> getUserByUserId(const QString& userId);
  QList<MessagingUserInfo> getAllUserInfo();
  void insertGroupToDB(const ZelGroupInfo& group);
  std::optional<ZelGroupInfo> getGroupByGroupId(const QString& groupId);
  QList<ZelGroupInfo> getAllGroup();
  void insertFriendToDB(const MessagingUserInfo& user);
  QList<MessagingUserInfo> getAllFriends();
  void clearGroupsData();
  void clearFriendsData();
  void deleteFriendFromDB(const QString& userId);

  // Table rewrites in one transaction each; false (old rows kept) when a statement failed or there is no user.
  bool replaceAllFriends(const QList<MessagingUserInfo>& friends, bool alsoUsers);
  bool replaceAllGroups(const QList<ZelGroupInfo>& groups);
  bool replaceAllUsers(const QList<MessagingUserInfo>& users);

private:
  ZeDataBaseManager() = default;
};
