/*
 * Answers questions about people and groups by combining the chat cache, the contacts server, the
 * content server and the messaging kit. A single profile or group is looked for in the cache
 * first, and a record fetched from the contacts server is written there before the caller hears of
 * it. Profile look-ups refused for want of a session wait in awaitingSignIn_, which is touched on
 * the main thread together with the queues. The all-groups sync fills allGroups_, and joining,
 * quitting or editing a group then changes that list in place, so those edits only reach groups a
 * sync has already brought in.
 */
#include "ZelHttpTool.h"

#include "DmHttpTool.h"
#include "ZeDataBaseManager.h"
#include "ZelContactsSession.h"
#include "ZelReplyReader.h"

#include "Foundation/Dispatch.h"
#include "Foundation/OutsideText.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SystemLog.h"
#include "Kits/MessagingKit.h"
#include "Network/HTTPClient.h"
#include "Other/VLHTTPTool.h"
#include "Other/VLRequestManager.h"
#include "Other/VLServerBase.h"

#include <QJsonDocument>
#include <utility>

namespace {

ZeDataBaseManager& cache() { return ZeDataBaseManager::shareInstance(); }

// Posts rather than calls, so a completion runs after the current call has returned and does not
// re-enter its caller.
void onMain(std::function<void()> task) { RunLoop::main().post(std::move(task)); }

// Building the list from the range copies just the MessagingUserInfo part of each element; what
// ZelUserInfo adds is dropped, as the cache's friend table takes plain records.
QList<MessagingUserInfo> plainUsers(const QList<ZelUserInfo>& users) {
  return {users.cbegin(), users.cend()};
}

// A look-up that has not answered by then leaves the row as it is, and gives its place to the next.
constexpr double kLookupTimeout = 15.0;

// The client of the content server's user look-ups, made once with their settings. It hands the reply over
// unread: a card is parsed on a background thread (cardOf).
const std::shared_ptr<HTTPClient>& userLookupClient() {
  // A function-local static is initialised once even when several threads arrive together, so
  // every look-up shares one client with the same settings.
  static const std::shared_ptr<HTTPClient> client = [] {
    auto made = HTTPClient::manager();
    made->setResponseSerialization(HTTPClient::ResponseSerialization::Raw);
    made->setTimeoutInterval(kLookupTimeout);
    return made;
  }();
  return client;
}

// The card of a look-up's reply with its name bounded, before anyone stores, measures or draws it; none when the
// reply is not the JSON the look-up asks for. A server may answer with megabytes: any thread.
std::optional<QJsonValue> cardOf(const HTTPResponse& response) {
  // Filled in by the validation below, which returns an error when the reply is unacceptable; that
  // becomes nullopt, the same answer as a failed request.
  QJsonValue reply;
  if (HTTPClient::validateResponse(response, HTTPClient::ResponseSerialization::JSON,
                                   VLHTTPTool::acceptableContentTypes(), &reply))
    return std::nullopt;
  QJsonObject record = reply.toObject();
  const QJsonValue name = record.value(u"userName");
  // Valid JSON that is not an object, or has no string "userName", is passed on unchanged, since
  // there is no name to bound. Its meaning is left to the caller.
  if (!reply.isObject() || !name.isString()) return reply;
  record.insert(QStringLiteral("userName"), OutsideText::name(name.toString()));
  return record;
}

// Sends one content server look-up for the queue. Both the success and the failure path end in
// `answered`; a failed request gives nullopt, while a reply goes through cardOf first.
void sendUserLookup(const QString& userId, const ZelLookupQueue::Answer& answered) {
  VLHTTPTool::sendWithUserToken(userLookupClient(), [userId, answered](HTTPClient& client, const QString&) {
    client.GET(
        VLServerBase::longBase() + QStringLiteral("/thirdPart/user/getUserInfo/") + userId, std::nullopt,
        [answered](const QJsonValue&, const HTTPResponse& response) {
          // The response is captured by value because the parsing outlives this callback. The
          // parsed value in the first parameter is ignored, as this client does not parse.
          Dispatch::globalAsync<std::optional<QJsonValue>>([response] { return cardOf(response); }, answered);
        },
        // A request given up on is aborted, which closes its connection for the next look-ups.
        [answered](const NSError&, const HTTPResponse&) { answered(std::nullopt); });
  });
}

// Sends one contacts server look-up for the queue. Any reply, even a refusal, arrives as a value,
// and nullopt stands for a failed request alone; lookUpProfile needs that difference to recognise
// a missing session.
void sendProfileLookup(const QString& userId, const ZelLookupQueue::Answer& answered) {
  DmHttpTool::getUserById(
      userId, [answered](const QJsonValue& reply) { answered(reply); },
      [answered](const NSError&) { answered(std::nullopt); });
}

}  // namespace

