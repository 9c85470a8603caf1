/*
 * Serves user and group records to screens and fills the chat cache in bulk, leaving most of the
 * server work to ZelHttpTool. The getAll methods read the cache at once and start a fill only when
 * it is empty. Each fill fetches a list, stores it on a background queue and then calls its
 * completion, and cacheAllData chains the three fills and records that the first one is done.
 */
#include "ZelIMDataSource.h"

#include "DmHttpTool.h"
#include "ZeDataBaseManager.h"
#include "ZelHttpTool.h"
#include "ZelReplyReader.h"

#include "Foundation/Dispatch.h"
#include "Foundation/SystemLog.h"
#include "Foundation/UserDefaults.h"
#include "Kits/MessagingKit.h"

namespace {

ZeDataBaseManager& friendCache() { return ZeDataBaseManager::shareInstance(); }

void inBackground(std::function<void()> work) { Dispatch::globalAsync(std::move(work)); }

// Lets the fills be started with no completion.
void call(const ZelIMDataSource::Done& completion) {
  if (completion) completion();
}

}  // namespace

ZelIMDataSource& ZelIMDataSource::shareInstance() {
  // Allocated and never deleted, so no destructor runs at exit while a background fill may still
  // be using the object.
  static ZelIMDataSource* dataSource = new ZelIMDataSource;
  return *dataSource;
}

// Starts two independent requests, and neither waits for the other. The first hands the user's own
// groups to the kit, cut down to the kit's record type; the second refreshes the cached group
// table.
void ZelIMDataSource::syncGroups() {
  ZelHttpTool::shareInstance().getMyGroupsWithBlock([](const QList<ZelGroupInfo>& groups) {
    const QList<MessagingGroupInfo> kitGroups(groups.cbegin(), groups.cend());
    MessagingKit::sharedKit().syncGroups(
        kitGroups, [] { NSLog(QStringLiteral("同步群组成功!")); },
        [](int errorCode) { NSLog(QStringLiteral("同步群组失败!  %1").arg(errorCode)); });
  });
  // Wanted for its effect on the cache. The empty lambda is needed because the method calls its
  // completion without a check.
  ZelHttpTool::shareInstance().getAllGroupsWithCompletion([](const QList<ZelGroupInfo>&) {});
}

void ZelIMDataSource::syncFriendList(std::function<void(const QList<ZelUserInfo>& friends)> completion) {
  ZelHttpTool::shareInstance().getFriends(std::move(completion));
}

void ZelIMDataSource::getGroupInfoWithGroupId(const QString& groupId,
                                              std::function<void(const ZelGroupInfo& group)> completion) {
  // An empty id ends here and the completion is never called, unlike the user look-up below, which
  // answers an empty record.
  if (groupId.isEmpty()) return;
  ZelHttpTool::shareInstance().getGroupByID(groupId, std::move(completion));
}

void ZelIMDataSource::getUserInfoWithUserId(const QString& userId, UserAnswer completion) {
  NSLog(QStringLiteral("getUserInfoWithUserId ----- %1").arg(userId));
  if (userId.isEmpty()) return completion({userId, QStringLiteral(""), QStringLiteral("")});
  // This fixed id gets a built-in name and must be tested before the look-up, or the server would
  // be asked for it.
  if (userId == u"kefu114") return completion({userId, QStringLiteral("客服"), QStringLiteral("")});
  ZelHttpTool::shareInstance().getUserInfoByUserID(userId, std::move(completion));
}

void ZelIMDataSource::getUserInfoWithUserId(
    const QString& userId, const QString& groupId,
    std::function<void(const std::optional<MessagingUserInfo>& user)> completion) {
  // One fixed pair of group and user has a name card of its own; any other pair is answered with
  // none, at once.
  if (groupId == u"22" && userId == u"30806") return completion(MessagingUserInfo{userId, QStringLiteral("我在22群中的名片"), {}});
  completion(std::nullopt);
}

void ZelIMDataSource::cacheAllUserInfo(Done completion) {
  DmHttpTool::getFriendsSuccess(
      [completion](const QJsonValue& reply) {
        // Without a successful reply the completion is not called, so a chain started by
        // cacheAllData stops here with its flag unset.
        if (!ZelReplyReader::isSuccess(reply)) return;
        const QList<ZelUserInfo> users = ZelReplyReader::userCards(ZelReplyReader::result(reply));
        inBackground([completion, users] {
          friendCache().replaceAllUsers({users.cbegin(), users.cend()});
          call(completion);
        });
      },
      [](const NSError&) { NSLog(QStringLiteral("getUserInfoByUserID error")); });
}

void ZelIMDataSource::cacheAllGroup(Done completion) {
  // When the server cannot be reached this receives the cached groups, so the fill still completes
  // and the chain goes on.
  ZelHttpTool::shareInstance().getAllGroupsWithCompletion([completion](const QList<ZelGroupInfo>& groups) {
    inBackground([completion, groups] {
      friendCache().replaceAllGroups(groups);
      call(completion);
    });
  });
}

void ZelIMDataSource::cacheAllFriends(Done completion) {
  ZelHttpTool::shareInstance().getFriends([completion](const QList<ZelUserInfo>& friends) {
    inBackground([completion, friends] {
      friendCache().replaceAllFriends({friends.cbegin(), friends.cend()}, false);
      call(completion);
    });
  });
}

// Each fill starts from the completion of the one before, so the order is users, groups, friends
// and the flag comes last.
void ZelIMDataSource::cacheAllData(Done completion) {
  cacheAllUserInfo([this, completion] {
    cacheAllGroup([this, completion] {
      cacheAllFriends([completion] {
        // The background thread waits here until the flag is stored, so the completion can rely on
        // it being set.
        Dispatch::syncMain([] {
          auto& defaults = UserDefaults::standardUserDefaults();
          defaults.setBool(true, kFirstLoginDoneKey);
          defaults.synchronize();
        });
        call(completion);
      });
    });
  });
}

// Returns what the cache holds now. The completion runs only if that was empty and the fill
// succeeded; the caller then reads again, since the list already returned stays empty.
QList<MessagingUserInfo> ZelIMDataSource::getAllUserInfo(Done completion) {
  const auto users = friendCache().getAllUserInfo();
  if (users.isEmpty()) cacheAllUserInfo(std::move(completion));
  return users;
}

// As for users: with groups in the cache, the completion is dropped without being called.
QList<ZelGroupInfo> ZelIMDataSource::getAllGroupInfo(Done completion) {
  const auto groups = friendCache().getAllGroup();
  if (groups.isEmpty()) cacheAllGroup(std::move(completion));
  return groups;
}

QList<MessagingUserInfo> ZelIMDataSource::getAllFriends(Done completion) {
  const auto friends = friendCache().getAllFriends();
  if (friends.isEmpty()) cacheAllFriends(std::move(completion));
  return friends;
}
