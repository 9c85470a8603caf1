/*
 * Remembers the answers given to each sender's messages, so that a message sent again can be
 * answered as before. Entries are kept per sender in order of arrival and matched by a digest of
 * id, type and target. Each holds a charge on the optional budget, which dropOldest() gives back,
 * so entries must leave through it.
 */
#include "MessagingSentMessages.h"

#include <QHashFunctions>
#include <QRandomGenerator>
#include <algorithm>
#include <utility>

MessagingSentMessages::MessagingSentMessages(std::shared_ptr<UserStoreBudget> budget) : budget_(std::move(budget)) {}

MessagingSentMessages::~MessagingSentMessages() { clear(); }

quint64 MessagingSentMessages::digestOf(const QString& id, int type, const QString& targetId) {
  // Seeded at random for the process: a sender cannot pick two ids of one digest, which would only have its own
  // second message answered as its first.
  static const size_t seed = QRandomGenerator::system()->generate64();
  return qHashMulti(seed, type, targetId, id);
}

// Scans from the oldest entry, so if one message was remembered twice the earlier answer is
// returned.
std::optional<MessagingSentMessages::Answer> MessagingSentMessages::find(const QString& senderId, const QString& id,
                                                                         int type, const QString& targetId) const {
  const auto sender = bySender_.find(senderId);
  if (sender == bySender_.end()) return std::nullopt;
  const quint64 digest = digestOf(id, type, targetId);
  const auto& sent = sender->second;
  const auto found = std::find_if(sent.cbegin(), sent.cend(), [digest](const Sent& one) { return one.digest == digest; });
  return found == sent.cend() ? std::nullopt : std::optional(found->answer);
}

void MessagingSentMessages::remember(const QString& senderId, const QString& id, int type, const QString& targetId,
                                     Answer answer) {
  auto& sent = bySender_[senderId];
  // Runs before the new charge is asked for, so the bytes it gives back can serve the new entry.
  if (sent.size() >= kPerSender) dropOldest(sent);
  // Without a budget the charge is an empty one, so the loop below, which uses `budget_`, is never
  // entered.
  std::optional<UserStoreBudget::Charge> charge =
      budget_ ? budget_->charge(senderId, kEntryBytes) : std::optional(UserStoreBudget::Charge());
  // Gives up the sender's own oldest answers until the new one fits or none are left.
  while (!charge && !sent.empty()) {
    dropOldest(sent);
    charge = budget_->charge(senderId, kEntryBytes);
  }
  if (!charge) {
    // Removes the entry that bySender_[senderId] may just have created, so no empty list stays
    // behind.
    if (sent.empty()) bySender_.erase(senderId);
    return;
  }
  sent.push_back(Sent{digestOf(id, type, targetId), answer, std::move(*charge)});
}

// The list must not be empty. The charge is returned first, as pop_front() destroys it.
void MessagingSentMessages::dropOldest(std::deque<Sent>& sent) {
  if (budget_) budget_->giveBack(sent.front().charge);
  sent.pop_front();
}

void MessagingSentMessages::clear() {
  for (auto& [senderId, sent] : bySender_)
    while (!sent.empty()) dropOldest(sent);
  bySender_.clear();
}

std::size_t MessagingSentMessages::count(const QString& senderId) const {
  const auto sender = bySender_.find(senderId);
  return sender == bySender_.end() ? 0 : sender->second.size();
}
