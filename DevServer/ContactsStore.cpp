/*
 * Keeps the contacts server's state in memory: sessions, who lists whom, waiting friend requests,
 * changed names and groups, all behind one mutex. What users add is paid for from the budget held
 * by the account store, and each charge is kept under the same key as its record so that it can be
 * given back when the record goes. Methods charge first and change state after, so a refusal
 * leaves things as they were. After a change to entries or requests, relink brings the contact
 * index up to date. The private helpers take no lock and count on their caller to hold it.
 */
#include "ContactsStore.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "ReservedNames.h"
#include "UserStoreBudget.h"

#include <QRandomGenerator>
#include <algorithm>

namespace {

QString id(qint64 userId) { return QString::number(userId); }

// Also the template for groups that users create; createGroup then overwrites the creator. Ids and
// counts are strings in this JSON, whereas userCard writes a user's id as a number.
QJsonObject sampleGroup(const QString& groupId, const QString& name, const QString& introduce, int number) {
  return {{QStringLiteral("id"), groupId},
          {QStringLiteral("name"), name},
          {QStringLiteral("introduce"), introduce},
          {QStringLiteral("number"), QString::number(number)},
          {QStringLiteral("max_number"), QStringLiteral("500")},
          {QStringLiteral("create_user_id"), id(AccountRoutes::kSecondUserId)},
          {QStringLiteral("creat_datetime"), QStringLiteral("2026-02-20 09:30:00")}};
}

}  // namespace

ContactsStore::ContactsStore(std::shared_ptr<AccountStore> accounts, Membership isMember)
    : accounts_(std::move(accounts)), isMember_(std::move(isMember)) {
  seed();
}

// The budget belongs to the account store, which can outlive this object, so the charges must be
// returned here or they would go on counting against their users.
ContactsStore::~ContactsStore() { giveBackAll(); }

void ContactsStore::seed() {
  const QString me = id(AccountRoutes::kSampleUserId);
  int index = 0;
  for (const auto& member : AccountStore::sampleMembers()) {
    // Every third member, starting from the second, gets its status as a string: positions 1 and 4
    // hold "1", while 0, 2, 3 and 5 hold the number 1. Readers of status must cope with both.
    const QJsonValue status = index++ % 3 == 1 ? QJsonValue(QStringLiteral("1")) : QJsonValue(1);
    entries_[me].append({id(member.userId), status});
    entries_[id(member.userId)].append({me, 1});
    relink(me, id(member.userId));
  }
  // Status 0 marks an entry still waiting, and it stands on one side only: the platform user has
  // no entry in return. Seeded entries carry no charge.
  entries_[me].append({id(AccountRoutes::kPlatformUserId), 0});
  relink(me, id(AccountRoutes::kPlatformUserId));
  // Assigning the whole list also discards groups that users created, which is why reset() has no
  // separate clear for it.
  groups_ = {{sampleGroup(QStringLiteral("1"), QStringLiteral("晨跑小分队"), QStringLiteral("每天六点半操场见"), 4)},
             {sampleGroup(QStringLiteral("2"), QStringLiteral("考研互助群"), QStringLiteral("资料共享，互相督促"), 3)},
             {sampleGroup(QStringLiteral("3"), QStringLiteral("吉他社"), QString(), 3)}};
  // Index 2 is the group with id "3", which ends up without an introduction key at all, unlike one
  // whose text is empty. Index 1, id "2", is the one seeded group with a portrait.
  groups_[2].card.remove(QStringLiteral("introduce"));
  groups_[1].card.insert(QStringLiteral("portrait"), QStringLiteral("/messaging/portrait/1104.png"));
}

void ContactsStore::reset() {
  std::lock_guard lock(mutex_);
  // Comes with the clearing of the records below, so that users are not left paying for what is
  // gone. The lists must be empty before seed() runs, because it appends to them.
  giveBackAll();
  sessions_.clear();
  entries_.clear();
  contacts_.clear();
  names_.clear();
  requests_.clear();
  nextGroup_ = kFirstCreatedGroup;
  seed();
}

void ContactsStore::giveBackAll() {
  UserStoreBudget& budget = *accounts_->budget();
  for (auto* charges : {&requestCharges_, &entryCharges_, &groupCharges_}) budget.giveBackAll(*charges);
}