// Each server gets a queue of its own, so look-ups waiting on the content server do not take the
// places of profile look-ups.
ZelHttpTool::ZelHttpTool() : profileLookups_(sendProfileLookup), userLookups_(sendUserLookup) {}

ZelHttpTool& ZelHttpTool::shareInstance() {
  static ZelHttpTool tool;
  return tool;
}

// For the id "42" this gives the name "name42". isFallbackName compares against the result, so the
// pattern is defined in this one place.
MessagingUserInfo ZelHttpTool::fallbackUser(const QString& userId) {
  return {userId, QStringLiteral("name%1").arg(userId), QStringLiteral("")};
}

// A pure text comparison: "name42" counts as the fallback for user "42" but not for user "43".
bool ZelHttpTool::isFallbackName(const QString& userId, const QString& name) {
  return name == fallbackUser(userId).name;
}

void ZelHttpTool::getUserInfoByUserID(const QString& userId, UserAnswer completion) {
  if (auto cached = cache().getUserByUserId(userId)) {
    // The cached record is copied into the task, since the local optional is gone by the time the
    // main loop runs it.
    onMain([completion, user = *cached] { completion(user); });
    return;
  }
  // The queue lives on the main thread, where the answers come as well.
  onMain([this, userId, completion] { lookUpProfile(userId, completion, true); });
}

// Runs on the main thread, where awaitingSignIn_ is read and changed without a lock. When the user
// already has a refused look-up waiting, the completion joins that entry and no request is sent,
// as it would be refused as well.
void ZelHttpTool::lookUpProfile(const QString& userId, UserAnswer completion, bool mayAwaitSignIn) {
  if (const auto awaiting = awaitingSignIn_.find(userId); awaiting != awaitingSignIn_.end()) {
    awaiting->append(std::move(completion));
    return;
  }
  // Taken before the request goes out, so that the answer can be compared with the session it was
  // asked under. Read later, it would always match.
  const quint64 session = ZelContactsSession::shared().serial();
  profileLookups_.lookUp(userId, [this, userId, completion, mayAwaitSignIn, session](const std::optional<QJsonValue>& reply) {
    // A first refusal for want of a session is put aside instead of answered. If the serial has
    // moved on meanwhile, the look-up ends here without an answer, because the account it was
    // meant for is gone.
    if (mayAwaitSignIn && reply && ZelReplyReader::isNotSignedIn(*reply)) {
      // Refused after its session ended: the next one is another user's.
      if (session == ZelContactsSession::shared().serial()) askAfterSignIn(userId, completion);
      return;
    }
    // Reached by ordinary replies, by failed requests and by a second refusal, which is not a
    // success and therefore ends in the fallback record.
    answerProfile(userId, reply, completion);
  });
}

// The refusal may have been answered after the sign-in it predates: then the session asks again at once.
void ZelHttpTool::askAfterSignIn(const QString& userId, UserAnswer completion) {
  // Must be read before the next line, where operator[] creates the entry. Only the first
  // completion for a user registers with the session. With two users waiting there are two
  // registrations: the first to fire takes the whole table and the second finds it empty.
  const bool added = !awaitingSignIn_.contains(userId);
  awaitingSignIn_[userId].append(std::move(completion));
  // A logout or another user's sign-in drops them: asked under the next session, they would fill its cache.
  if (added) ZelContactsSession::shared().whenSignedIn([this] { askAwaitingAgain(); }, [this] { awaitingSignIn_.clear(); });
}

