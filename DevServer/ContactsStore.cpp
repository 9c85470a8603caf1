#include "ContactsStore.h"

#include "AccountRoutes.h"
#include "AccountStore.h"
#include "ReservedNames.h"

#include <QRandomGenerator>

namespace {

QString id(qint64 userId) { return QString::number(userId); }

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

void ContactsStore::seed() {
  const QString me = id(AccountRoutes::kSampleUserId);
  int index = 0;
  for (const auto& member : AccountStore::sampleMembers()) {
    const QJsonValue status = index++ % 3 == 1 ? QJsonValue(QStringLiteral("1")) : QJsonValue(1);
    entries_[me].append({id(member.userId), status});
    entries_[id(member.userId)].append({me, 1});
  }
  entries_[me].append({id(AccountRoutes::kPlatformUserId), 0});
  groups_ = {sampleGroup(QStringLiteral("1"), QStringLiteral("晨跑小分队"), QStringLiteral("每天六点半操场见"), 4),
             sampleGroup(QStringLiteral("2"), QStringLiteral("考研互助群"), QStringLiteral("资料共享，互相督促"), 3),
             sampleGroup(QStringLiteral("3"), QStringLiteral("吉他社"), QString(), 3)};
  groups_[2].remove(QStringLiteral("introduce"));
  groups_[1].insert(QStringLiteral("portrait"), QStringLiteral("/messaging/portrait/1104.png"));
}

void ContactsStore::reset() {
  std::lock_guard lock(mutex_);
  sessions_.clear();
  entries_.clear();
  names_.clear();
  requests_.clear();
  nextGroup_ = 100;
  seed();
}

QString ContactsStore::openSession(const QString& userId) {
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
    std::lock_guard lock(mutex_);
    entries = entries_.value(userId);
  }
  QJsonArray list;
  for (const Entry& entry : entries) {
    auto card = userCard(entry.friendId, portraitBase);
    if (!card) continue;
    card->insert(QStringLiteral("email"), QString(entry.friendId + QStringLiteral("@vorla.example")));
    card->insert(QStringLiteral("status"), entry.status);
    list.append(*card);
  }
  return list;
}

std::optional<QString> ContactsStore::requestFriend(const QString& fromUserId, const QString& toUserId,
                                                   const QString& message) {
  std::lock_guard lock(mutex_);
  if (fromUserId == toUserId || !nameOf(fromUserId) || !nameOf(toUserId)) return std::nullopt;
  const QString kept = message.left(kMaxRequestMessage);
  for (Request& request : requests_) {
    if (request.fromUserId != fromUserId || request.toUserId != toUserId) continue;
    request.message = kept;
    return kept;
  }
  requests_.append({fromUserId, toUserId, kept});
  return kept;
}

bool ContactsStore::processRequest(const QString& userId, const QString& requesterId, bool accept) {
  std::lock_guard lock(mutex_);
  const auto pending = std::find_if(requests_.begin(), requests_.end(), [&](const Request& request) {
    return request.toUserId == userId && request.fromUserId == requesterId;
  });
  if (pending == requests_.end()) return false;
  requests_.erase(pending);
  if (accept) {
    entries_[userId].append({requesterId, 1});
    entries_[requesterId].append({userId, 1});
  }
  return true;
}

bool ContactsStore::deleteFriend(const QString& userId, const QString& friendId) {
  std::lock_guard lock(mutex_);
  auto drop = [](QList<Entry>& entries, const QString& other) {
    return entries.removeIf([&other](const Entry& entry) { return entry.friendId == other; }) > 0;
  };
  const bool removed = drop(entries_[userId], friendId);
  drop(entries_[friendId], userId);
  return removed;
}

bool ContactsStore::rename(const QString& userId, const QString& name) {
  if (name.size() > AccountStore::kMaxNameLength) return false;
  std::lock_guard lock(mutex_);
  if (name != nameOf(userId) && ReservedNames::refuses(name)) return false;
  names_.insert(userId, name);
  return true;
}

QList<ContactsStore::Request> ContactsStore::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

QJsonArray ContactsStore::groupCards(const QString& onlyMemberId) const {
  std::lock_guard lock(mutex_);
  QJsonArray cards;
  for (const QJsonObject& group : groups_) {
    if (onlyMemberId.isEmpty() || isMember_(group.value(u"id").toString(), onlyMemberId)) cards.append(group);
  }
  return cards;
}

std::optional<QJsonObject> ContactsStore::groupCard(const QString& groupId) const {
  std::lock_guard lock(mutex_);
  for (const QJsonObject& group : groups_) {
    if (group.value(u"id").toString() == groupId) return group;
  }
  return std::nullopt;
}

ContactsStore::GroupUpdate ContactsStore::updateGroup(const QString& actorId, const QString& groupId,
                                                      const QString& name, const QString& introduce) {
  std::lock_guard lock(mutex_);
  for (QJsonObject& group : groups_) {
    if (group.value(u"id").toString() != groupId) continue;
    if (group.value(u"create_user_id").toString() != actorId) return GroupUpdate::NotCreator;
    group.insert(QStringLiteral("name"), name);
    group.insert(QStringLiteral("introduce"), introduce);
    return GroupUpdate::Updated;
  }
  return GroupUpdate::UnknownGroup;
}

std::optional<QString> ContactsStore::createGroup(const QString& creatorId, const QString& name) {
  std::lock_guard lock(mutex_);
  const auto created = std::count_if(groups_.cbegin(), groups_.cend(), [&](const QJsonObject& group) {
    return group.value(u"create_user_id").toString() == creatorId;
  });
  if (created >= kGroupsPerCreator) return std::nullopt;
  QJsonObject group = sampleGroup(QString::number(nextGroup_++), name, QString(), 1);
  group.insert(QStringLiteral("create_user_id"), creatorId);
  groups_.append(group);
  return group.value(u"id").toString();
}