// The key has a direction: "5\n9" is a request from 5 to 9, and "9\n5" the opposite one. The
// separator keeps pairs such as 1 with 23 and 12 with 3 from running together into one key.
QString ContactsStore::pairKey(const QString& fromUserId, const QString& toUserId) {
  return fromUserId + u'\n' + toUserId;
}

qint64 ContactsStore::requestCost(const QString& message) { return kRequestBytes + UserStoreBudget::textCost(message); }

qint64 ContactsStore::groupCost(const QJsonObject& group) {
  return UserStoreBudget::recordCost({group.value(u"name").toString(), group.value(u"introduce").toString()});
}

bool ContactsStore::lists(const QString& userId, const QString& friendId) const {
  const QList<Entry> none;
  const auto found = entries_.constFind(userId);
  const QList<Entry>& entries = found == entries_.cend() ? none : *found;
  return std::any_of(entries.cbegin(), entries.cend(), [&](const Entry& entry) { return entry.friendId == friendId; });
}

// Two users are contacts while either lists the other or a request waits in either direction, and
// the index always holds both directions or neither. Call it after the change, as it reads the
// current state: when 9 declines the only request from 5 and neither lists the other, both
// directions go.
void ContactsStore::relink(const QString& one, const QString& other) {
  const bool linked = lists(one, other) || lists(other, one) || requests_.contains(pairKey(one, other)) ||
                      requests_.contains(pairKey(other, one));
  for (const auto& [from, to] : {std::pair(one, other), std::pair(other, one)}) {
    if (!linked) contacts_.remove(from, to);
    else if (!contacts_.contains(from, to)) contacts_.insert(from, to);
  }
}

QSet<QString> ContactsStore::contactsOf(const QString& userId) const {
  std::lock_guard lock(mutex_);
  const QList<QString> contacts = contacts_.values(userId);
  return QSet<QString>(contacts.cbegin(), contacts.cend());
}

QString ContactsStore::openSession(const QString& userId) {
  // Sixteen random bytes are filled as four 32-bit words and written as 32 hex digits, which can
  // stand in a cookie header without escaping.
  QByteArray random(16, Qt::Uninitialized);
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
  const QString value = QString::fromLatin1(random.toHex());
  std::lock_guard lock(mutex_);
  sessions_.open(value, userId);
  return value;
}

std::optional<QString> ContactsStore::userOfSession(const QString& cookieValue) const {
  std::lock_guard lock(mutex_);
  return sessions_.userOf(cookieValue);
}

void ContactsStore::closeSession(const QString& cookieValue) {
  std::lock_guard lock(mutex_);
  sessions_.close(cookieValue);
}

// A changed name comes first, then the fixed name of the platform user, then the account's. An
// empty result means the user is unknown, which is how requestFriend tests its two ids. The caller
// must hold the lock.
std::optional<QString> ContactsStore::nameOf(const QString& userId) const {
  if (const auto renamed = names_.constFind(userId); renamed != names_.cend()) return *renamed;
  bool numeric = false;
  const qint64 number = userId.toLongLong(&numeric);
  if (!numeric) return std::nullopt;
  if (number == AccountRoutes::kPlatformUserId) return QStringLiteral("Vorla小助手");
  return accounts_->nameOfUser(number);
}

std::optional<QJsonObject> ContactsStore::userCard(const QString& userId, const QString& portraitBase) const {
  std::lock_guard lock(mutex_);
  const auto name = nameOf(userId);
  if (!name) return std::nullopt;
  return QJsonObject{{QStringLiteral("id"), userId.toLongLong()},
                     {QStringLiteral("username"), *name},
                     {QStringLiteral("portrait"), AccountRoutes::photoUrl(*accounts_, userId.toLongLong(), portraitBase)}};
}

QList<QString> ContactsStore::knownUserIds() const {
  QList<QString> ids = {id(AccountRoutes::kSampleUserId), id(AccountRoutes::kPlatformUserId)};
  for (const auto& member : AccountStore::sampleMembers()) ids.append(id(member.userId));
  return ids;
}