void ZelHttpTool::askAwaitingAgain() {
  // The table is emptied before the loop because lookUpProfile checks it first: a user still
  // listed would just be appended again and never asked. Passing false below stops a second
  // refusal from starting another wait.
  const auto awaiting = std::exchange(awaitingSignIn_, {});
  for (auto user = awaiting.cbegin(); user != awaiting.cend(); ++user)
    for (const UserAnswer& completion : user.value()) lookUpProfile(user.key(), completion, false);
}

// Turns the outcome of a look-up into the caller's answer. A failed request, a reply without
// success or one without a usable card gives the fallback; an undefined or null reply ends the
// look-up without calling the completion.
void ZelHttpTool::answerProfile(const QString& userId, const std::optional<QJsonValue>& reply,
                                const UserAnswer& completion) {
  if (!reply) {
    NSLog(QStringLiteral("getUserInfoByUserID error"));
    return completion(fallbackUser(userId));
  }
  if (reply->isUndefined() || reply->isNull()) return;
  const auto user =
      ZelReplyReader::isSuccess(*reply) ? ZelReplyReader::userCard(ZelReplyReader::result(*reply)) : std::nullopt;
  // Only a real card is stored. Caching the fallback would make "name42" look like a known user
  // and stop later look-ups from asking the server.
  if (user) cache().insertUserToDB(*user);
  completion(user ? MessagingUserInfo(*user) : fallbackUser(userId));
}

// The decimal id is both the queue's key and the last part of the request path.
void ZelHttpTool::lookUpUser(qint64 userId, ZelLookupQueue::Answer answered) {
  userLookups_.lookUp(QString::number(userId), std::move(answered));
}

// Asks the server even when the user is cached, and goes past the look-up queue, so it serves to
// refresh a known record. `success` is called unchecked and must be set. It runs only for a
// successful reply with a readable card, after the cache has been updated; `failure` is for failed
// requests.
void ZelHttpTool::updateUserInfo(const QString& userId, UserAnswer success, Failure failure) {
  DmHttpTool::getUserById(
      userId,
      [success](const QJsonValue& reply) {
        if (!ZelReplyReader::isSuccess(reply)) return;
        const auto user = ZelReplyReader::userCard(ZelReplyReader::result(reply));
        if (!user) return;
        cache().insertUserToDB(*user);
        onMain([success, answer = MessagingUserInfo(*user)] { success(answer); });
      },
      failure);
}

void ZelHttpTool::updateName(const QString& name, std::function<void(const QJsonValue& reply)> success,
                             Failure failure) {
  DmHttpTool::updateName(name, std::move(success), std::move(failure));
}

// Goes to the server each time and uses the cache only when the request fails. A refused reply
// answers an empty list and leaves the cache alone. The refresh of the cache and of the kit's
// names happens even without a completion, so a caller may pass none.
void ZelHttpTool::getFriends(FriendsAnswer completion) {
  DmHttpTool::getFriendListFromServerSuccess(
      [completion](const QJsonValue& reply) {
        if (!ZelReplyReader::isSuccess(reply)) {
          if (completion) completion({});
          return;
        }
        QList<ZelUserInfo> friends;
        for (const QJsonValue& entry : ZelReplyReader::result(reply).toArray()) {
          // The server's list can hold entries that are not confirmed friends; they must be left
          // out here, since everything kept is written to the friend table.
          if (!entry.isObject() || !ZelReplyReader::isConfirmedFriend(entry.toObject())) continue;
          if (auto user = ZelReplyReader::userCard(entry, true)) friends.append(*user);
        }
        // Stored before the answer is posted, so a caller that reads the cache from its completion
        // finds the new friends.
        cache().replaceAllFriends(plainUsers(friends), true);
        // The friends' names of now, for the conversation rows and chat titles as well.
        for (const ZelUserInfo& user : friends) MessagingKit::sharedKit().refreshUserInfoCache(user, user.userId);
        if (completion) onMain([completion, friends] { completion(friends); });
      },
      [completion](const NSError&) {
        QList<ZelUserInfo> cached;
        // The cache holds plain records, so the three values that ZelUserInfo adds are left empty.
        for (const MessagingUserInfo& user : cache().getAllFriends()) cached.append(ZelUserInfo{user, {}, {}, {}});
        if (completion) completion(cached);
      });
}

