#include "MessagingDirectory.h"

#include <QJsonArray>
#include <algorithm>
#include <iterator>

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

std::optional<MessagingDirectory::Discussion> MessagingDirectory::createDiscussion(const QString& creatorId,
                                                                                   const QString& name,
                                                                                   const QStringList& memberIds) {
  int& createdBy = discussionsCreated_[creatorId];
  if (createdBy >= kDiscussionsPerCreator || discussions_.size() >= kDiscussionLimit) return std::nullopt;
  Discussion created{QStringLiteral("d%1").arg(nextDiscussion_), name, creatorId, {}, 0, {}};
  if (!join(created, QStringList{creatorId} + memberIds)) return std::nullopt;
  ++nextDiscussion_;
  ++createdBy;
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
  if (!join(*found, memberIds)) return std::nullopt;
  return *found;
}

bool MessagingDirectory::join(Discussion& discussion, const QStringList& memberIds) {
  QStringList joining;
  QSet<QString> seen;
  for (const QString& member : memberIds) {
    if (member.isEmpty() || discussion.hasMember(member) || seen.contains(member)) continue;
    seen.insert(member);
    joining.append(member);
  }
  if (discussion.memberIds.size() + joining.size() > kMaxDiscussionMembers) return false;
  discussion.memberIds += joining;
  discussion.members.unite(seen);
  return true;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::removeMember(const QString& actorId,
                                                                               const QString& id,
                                                                               const QString& memberId) {
  Discussion* found = writable(id);
  if (!found || found->creatorId != actorId || memberId == actorId || !found->hasMember(memberId))
    return std::nullopt;
  found->memberIds.removeAll(memberId);
  found->members.remove(memberId);
  return *found;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::quit(const QString& actorId, const QString& id) {
  Discussion* found = writable(id);
  if (!found || !found->hasMember(actorId)) return std::nullopt;
  found->memberIds.removeAll(actorId);
  found->members.remove(actorId);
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

void MessagingDirectory::setListed(const QString& owner, const QString& listed, bool isListed) {
  if (isListed) blacklists_[owner].insert(listed);
  else blacklists_[owner].remove(listed);
}

bool MessagingDirectory::isListed(const QString& owner, const QString& listed) const {
  return blacklists_.value(owner).contains(listed);
}

bool MessagingDirectory::setNotificationStatus(const QString& userId, int type, const QString& targetId, int status) {
  if (targetId.isEmpty() || targetId.size() > 64) return false;
  const QString key = statusKey(userId, type, targetId);
  if (status != 0) {
    notificationStatuses_.remove(key);
    return true;
  }
  if (!notificationStatuses_.contains(key) && notificationStatuses_.size() >= kBlockedLimit) return false;
  notificationStatuses_.insert(key, 0);
  return true;
}

int MessagingDirectory::notificationStatus(const QString& userId, int type, const QString& targetId) const {
  return notificationStatuses_.value(statusKey(userId, type, targetId), 1);
}

bool MessagingDirectory::hold(const QString& userId, const QString& senderId, const QByteArray& message,
                              double now) {
  const qint64 size = message.size();
  if (size > kHeldBytesPerUser || size > kHeldBytesPerSender) return false;
  if (!fits(senderId, size)) dropExpired(now);
  makeRoomFor(senderId, size);
  if (!fits(senderId, size)) return false;
  Held& held = held_[userId];
  while (!held.messages.isEmpty() && (held.messages.size() >= kHeldLimit || held.bytes + size > kHeldBytesPerUser))
    dropOldestHeld(held);
  const qint64 order = nextHeldOrder_++;
  held.messages.append({message, senderId, now, order});
  held.bytes += size;
  heldBytes_ += size;
  HeldFrom& from = heldFrom_[senderId];
  sendersByBytes_.erase({from.bytes, senderId});
  from.bytes += size;
  from.recipients.emplace(order, userId);
  sendersByBytes_.insert({from.bytes, senderId});
  return true;
}

bool MessagingDirectory::fits(const QString& senderId, qint64 size) const {
  return heldBytes_ + size <= kHeldBytesTotal && heldBytesFrom(senderId) + size <= kHeldBytesPerSender;
}

void MessagingDirectory::makeRoomFor(const QString& senderId, qint64 size) {
  const qint64 after = heldBytesFrom(senderId) + size;
  while (heldBytes_ + size > kHeldBytesTotal && !sendersByBytes_.empty()) {
    const auto& [most, largest] = *sendersByBytes_.rbegin();
    if (most <= after || !dropOldestFrom(QString(largest))) return;
  }
}

bool MessagingDirectory::dropOldestFrom(const QString& senderId) {
  const auto from = heldFrom_.constFind(senderId);
  if (from == heldFrom_.cend() || from->recipients.empty()) return false;
  const qint64 order = from->recipients.begin()->first;
  const auto held = held_.find(from->recipients.begin()->second);
  if (held == held_.end()) return false;
  const auto found = std::find_if(held->messages.cbegin(), held->messages.cend(),
                                  [order](const HeldMessage& message) { return message.order == order; });
  if (found == held->messages.cend()) return false;
  dropHeld(*held, found - held->messages.cbegin());
  if (held->messages.isEmpty()) held_.erase(held);
  return true;
}

void MessagingDirectory::dropOldestHeld(Held& held) { dropHeld(held, 0); }

void MessagingDirectory::dropHeld(Held& held, qsizetype index) {
  const HeldMessage dropped = held.messages.takeAt(index);
  const qint64 size = dropped.message.size();
  held.bytes -= size;
  heldBytes_ -= size;
  const auto sender = heldFrom_.find(dropped.senderId);
  if (sender == heldFrom_.end()) return;
  sendersByBytes_.erase({sender->bytes, dropped.senderId});
  sender->bytes -= size;
  sender->recipients.erase(dropped.order);
  if (sender->recipients.empty()) heldFrom_.erase(sender);
  else sendersByBytes_.insert({sender->bytes, dropped.senderId});
}

void MessagingDirectory::dropExpired(double now) {
  for (auto held = held_.begin(); held != held_.end();) {
    while (!held->messages.isEmpty() && held->messages.first().heldAt < now - kHeldSeconds) dropOldestHeld(*held);
    held = held->messages.isEmpty() ? held_.erase(held) : std::next(held);
  }
}

QList<QByteArray> MessagingDirectory::takeHeld(const QString& userId) {
  Held held = held_.take(userId);
  QList<QByteArray> messages;
  messages.reserve(held.messages.size());
  while (!held.messages.isEmpty()) {
    messages.append(held.messages.first().message);
    dropOldestHeld(held);
  }
  return messages;
}
