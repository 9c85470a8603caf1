#include "MessagingDirectory.h"

#include "UserStoreBudget.h"

#include <QJsonArray>
#include <algorithm>

namespace {

QString statusKey(const QString& userId, int type, const QString& targetId) {
  return userId + u'|' + QString::number(type) + u'|' + targetId;
}

}  // namespace

QJsonObject MessagingDirectory::Discussion::toJson() const {
  return {{QStringLiteral("id"), id},
          {QStringLiteral("name"), name},
          {QStringLiteral("creatorId"), creatorId},
          {QStringLiteral("memberIds"), QJsonArray::fromStringList(memberIds)},
          {QStringLiteral("inviteStatus"), inviteStatus}};
}

MessagingDirectory::MessagingDirectory(std::shared_ptr<UserStoreBudget> budget) : budget_(std::move(budget)) {}

bool MessagingDirectory::charge(const QString& userId, qint64 bytes) {
  if (!budget_->charge(userId, bytes)) return false;
  charged_[userId] += bytes;
  return true;
}

void MessagingDirectory::credit(const QString& userId, qint64 bytes) {
  const auto found = charged_.find(userId);
  if (found == charged_.end()) return;
  const qint64 given = std::min(bytes, *found);
  budget_->credit(userId, given);
  *found -= given;
  if (*found == 0) charged_.erase(found);
}

void MessagingDirectory::releaseAll() {
  for (auto held = charged_.cbegin(); held != charged_.cend(); ++held) budget_->credit(held.key(), *held);
  charged_.clear();
}