// Fetches the whole friend list to answer for one user, with getFriends' refresh of the cache as a
// side effect. The id is copied because `user` is a reference that may not live until the answer.
void ZelHttpTool::isMyFriendWithUserInfo(const MessagingUserInfo& user, YesNo completion) {
  getFriends([userId = user.userId, completion](const QList<ZelUserInfo>& friends) {
    const bool found = std::any_of(friends.cbegin(), friends.cend(), [&userId](const ZelUserInfo& friendInfo) {
      return friendInfo.userId == userId && friendInfo.status == u"1";
    });
    if (completion) completion(found);
  });
}

// The two answers differ in timing: YES is posted to the main loop, while NO is called at once
// from inside the reply handler.
void ZelHttpTool::answerYesNo(const QJsonValue& reply, const YesNo& complete) {
  if (!complete) return;
  if (ZelReplyReader::isSuccess(reply)) onMain([complete] { complete(true); });
  else complete(false);
}

void ZelHttpTool::requestFriend(const QString& userId, YesNo complete) {
  DmHttpTool::requestFriend(
      userId, [complete](const QJsonValue& reply) { answerYesNo(reply, complete); },
      [complete](const NSError&) {
        if (complete) complete(false);
      });
}

// The form has a single field whose value is itself JSON text, which is why the request is
// serialised before it is put in.
void ZelHttpTool::addFriends(qint64 fromUserId, qint64 toUserId, YesNo answered) {
  const QJsonObject form{{QStringLiteral("addFriendsStr"), QString::fromUtf8(addFriendsText(
                                                               fromUserId, toUserId, DmHttpTool::requestFriendMessage()))}};
  VLHTTPTool::sendWithUserToken(VLRequestManager::shared(), [form, answered](HTTPClient& manager, const QString&) {
    manager.POST(
        VLServerBase::longBase() + QStringLiteral("/thirdPart/user/addFriends"), form,
        [answered](const QJsonValue&, const HTTPResponse& response) {
          // Reads the body bytes itself. A body that is not a JSON object gives an empty object,
          // whose missing "addFriendsResult" counts as 0 and so as NO; the number 1 gives YES.
          const QJsonObject reply = QJsonDocument::fromJson(response.data()).object();
          if (answered) answered(reply.value(u"addFriendsResult").toDouble() != 0);
        },
        [](const NSError& error, const HTTPResponse&) {
          NSLog(QStringLiteral("errorrrrr:%1").arg(error.localizedDescription()));
        });
  });
}

// Ids 5 and 7 with "hi" give {"content":"hi","fromUserId":"5","toUserId":"7"}, as QJsonObject
// sorts its keys. Ids are written as strings, so a reader that holds numbers as doubles cannot
// round the large ones.
QByteArray ZelHttpTool::addFriendsText(qint64 fromUserId, qint64 toUserId, const QString& content) {
  const QJsonObject request{{QStringLiteral("fromUserId"), QString::number(fromUserId)},
                            {QStringLiteral("toUserId"), QString::number(toUserId)},
                            {QStringLiteral("content"), content}};
  return QJsonDocument(request).toJson(QJsonDocument::Compact);
}

void ZelHttpTool::processRequestFriend(const QString& userId, bool isAccess, YesNo complete) {
  DmHttpTool::processRequestFriend(
      userId, isAccess, [complete](const QJsonValue& reply) { answerYesNo(reply, complete); },
      [complete](const NSError&) {
        if (complete) complete(false);
      });
}

