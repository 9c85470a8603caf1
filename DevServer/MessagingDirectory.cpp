/*
 * Keeps discussions, groups, blacklists, blocked notifications and who has talked to whom, and
 * answers questions of membership from them. What users add is charged to a payer's budget before
 * it is stored, and the charge is kept beside the entry so that removing the entry can give it
 * back; groups are not charged. A change that its actor may not make, or that the budget refuses,
 * leaves the stored data as it was. Discussions are handed out as copies, and join() and
 * leaveDiscussion() keep a discussion's member list, its charges and the index by user in step.
 * peersOf() draws on conversations, discussions and groups together.
 */
#include "MessagingDirectory.h"

#include "UserStoreBudget.h"

#include <QJsonArray>

namespace {

// User "u1", type 2 and target "d7" give "u1|2|d7". Setting and reading a status must build the
// same key.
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

MessagingDirectory::~MessagingDirectory() { releaseAll(); }

std::optional<UserStoreBudget::Charge> MessagingDirectory::charge(const QString& userId, qint64 bytes) {
  // Without a budget everything is allowed: an empty charge stands for "stored, nothing owed",
  // while nullopt means refused.
  if (!budget_) return UserStoreBudget::Charge();
  return budget_->charge(userId, bytes);
}

bool MessagingDirectory::replace(UserStoreBudget::Charge& charge, const QString& payer, qint64 bytes) {
  return !budget_ || budget_->replace(charge, payer, bytes);
}

void MessagingDirectory::giveBack(UserStoreBudget::Charge& charge) {
  if (budget_) budget_->giveBack(charge);
}

// Callers count on the entry being gone afterwards: setListed() tests the list for emptiness next.
// Without a budget it is erased here.
void MessagingDirectory::giveBack(ChargedUsers& charges, const QString& userId) {
  if (budget_) budget_->giveBack(charges, userId);
  else charges.erase(userId);
}

// Run by the destructor. The budget is shared and may outlive the directory, so whatever is still
// charged has to go back to it.
void MessagingDirectory::releaseAll() {
  if (!budget_) return;
  for (auto& [id, discussion] : discussions_) {
    budget_->giveBack(discussion.recordCharge);
    budget_->giveBack(discussion.nameCharge);
    budget_->giveBackAll(discussion.members);
  }
  for (auto* lists : {&blacklists_, &conversations_})
    for (auto& [user, listed] : *lists) budget_->giveBackAll(listed);
  budget_->giveBackAll(notificationStatuses_);
}

// Changes only where later charges are made and given back; a charge already held is not moved, so
// this belongs before anything is stored.
void MessagingDirectory::chargeTo(std::shared_ptr<UserStoreBudget> budget) { budget_ = std::move(budget); }

std::optional<MessagingDirectory::Discussion> MessagingDirectory::createDiscussion(const QString& creatorId,
                                                                                   const QString& name,
                                                                                   const QStringList& memberIds) {
  // Counts the discussions this user created that still exist; forget() lowers the count.
  if (discussionsCreated_.value(creatorId) >= kDiscussionsPerCreator) return std::nullopt;
  std::optional<UserStoreBudget::Charge> record = charge(creatorId, UserStoreBudget::kRecordBytes);
  if (!record) return std::nullopt;
  KeptDiscussion created{{QStringLiteral("d%1").arg(nextDiscussion_), name, creatorId}, std::move(*record)};
  // join() comes last because it takes all its charges or none: when it fails, only the record's
  // and the name's are left to give back. The creator goes first in the list, and join() skips it
  // if memberIds names it again: creator "a" with "b", "a", "" and "b" gives "a", "b".
  if (!replace(created.nameCharge, creatorId, UserStoreBudget::textCost(name)) ||
      !join(created, QStringList{creatorId} + memberIds, creatorId)) {
    giveBack(created.recordCharge);
    giveBack(created.nameCharge);
    return std::nullopt;
  }
  // The number is used up only on success, so a refused creation leaves no gap in the ids.
  ++nextDiscussion_;
  ++discussionsCreated_[creatorId];
  // The key is copied first, since the move empties `created`.
  const QString id = created.record.id;
  return discussions_.emplace(id, std::move(created)).first->second.record;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::discussion(const QString& id) const {
  const auto found = discussions_.find(id);
  return found == discussions_.end() ? std::nullopt : std::optional(found->second.record);
}

bool MessagingDirectory::isDiscussionMember(const QString& id, const QString& userId) const {
  const auto found = discussions_.find(id);
  return found != discussions_.end() && found->second.members.contains(userId);
}

// The pointer stays good until the discussion itself is erased, so it must not be used after
// forget().
MessagingDirectory::KeptDiscussion* MessagingDirectory::writable(const QString& id) {
  const auto found = discussions_.find(id);
  return found == discussions_.end() ? nullptr : &found->second;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::addMembers(const QString& actorId, const QString& id,
                                                                             const QStringList& memberIds) {
  KeptDiscussion* found = writable(id);
  if (!found || !found->members.contains(actorId)) return std::nullopt;
  // With inviteStatus 1 only the creator may add members; with 0 any member may. Whoever adds them
  // pays for them.
  if (found->record.inviteStatus == 1 && found->record.creatorId != actorId) return std::nullopt;
  if (!join(*found, memberIds, actorId)) return std::nullopt;
  return found->record;
}

// Adds all the new members or none. The checks and the charges come first, and only then do the
// member list, the charges by member and the index by user change, so a refusal needs no undoing.
bool MessagingDirectory::join(KeptDiscussion& discussion, const QStringList& memberIds, const QString& payer) {
  QStringList joining;
  QSet<QString> seen;
  for (const QString& member : memberIds) {
    // Empty names, present members and repeats are passed over, so they neither cost anything nor
    // count towards the limit below.
    if (member.isEmpty() || discussion.members.contains(member) || seen.contains(member)) continue;
    seen.insert(member);
    joining.append(member);
  }
  if (discussion.record.memberIds.size() + joining.size() > kMaxDiscussionMembers) return false;
  std::optional<std::vector<UserStoreBudget::Charge>> charges =
      budget_ ? budget_->chargeEach(payer, joining.size(), UserStoreBudget::kRelationBytes)
              : std::vector<UserStoreBudget::Charge>(joining.size());
  if (!charges) return false;
  discussion.record.memberIds += joining;
  for (qsizetype i = 0; i < joining.size(); ++i) {
    // joining and charges run in parallel, one charge for each new member, so that a single
    // member's can be given back when it leaves.
    discussion.members.emplace(joining.at(i), std::move(charges->at(i)));
    discussionsOf_.insert(joining.at(i), discussion.record.id);
  }
  return true;
}

// Undoes what join() did for one member, in all three places. A discussion left without members is
// the caller's concern.
void MessagingDirectory::leaveDiscussion(KeptDiscussion& discussion, const QString& memberId) {
  discussion.record.memberIds.removeAll(memberId);
  giveBack(discussion.members, memberId);
  discussionsOf_.remove(memberId, discussion.record.id);
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::removeMember(const QString& actorId,
                                                                               const QString& id,
                                                                               const QString& memberId) {
  KeptDiscussion* found = writable(id);
  // The creator cannot remove itself here; leaving goes through quit(), which also deals with the
  // last member.
  if (!found || found->record.creatorId != actorId || memberId == actorId || !found->members.contains(memberId))
    return std::nullopt;
  leaveDiscussion(*found, memberId);
  return found->record;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::quit(const QString& actorId, const QString& id) {
  KeptDiscussion* found = writable(id);
  if (!found || !found->members.contains(actorId)) return std::nullopt;
  leaveDiscussion(*found, actorId);
  if (!found->record.memberIds.isEmpty()) return found->record;
  // The last member has left, so the discussion goes too, and `found` no longer points to
  // anything. The caller gets the final record, with an empty member list.
  return forget(id);
}

// The id must exist, as an empty node has no mapped value. The member charges are already back by
// now: quit() calls this once the last member has left.
MessagingDirectory::Discussion MessagingDirectory::forget(const QString& id) {
  KeptDiscussion gone = std::move(discussions_.extract(id).mapped());
  giveBack(gone.recordCharge);
  giveBack(gone.nameCharge);
  // Counted against the creator, whoever was the last to leave; a count of 0 is erased so that the
  // table holds only users with discussions.
  const auto created = discussionsCreated_.find(gone.record.creatorId);
  if (created != discussionsCreated_.end() && --*created == 0) discussionsCreated_.erase(created);
  return gone.record;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::rename(const QString& actorId, const QString& id,
                                                                         const QString& name) {
  KeptDiscussion* found = writable(id);
  if (!found || !found->members.contains(actorId)) return std::nullopt;
  // The one who renames pays for the new name, whoever paid for the old one. If its budget has no
  // room, the old name stays.
  if (!replace(found->nameCharge, actorId, UserStoreBudget::textCost(name))) return std::nullopt;
  found->record.name = name;
  return found->record;
}

std::optional<MessagingDirectory::Discussion> MessagingDirectory::setInviteStatus(const QString& actorId,
                                                                                  const QString& id, int status) {
  KeptDiscussion* found = writable(id);
  if (!found || found->record.creatorId != actorId || (status != 0 && status != 1)) return std::nullopt;
  found->record.inviteStatus = status;
  return found->record;
}

// An id already known gets the new name and members in place of the old; a member named twice
// counts once.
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

// True for an empty list, as there is then no group that the user is not in.
bool MessagingDirectory::backsGroups(const QString& userId, const QStringList& groupIds) const {
  for (const QString& id : groupIds) {
    if (!isGroupMember(id, userId)) return false;
  }
  return true;
}

bool MessagingDirectory::setListed(const QString& owner, const QString& listed, bool isListed) {
  // Asking for the state that already holds succeeds without a second charge. `this->` is needed
  // because the parameter hides the method.
  if (isListed == this->isListed(owner, listed)) return true;
  if (isListed) {
    // Charged before the owner's list is touched, so a refusal leaves no empty list behind.
    std::optional<UserStoreBudget::Charge> charged = charge(owner, UserStoreBudget::kRelationBytes);
    if (!charged) return false;
    blacklists_[owner].emplace(listed, std::move(*charged));
    return true;
  }
  ChargedUsers& list = blacklists_[owner];
  giveBack(list, listed);
  if (list.empty()) blacklists_.erase(owner);
  return true;
}

bool MessagingDirectory::isListed(const QString& owner, const QString& listed) const {
  const auto list = blacklists_.find(owner);
  return list != blacklists_.end() && list->second.contains(listed);
}

// Only a block (status 0) is stored; any other status removes it, and an absent entry reads as 1.
// Setting 2 therefore reads back as 1. False means an empty target, one longer than 64 characters,
// or no room in the budget.
bool MessagingDirectory::setNotificationStatus(const QString& userId, int type, const QString& targetId, int status) {
  if (targetId.isEmpty() || targetId.size() > 64) return false;
  const QString key = statusKey(userId, type, targetId);
  if (status != 0) {
    const auto blocked = notificationStatuses_.find(key);
    if (blocked == notificationStatuses_.end()) return true;
    giveBack(blocked->second);
    notificationStatuses_.erase(blocked);
    return true;
  }
  // Already blocked: charging again would leave a charge that no entry holds.
  if (notificationStatuses_.count(key)) return true;
  std::optional<UserStoreBudget::Charge> charged = charge(userId, UserStoreBudget::recordCost({key}));
  if (!charged) return false;
  notificationStatuses_.emplace(key, std::move(*charged));
  return true;
}

int MessagingDirectory::notificationStatus(const QString& userId, int type, const QString& targetId) const {
  return notificationStatuses_.count(statusKey(userId, type, targetId)) ? 0 : 1;
}

// Recorded for both sides at once, so looking on the sender's side is enough to know the pair.
// After "a" writes to "b", an answer from "b" finds "a" in its list and costs nothing.
void MessagingDirectory::recordConversation(const QString& senderId, const QString& receiverId) {
  const auto talkedTo = conversations_.find(senderId);
  if (senderId == receiverId || (talkedTo != conversations_.end() && talkedTo->second.contains(receiverId))) return;
  // The sender pays for both entries and the receiver's carries an empty charge, so being written
  // to uses none of the receiver's budget. When the sender has no room, the pair is not recorded
  // and peersOf() does not show it.
  std::optional<UserStoreBudget::Charge> charged = charge(senderId, 2 * UserStoreBudget::kRelationBytes);
  if (!charged) return;
  conversations_[senderId].emplace(receiverId, std::move(*charged));
  conversations_[receiverId].emplace(senderId, UserStoreBudget::Charge());
}

// Each peer comes once, however many conversations, discussions and groups are shared with it.
// Discussions are found through the index by user, while groups have none and are all looked
// through.
QSet<QString> MessagingDirectory::peersOf(const QString& userId) const {
  QSet<QString> peers;
  const auto talkedTo = conversations_.find(userId);
  if (talkedTo != conversations_.end())
    for (const auto& [peer, charge] : talkedTo->second) peers.insert(peer);
  for (const QString& id : discussionsOf_.values(userId)) {
    const auto discussion = discussions_.find(id);
    if (discussion == discussions_.end()) continue;
    for (const auto& [member, charge] : discussion->second.members) peers.insert(member);
  }
  for (const Group& group : groups_) {
    if (group.memberIds.contains(userId)) peers.unite(group.memberIds);
  }
  // The member sets include the user itself, so it is taken out at the end.
  peers.remove(userId);
  return peers;
}