QJsonArray ContactsStore::friendEntries(const QString& userId, const QString& portraitBase) const {
  QList<Entry> entries;
  {
    // The entries are copied and the lock released at the end of this block, because userCard
    // below takes the same lock for each friend.
    std::lock_guard lock(mutex_);
    entries = entries_.value(userId);
  }
  QJsonArray list;
  for (const Entry& entry : entries) {
    auto card = userCard(entry.friendId, portraitBase);
    // A friend who no longer has a name is left out of the reply, though the entry itself stays
    // stored.
    if (!card) continue;
    card->insert(QStringLiteral("email"), QString(entry.friendId + QStringLiteral("@vorla.example")));
    card->insert(QStringLiteral("status"), entry.status);
    list.append(*card);
  }
  return list;
}

ContactsStore::Requested ContactsStore::requestFriend(const QString& fromUserId, const QString& toUserId,
                                                     const QString& message) {
  using Outcome = Requested::Outcome;
  std::lock_guard lock(mutex_);
  if (fromUserId == toUserId || !nameOf(fromUserId) || !nameOf(toUserId)) return {};
  // A long message is cut and not refused; the cut text is what gets charged, stored and passed on
  // to the receiver.
  const QString kept = message.left(kMaxRequestMessage);
  UserStoreBudget& budget = *accounts_->budget();
  const QString key = pairKey(fromUserId, toUserId);
  const auto waiting = requests_.find(key);
  if (waiting != requests_.end()) {
    // The existing charge is repriced to the new message before the text is replaced, so a refusal
    // leaves the earlier request waiting unchanged.
    if (!budget.replace(requestCharges_[key], fromUserId, requestCost(kept))) return {Outcome::OverBudget, {}};
    waiting->message = kept;
    return {Outcome::Repeated, kept};
  }
  // Nothing is recorded until the charge succeeds. The request and its charge then go in under one
  // key, which the branch for repeats relies on.
  std::optional<UserStoreBudget::Charge> charged = budget.charge(fromUserId, requestCost(kept));
  if (!charged) return {Outcome::OverBudget, {}};
  requests_.insert(key, {fromUserId, toUserId, kept});
  requestCharges_.emplace(key, std::move(*charged));
  relink(fromUserId, toUserId);
  return {Outcome::New, kept};
}

ContactsStore::Answered ContactsStore::processRequest(const QString& userId, const QString& requesterId, bool accept) {
  std::lock_guard lock(mutex_);
  // The requester comes first in the key, as in requestFriend, since the user answering is the
  // receiver.
  const QString key = pairKey(requesterId, userId);
  const auto pending = requests_.find(key);
  if (pending == requests_.end()) return Answered::NoRequest;
  // Befriending comes before the request is removed, so a user over budget keeps the request and
  // can answer it again later. The user who accepts pays for the new entries on both sides.
  if (accept && !befriend(userId, userId, requesterId)) return Answered::OverBudget;
  accounts_->budget()->giveBack(requestCharges_, key);
  requests_.erase(pending);
  // Has to follow the erase, or the answered request would itself keep a declined pair linked. An
  // accepted pair stays linked through its entries.
  relink(userId, requesterId);
  return Answered::Done;
}

bool ContactsStore::befriend(const QString& payer, const QString& one, const QString& other) {
  UserStoreBudget& budget = *accounts_->budget();
  const std::pair<QString, QString> sides[] = {{one, other}, {other, one}};
  // Each side lists the other once, charged before anything is listed; an entry already there (a waiting one)
  // becomes a friend's.
  std::optional<UserStoreBudget::Charge> charges[2];
  for (int side = 0; side < 2; ++side) {
    // A side that already lists the other is not charged again and keeps an empty charge, by which
    // the second loop knows not to append.
    if (lists(sides[side].first, sides[side].second)) continue;
    charges[side] = budget.charge(payer, UserStoreBudget::kRelationBytes);
    if (charges[side]) continue;
    // When the second side cannot be paid for, the first side's charge is returned, so the pair is
    // charged in full or not at all.
    if (charges[0]) budget.giveBack(*charges[0]);
    return false;
  }
  for (int side = 0; side < 2; ++side) {
    const auto& [lister, listed] = sides[side];
    QList<Entry>& entries = entries_[lister];
    if (charges[side]) {
      entries.append({listed, 1});
      entryCharges_.emplace(pairKey(lister, listed), std::move(*charges[side]));
    }
    for (Entry& entry : entries) {
      if (entry.friendId == listed) entry.status = 1;
    }
  }
  return true;
}