void ZelHttpTool::deleteFriend(const QString& userId, YesNo complete) {
  DmHttpTool::deleteFriend(
      userId,
      [userId, complete](const QJsonValue& reply) {
        // The cached row goes before the answer is given, so a screen that reloads its friends on
        // YES no longer finds this one.
        if (ZelReplyReader::isSuccess(reply)) cache().deleteFriendFromDB(userId);
        answerYesNo(reply, complete);
      },
      [complete](const NSError&) {
        if (complete) complete(false);
      });
}

void ZelHttpTool::searchFriendListByEmail(const QString& email, FriendsAnswer complete) {
  DmHttpTool::searchFriendListByEmail(
      email,
      [complete](const QJsonValue& reply) {
        if (!complete) return;
        if (!ZelReplyReader::isSuccess(reply)) return complete({});
        const QJsonValue result = ZelReplyReader::result(reply);
        // The server may send several users as an array or a single one as an object. Any other
        // kind of result ends the search without an answer.
        if (!result.isArray() && !result.isObject()) return;
        QList<ZelUserInfo> users = result.isArray() ? ZelReplyReader::userCards(result) : QList<ZelUserInfo>();
        // One user becomes a list of one, or an empty list when the object is no usable card, so
        // callers handle a single shape.
        if (result.isObject()) {
          if (auto user = ZelReplyReader::userCard(result)) users.append(*user);
        }
        onMain([complete, users] { complete(users); });
      },
      [complete](const NSError&) {
        if (complete) complete({});
      });
}

void ZelHttpTool::searchFriendListByName(const QString& name, FriendsAnswer complete) {
  DmHttpTool::searchFriendListByName(
      name,
      [complete](const QJsonValue& reply) {
        if (!complete) return;
        if (!ZelReplyReader::isSuccess(reply)) return complete({});
        onMain([complete, users = ZelReplyReader::userCards(ZelReplyReader::result(reply))] { complete(users); });
      },
      [complete](const NSError&) {
        if (complete) complete({});
      });
}

// A cached group is returned without checking with the server, so it is as old as the last write
// to the table.
void ZelHttpTool::getGroupByID(const QString& groupId, GroupAnswer successCompletion) {
  if (auto cached = cache().getGroupByGroupId(groupId)) {
    if (successCompletion) successCompletion(*cached);
    return;
  }
  DmHttpTool::getGroupByID(
      groupId,
      [groupId, successCompletion](const QJsonValue& reply) {
        if (!ZelReplyReader::hasResult(reply) || !ZelReplyReader::isSuccess(reply)) return;
        const auto group = ZelReplyReader::groupCard(ZelReplyReader::result(reply));
        if (!group) return;
        cache().insertGroupToDB(*group);
        // The group is cached under whatever id the server sent, but the caller is answered only
        // if that is the id it asked for.
        if (group->groupId == groupId && successCompletion) successCompletion(*group);
      },
      nullptr);
}

// Shared by getMyGroupsWithBlock and the all-groups sync, which alone passes `failed`. Either
// callback may be null.
void ZelHttpTool::requestMyGroups(GroupsAnswer answered, std::function<void()> failed) {
  DmHttpTool::getMyGroupsSuccess(
      [answered](const QJsonValue& reply) {
        if (!ZelReplyReader::hasResult(reply)) return;
        QList<ZelGroupInfo> groups = ZelReplyReader::groupCards(ZelReplyReader::result(reply), true);
        for (ZelGroupInfo& group : groups) {
          // Being in this list is what makes the user a member, so the flag is set here rather
          // than read from the reply.
          group.isJoin = true;
          cache().insertGroupToDB(group);
        }
        if (answered) answered(groups);
      },
      [failed](const NSError&) {
        if (failed) failed();
      });
}

void ZelHttpTool::getMyGroupsWithBlock(GroupsAnswer block) { requestMyGroups(std::move(block), nullptr); }