void MessagingDirectory::chargeTo(std::shared_ptr<UserStoreBudget> budget) {
  budget_ = std::move(budget);
  charged_.clear();
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::createDiscussion(const QString& creatorId,
                                                                                   const QString& name,
                                                                                   const QStringList& memberIds) {
  if (discussionsCreated_.value(creatorId) >= kDiscussionsPerCreator) return std::nullopt;
  if (!charge(creatorId, UserStoreBudget::recordCost({name}))) return std::nullopt;
  Discussion created{QStringLiteral("d%1").arg(nextDiscussion_), name, creatorId, {}, 0, {}};
  if (!join(created, QStringList{creatorId} + memberIds, creatorId)) {
    credit(creatorId, UserStoreBudget::recordCost({name}));
    return std::nullopt;
  }
  ++nextDiscussion_;
  ++discussionsCreated_[creatorId];
  discussions_.insert(created.id, created);
  return created;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::discussion(const QString& id) const {
  const auto found = discussions_.constFind(id);
  return found == discussions_.cend() ? std::nullopt : std::optional(*found);
}

MessagingDirectory::Discussion* MessagingDirectory::writable(const QString& id) {
  const auto found = discussions_.find(id);
  return found == discussions_.end() ? nullptr : &*found;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::addMembers(const QString& actorId, const QString& id,
                                                                             const QStringList& memberIds) {
  Discussion* found = writable(id);
  if (!found || !found->hasMember(actorId)) return std::nullopt;
  if (found->inviteStatus == 1 && found->creatorId != actorId) return std::nullopt;
  if (!join(*found, memberIds, actorId)) return std::nullopt;
  return *found;
}

bool MessagingDirectory::join(Discussion& discussion, const QStringList& memberIds, const QString& payer) {
  QStringList joining;
  QSet<QString> seen;
  for (const QString& member : memberIds) {
    if (member.isEmpty() || discussion.hasMember(member) || seen.contains(member)) continue;
    seen.insert(member);
    joining.append(member);
  }
  if (discussion.memberIds.size() + joining.size() > kMaxDiscussionMembers) return false;
  if (!charge(payer, joining.size() * UserStoreBudget::kRelationBytes)) return false;
  discussion.memberIds += joining;
  discussion.members.unite(seen);
  for (const QString& member : joining) discussionsOf_[member].insert(discussion.id);
  return true;
}

void MessagingDirectory::leaveDiscussion(Discussion& discussion, const QString& memberId) {
  discussion.memberIds.removeAll(memberId);
  discussion.members.remove(memberId);
  const auto joined = discussionsOf_.find(memberId);
  if (joined == discussionsOf_.end()) return;
  joined->remove(discussion.id);
  if (joined->isEmpty()) discussionsOf_.erase(joined);
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::removeMember(const QString& actorId,
                                                                               const QString& id,
                                                                               const QString& memberId) {
  Discussion* found = writable(id);
  if (!found || found->creatorId != actorId || memberId == actorId || !found->hasMember(memberId))
    return std::nullopt;
  leaveDiscussion(*found, memberId);
  return *found;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::quit(const QString& actorId, const QString& id) {
  Discussion* found = writable(id);
  if (!found || !found->hasMember(actorId)) return std::nullopt;
  leaveDiscussion(*found, actorId);
  return *found;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::rename(const QString& actorId, const QString& id,
                                                                         const QString& name) {
  Discussion* found = writable(id);
  if (!found || !found->hasMember(actorId)) return std::nullopt;
  found->name = name;
  return *found;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::setInviteStatus(const QString& actorId,
                                                                                  const QString& id, int status) {
  Discussion* found = writable(id);
  if (!found || found->creatorId != actorId || (status != 0 && status != 1)) return std::nullopt;
  found->inviteStatus = status;
  return *found;
}

void MessagingDirectory::addGroup(const QString& id, const QString& name, const QStringList& memberIds) {
  groups_.insert(id, Group{id, name, QSet<QString>(memberIds.cbegin(), memberIds.cend())});
}

std::optional<MessagingDirectory::Group> MessagingDirectory::group(const QString& id) const {
  const auto found = groups_.constFind(id);
  return found == groups_.cend() ? std::nullopt : std::optional(*found);
}

bool MessagingDirectory::isGroupMember(const QString& groupId, const QString& userId) const {
  const auto found = groups_.constFind(groupId);
  return found != groups_.cend() && found->memberIds.contains(userId);
}


bool MessagingDirectory::leave(const QString& groupId, const QString& userId) {
  const auto found = groups_.find(groupId);
  if (found == groups_.end() || !found->memberIds.contains(userId)) return false;
  found->memberIds.remove(userId);
  return true;
}

bool MessagingDirectory::backsGroups(const QString& userId, const QStringList& groupIds) const {
  for (const QString& id : groupIds) {
    if (!isGroupMember(id, userId)) return false;
  }
  return true;
}

bool MessagingDirectory::setListed(const QString& owner, const QString& listed, bool isListed) {
  if (isListed == this->isListed(owner, listed)) return true;
  if (isListed && !charge(owner, UserStoreBudget::kRelationBytes)) return false;
  if (isListed) {
    blacklists_[owner].insert(listed);
    return true;
  }
  credit(owner, UserStoreBudget::kRelationBytes);
  QSet<QString>& list = blacklists_[owner];
  list.remove(listed);
  if (list.isEmpty()) blacklists_.remove(owner);
  return true;
}

bool MessagingDirectory::isListed(const QString& owner, const QString& listed) const {
  return blacklists_.value(owner).contains(listed);
}

bool MessagingDirectory::setNotificationStatus(const QString& userId, int type, const QString& targetId, int status) {
  if (targetId.isEmpty() || targetId.size() > 64) return false;
  const QString key = statusKey(userId, type, targetId);
  const qint64 cost = UserStoreBudget::recordCost({key});
  if (status != 0) {
    if (notificationStatuses_.remove(key) > 0) credit(userId, cost);
    return true;
  }
  if (notificationStatuses_.contains(key)) return true;
  if (!charge(userId, cost)) return false;
  notificationStatuses_.insert(key, 0);
  return true;
}

int MessagingDirectory::notificationStatus(const QString& userId, int type, const QString& targetId) const {
  return notificationStatuses_.value(statusKey(userId, type, targetId), 1);
}

void MessagingDirectory::recordConversation(const QString& senderId, const QString& receiverId) {
  if (senderId == receiverId || conversations_.value(senderId).contains(receiverId)) return;
  if (!charge(senderId, 2 * UserStoreBudget::kRelationBytes)) return;
  conversations_[senderId].insert(receiverId);
  conversations_[receiverId].insert(senderId);
}

QSet<QString> MessagingDirectory::peersOf(const QString& userId) const {
  QSet<QString> peers = conversations_.value(userId);
  for (const QString& id : discussionsOf_.value(userId)) peers.unite(discussions_.value(id).members);
  for (const Group& group : groups_) {
    if (group.memberIds.contains(userId)) peers.unite(group.memberIds);
  }
  peers.remove(userId);
  return peers;
}
