/*
 * Keeps messages in one inbox per recipient and, beside them, a tally per sender, so that a
 * sender's oldest message is found without searching the inboxes. hold() checks the sender's
 * budget, makes room in the inbox, charges, and only then stores. A single message leaves through
 * dropAt(), which settles the inbox's totals and has release() settle the sender's tally and
 * charge. An inbox or a tally that becomes empty is erased.
 */
#include "HeldMessages.h"

#include "UserStoreBudget.h"

#include <algorithm>

HeldMessages::HeldMessages(std::shared_ptr<UserStoreBudget> budget) : budget_(std::move(budget)) {}

HeldMessages::~HeldMessages() { clear(); }

// The floor makes the byte bound keep the count too: 16 MiB / 2000 is 8388 bytes, so 2000 tiny
// messages take 16,776,000 of 16,777,216 and one more does not fit. A 100-byte message takes 8388,
// a 20,000-byte one 20,000.
qint64 HeldMessages::roomOf(const QByteArray& message) {
  return std::max<qint64>(message.size(), kHeldBytesPerUser / kHeldLimit);
}

qint64 HeldMessages::costOf(const QByteArray& message) { return message.size() + kMessageBytes; }

bool HeldMessages::hold(const QString& userId, const QString& senderId, const QByteArray& message, double now,
                        const QString& key) {
  const qint64 room = roomOf(message);
  if (room > kHeldBytesPerUser) return false;
  // The sender's expired messages, in whichever inbox, are dropped only when its budget is short;
  // the second check sees what that freed.
  if (!budget_->hasRoom(senderId, costOf(message))) dropExpiredFrom(senderId, now);
  if (!budget_->hasRoom(senderId, costOf(message))) return false;
  // Looked up after dropExpiredFrom, which may erase this very inbox. The lookup creates a missing
  // one, so a failure below must erase it if it is empty.
  Inbox& inbox = inboxes_[userId];
  std::optional<UserStoreBudget::Charge> charged =
      makeRoom(inbox, senderId, room, now) ? budget_->charge(senderId, costOf(message)) : std::nullopt;
  if (!charged) {
    if (inbox.messages.empty()) inboxes_.erase(userId);
    return false;
  }
  const qint64 order = nextOrder_++;
  inbox.messages.push_back({message, senderId, key, now, order, std::move(*charged)});
  inbox.bytes += message.size();
  inbox.room.add(senderId, room);
  Sent& sent = sent_[senderId];
  sent.bytes += message.size();
  sent.messages.emplace(order, std::pair(userId, now));
  return true;
}

bool HeldMessages::makeRoom(Inbox& inbox, const QString& senderId, qint64 room, double now) {
  // The front is the oldest, so the loop stops at the first message that has not expired, or as
  // soon as there is room. A message held for exactly kHeldSeconds still stays.
  while (!inbox.messages.empty() && inbox.messages.front().heldAt < now - kHeldSeconds &&
         inbox.room.givesWay(senderId, room, kHeldBytesPerUser))
    dropAt(inbox, 0);
  while (const std::optional<QString> yielding = inbox.room.givesWay(senderId, room, kHeldBytesPerUser)) {
    if (!dropOldestFrom(inbox, *yielding)) return false;
  }
  return true;
}

bool HeldMessages::dropOldestFrom(Inbox& inbox, const QString& senderId) {
  const auto found = std::find_if(inbox.messages.cbegin(), inbox.messages.cend(),
                                  [&](const Message& message) { return message.senderId == senderId; });
  if (found == inbox.messages.cend()) return false;
  dropAt(inbox, found - inbox.messages.cbegin());
  return true;
}

void HeldMessages::dropAt(Inbox& inbox, qsizetype index) {
  // Moved out before the erase because the totals and release() still need it. An emptied inbox is
  // left to the caller: hold() goes on filling it.
  Message dropped = std::move(inbox.messages[index]);
  inbox.messages.erase(inbox.messages.begin() + index);
  inbox.bytes -= dropped.message.size();
  inbox.room.remove(dropped.senderId, roomOf(dropped.message));
  release(dropped);
}

void HeldMessages::release(Message& message) {
  budget_->giveBack(message.charge);
  const auto sent = sent_.find(message.senderId);
  if (sent == sent_.end()) return;
  sent->bytes -= message.message.size();
  sent->messages.erase(message.order);
  if (sent->messages.empty()) sent_.erase(sent);
}

void HeldMessages::dropExpiredFrom(const QString& senderId, double now) {
  // The sender's messages by their order, the oldest first: they are expired up to the first that is not.
  while (true) {
    const auto sent = sent_.constFind(senderId);
    if (sent == sent_.cend()) return;
    // The tally and the inboxes change together, so each entry here has its message in the
    // recipient's inbox, and the lookups below count on finding it.
    const auto& [order, held] = *sent->messages.begin();
    if (held.second >= now - kHeldSeconds) return;
    const auto inbox = inboxes_.find(held.first);
    // A copy: dropAt() erases the map entry that `order` refers to, and perhaps the sender's whole
    // tally, which is why each round looks it up anew.
    const qint64 oldest = order;
    std::vector<Message>& messages = inbox->second.messages;
    const auto found = std::find_if(messages.cbegin(), messages.cend(),
                                    [oldest](const Message& message) { return message.order == oldest; });
    dropAt(inbox->second, found - messages.cbegin());
    if (messages.empty()) inboxes_.erase(inbox);
  }
}

bool HeldMessages::drop(const QString& userId, const QString& key) {
  const auto inbox = inboxes_.find(userId);
  // Messages held without a key carry an empty one, so an empty key must match nothing rather than
  // the first of them.
  if (inbox == inboxes_.end() || key.isEmpty()) return false;
  std::vector<Message>& messages = inbox->second.messages;
  const auto found =
      std::find_if(messages.cbegin(), messages.cend(), [&](const Message& message) { return message.key == key; });
  if (found == messages.cend()) return false;
  dropAt(inbox->second, found - messages.cbegin());
  if (messages.empty()) inboxes_.erase(inbox);
  return true;
}

QList<QByteArray> HeldMessages::take(const QString& userId) {
  // The inbox leaves the map whole, so its own totals need no settling; only the senders' tallies
  // and charges do.
  auto taken = inboxes_.extract(userId);
  if (taken.empty()) return {};
  Inbox& inbox = taken.mapped();
  QList<QByteArray> messages;
  messages.reserve(inbox.messages.size());
  for (Message& message : inbox.messages) {
    release(message);
    messages.append(message.message);
  }
  return messages;
}

void HeldMessages::clear() {
  for (auto& [userId, inbox] : inboxes_) {
    // The tallies are cleared as a whole below, so only the charges go back one by one: the budget
    // is shared and may outlive this object.
    for (Message& message : inbox.messages) budget_->giveBack(message.charge);
  }
  inboxes_.clear();
  sent_.clear();
}

qsizetype HeldMessages::count(const QString& userId) const {
  const auto inbox = inboxes_.find(userId);
  return inbox == inboxes_.end() ? 0 : qsizetype(inbox->second.messages.size());
}

qint64 HeldMessages::bytes(const QString& userId) const {
  const auto inbox = inboxes_.find(userId);
  return inbox == inboxes_.end() ? 0 : inbox->second.bytes;
}

qint64 HeldMessages::bytesFrom(const QString& senderId) const { return sent_.value(senderId).bytes; }