// Two requests in a row: all groups, then the user's own, because membership is only known from
// the second. `completion` is called unchecked and must be set.
void ZelHttpTool::getAllGroupsWithCompletion(GroupsAnswer completion) {
  auto answerCached = [completion] { completion(cache().getAllGroup()); };
  DmHttpTool::getAllGroupsSuccess(
      [this, completion, answerCached](const QJsonValue& reply) {
        if (!ZelReplyReader::hasResult(reply)) return;
        QList<ZelGroupInfo> collected = ZelReplyReader::groupCards(ZelReplyReader::result(reply));
        requestMyGroups(
            [this, completion, collected](const QList<ZelGroupInfo>& mine) mutable {
              for (ZelGroupInfo& group : collected) {
                // With groups 1, 2 and 3 collected and only 2 among the user's own, 2 is marked
                // joined and the others are not.
                group.isJoin = std::any_of(mine.cbegin(), mine.cend(), [&group](const ZelGroupInfo& own) {
                  return own.groupId == group.groupId;
                });
              }
              // Comes after requestMyGroups has written its own rows, so the merged list has the
              // last word in the table; allGroups_ then takes the same list.
              cache().replaceAllGroups(collected);
              allGroups_ = collected;
              completion(collected);
            },
            answerCached);
      },
      [answerCached](const NSError&) { answerCached(); });
}

// Works on the list from the last all-groups sync. A group that is not in it changes neither the
// list nor the cache.
void ZelHttpTool::markJoined(const QString& groupId, bool joined) {
  for (ZelGroupInfo& group : allGroups_) {
    if (group.groupId != groupId) continue;
    group.isJoin = joined;
    cache().insertGroupToDB(group);
  }
}

// Joins on the contacts server first and in the messaging kit second, and answers YES only after
// both. If the kit fails, the answer is NO although the server has accepted the join. `complete`
// must be set, as it is called unchecked.
void ZelHttpTool::joinGroup(qint64 groupId, YesNo complete) {
  const QString id = QString::number(groupId);
  DmHttpTool::joinGroupByID(
      groupId,
      [this, id, complete](const QJsonValue& reply) {
        if (!ZelReplyReader::isSuccess(reply)) return complete(false);
        MessagingKit::sharedKit().joinGroup(
            id, QString(),
            [this, id, complete] {
              // The flag is updated before the answer, so allGroups() already shows the membership
              // when the caller hears YES.
              markJoined(id, true);
              onMain([complete] { complete(true); });
            },
            [complete](int) { complete(false); });
      },
      [complete](const NSError&) { complete(false); });
}

// Mirrors joinGroup: the server first, then the kit, and the joined flag is cleared only when both
// have agreed.
void ZelHttpTool::quitGroup(qint64 groupId, YesNo complete) {
  const QString id = QString::number(groupId);
  DmHttpTool::quitGroupByID(
      groupId,
      [this, id, complete](const QJsonValue& reply) {
        if (!ZelReplyReader::isSuccess(reply)) return complete(false);
        MessagingKit::sharedKit().quitGroup(
            id,
            [this, id, complete] {
              markJoined(id, false);
              complete(true);
            },
            [complete](int) { complete(false); });
      },
      [complete](const NSError&) { complete(false); });
}

void ZelHttpTool::updateGroupById(qint64 groupId, const QString& name, const QString& introduce, YesNo complete) {
  const QString id = QString::number(groupId);
  DmHttpTool::updateGroupByID(
      groupId, name, introduce,
      [this, id, name, introduce, complete](const QJsonValue& reply) {
        if (!ZelReplyReader::isSuccess(reply)) return complete(false);
        // The accepted values are copied into the list in memory, as no group list is fetched
        // again after an edit.
        for (ZelGroupInfo& group : allGroups_) {
          if (group.groupId != id) continue;
          group.groupName = name;
          group.introduce = introduce;
        }
        onMain([complete] { complete(true); });
      },
      [complete](const NSError&) { complete(false); });
}

// Waiting completions are dropped without being called. A sign-in registration that fires
// afterwards finds the table empty and does nothing.
void ZelHttpTool::reset(TestResetKey key) {
  allGroups_.clear();
  awaitingSignIn_.clear();
  profileLookups_.reset(key);
  userLookups_.reset(key);
}