bool ContactsStore::dropEntries(const QString& lister, const QString& other) {
  // Checked first because operator[] would otherwise create an empty list for a user who has none.
  if (!entries_.contains(lister)) return false;
  QList<Entry>& entries = entries_[lister];
  bool dropped = false;
  // Runs from the end so that a removal does not shift the entries still to be looked at.
  for (qsizetype i = entries.size() - 1; i >= 0; --i) {
    if (entries.at(i).friendId != other) continue;
    entries.removeAt(i);
    dropped = true;
  }
  accounts_->budget()->giveBack(entryCharges_, pairKey(lister, other));
  return dropped;
}

bool ContactsStore::deleteFriend(const QString& userId, const QString& friendId) {
  std::lock_guard lock(mutex_);
  // The result speaks for the caller's side alone, but the other side is dropped in any case. A
  // request still waiting between the two is not touched and keeps them contacts.
  const bool removed = dropEntries(userId, friendId);
  dropEntries(friendId, userId);
  relink(userId, friendId);
  return removed;
}

bool ContactsStore::rename(const QString& userId, const QString& name) {
  if (name.size() > AccountStore::kMaxNameLength) return false;
  std::lock_guard lock(mutex_);
  // The reserved check is skipped for a name the user already bears, so sending a profile back
  // unchanged succeeds even if that name is reserved.
  if (name != nameOf(userId) && ReservedNames::refuses(name)) return false;
  names_.insert(userId, name);
  return true;
}

QList<ContactsStore::Request> ContactsStore::requests() const {
  std::lock_guard lock(mutex_);
  return requests_.values();
}

QJsonArray ContactsStore::groupCards(const QString& onlyMemberId) const {
  std::lock_guard lock(mutex_);
  QJsonArray cards;
  for (const Group& group : groups_) {
    // An empty id asks for all groups. The membership callback runs with the lock held, so it must
    // not call back into this store.
    if (onlyMemberId.isEmpty() || isMember_(group.card.value(u"id").toString(), onlyMemberId)) cards.append(group.card);
  }
  return cards;
}

std::optional<QJsonObject> ContactsStore::groupCard(const QString& groupId) const {
  std::lock_guard lock(mutex_);
  for (const Group& group : groups_) {
    if (group.card.value(u"id").toString() == groupId) return group.card;
  }
  return std::nullopt;
}

ContactsStore::GroupUpdate ContactsStore::updateGroup(const QString& actorId, const QString& groupId,
                                                      const QString& name, const QString& introduce) {
  std::lock_guard lock(mutex_);
  for (Group& group : groups_) {
    if (group.card.value(u"id").toString() != groupId) continue;
    // The seeded groups name the second sample user as creator, so that user may change them.
    if (group.card.value(u"create_user_id").toString() != actorId) return GroupUpdate::NotCreator;
    // The change is made on a copy, priced, and stored only if the budget allows it, so a refusal
    // leaves the old card in place.
    QJsonObject updated = group.card;
    updated.insert(QStringLiteral("name"), name);
    updated.insert(QStringLiteral("introduce"), introduce);
    // A sample group stays the server's own.
    const auto charge = groupCharges_.find(groupId);
    if (charge != groupCharges_.end() && !accounts_->budget()->replace(charge->second, actorId, groupCost(updated)))
      return GroupUpdate::OverBudget;
    group.card = updated;
    return GroupUpdate::Updated;
  }
  return GroupUpdate::UnknownGroup;
}

std::optional<QString> ContactsStore::createGroup(const QString& creatorId, const QString& name) {
  std::lock_guard lock(mutex_);
  // Counts by the creator on the card, so the seeded groups count towards the second sample user's
  // cap.
  const auto created = std::count_if(groups_.cbegin(), groups_.cend(), [&](const Group& group) {
    return group.card.value(u"create_user_id").toString() == creatorId;
  });
  if (created >= kGroupsPerCreator) return std::nullopt;
  QJsonObject card = sampleGroup(QString::number(nextGroup_), name, QString(), 1);
  card.insert(QStringLiteral("create_user_id"), creatorId);
  std::optional<UserStoreBudget::Charge> charged = accounts_->budget()->charge(creatorId, groupCost(card));
  if (!charged) return std::nullopt;
  // The number moves on only after the charge has succeeded, so a refused creation uses up no id.
  ++nextGroup_;
  groups_.append({card});
  groupCharges_.emplace(card.value(u"id").toString(), std::move(*charged));
  return card.value(u"id").toString();
}
