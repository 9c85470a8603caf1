#pragma once
// What the messaging hub remembers of each sender's latest sends, by the id the sender gave each
// ("clientMessageId"): a send whose answer was lost or came too late is sent again under the same id, and the hub
// answers it as it answered the first, relaying nothing a second time. A sender's latest kPerSender are kept,
// connected or not, each counted in its budget (kEntryBytes); past the budget its own oldest go first, and a send
// that still does not fit is not remembered (its resend is relayed again, as before). Only a send to the same
// conversation is the same message. The hub calls it under its lock: it is not thread-safe by itself.

#include "UserStoreBudget.h"

#include <QString>
#include <deque>
#include <map>
#include <memory>
#include <optional>

class MessagingSentMessages {
public:
  static constexpr std::size_t kPerSender = 16;
  // Longer ids are refused: the hub keeps a digest of each, but reads it whole.
  static constexpr qsizetype kMaxIdLength = 64;
  // What an entry keeps: a digest, the answer's two numbers, its place in the sender's list.
  static constexpr qint64 kEntryBytes = UserStoreBudget::kRelationBytes;

  struct Answer {
    qint64 messageId = 0;
    qint64 sentTime = 0;
  };

  explicit MessagingSentMessages(std::shared_ptr<UserStoreBudget> budget);
  ~MessagingSentMessages();
  MessagingSentMessages(const MessagingSentMessages&) = delete;
  MessagingSentMessages& operator=(const MessagingSentMessages&) = delete;

  // The answer of the sender's send under `id` to that conversation, while it is remembered.
  std::optional<Answer> find(const QString& senderId, const QString& id, int type, const QString& targetId) const;
  void remember(const QString& senderId, const QString& id, int type, const QString& targetId, Answer answer);
  // Everything is forgotten, given back to its sender.
  void clear();
  std::size_t count(const QString& senderId) const;

private:
  struct Sent {
    quint64 digest = 0;
    Answer answer;
    UserStoreBudget::Charge charge;  // in the sender's budget
  };
  static quint64 digestOf(const QString& id, int type, const QString& targetId);
  void dropOldest(std::deque<Sent>& sent);

  std::shared_ptr<UserStoreBudget> budget_;
  // A map, not a hash: a hash's table alone would take more than most senders' entries.
  std::map<QString, std::deque<Sent>> bySender_;
};
