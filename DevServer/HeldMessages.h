#pragma once
// Messages the messaging hub holds for users who are offline, each as its compact JSON, until the user's next
// connection takes them. A message counts in its sender's budget (UserStoreBudget) while it is held, so what one
// sender holds for others is bounded by its own budget and never takes another's. A user's inbox holds at most
// kHeldLimit messages and kHeldBytesPerUser bytes, shared out by sender: when it is full, the messages held longer
// than kHeldSeconds go first, then the sender holding the most there gives way, unless the one who sends would
// hold as much; so however many texts a stranger sends, a friend's message waits. A message that still does not
// fit is not held. The hub calls it under its lock: it is not thread-safe by itself.

#include "RoomBySender.h"
#include "UserStoreBudget.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class HeldMessages {
public:
  static constexpr int kHeldLimit = 2000;
  static constexpr qint64 kHeldBytesPerUser = 16 * 1024 * 1024;
  static constexpr double kHeldSeconds = 7 * 24 * 3600;
  // What a held message takes beside its own bytes, in an inbox new to it: its entry, the inbox and its sender's
  // share there (about 1,000 bytes, measured by bench/ServerStoreCostBench.cpp). Its charge is both.
  static constexpr qint64 kMessageBytes = 1024;

  explicit HeldMessages(std::shared_ptr<UserStoreBudget> budget);
  ~HeldMessages();
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

  // Holds `message` from `senderId` for `userId` at `now` (seconds on a clock that never goes back); false when it
  // is not held. A message held under a `key` is the one a later drop with that key finds.
  bool hold(const QString& userId, const QString& senderId, const QByteArray& message, double now,
            const QString& key = {});
  // The message held for the user under `key` goes; false when none is held.
  bool drop(const QString& userId, const QString& key);
  // The user's messages, oldest first, given to it: none is held any more.
  QList<QByteArray> take(const QString& userId);
  // Every message goes, given back to its sender.
  void clear();

  qsizetype count(const QString& userId) const;
  qint64 bytes(const QString& userId) const;
  qint64 bytesFrom(const QString& senderId) const;

private:
  struct Message {
    QByteArray message;
    QString senderId;
    QString key;
    double heldAt = 0;
    qint64 order = 0;  // of every message held, the oldest least
    UserStoreBudget::Charge charge;  // in its sender's budget
  };
  struct Inbox {
    std::vector<Message> messages;  // oldest first
    qint64 bytes = 0;
    RoomBySender room;
  };
  // What a sender holds for others: its bytes, and each message's recipient and time by its order.
  struct Sent {
    qint64 bytes = 0;
    std::map<qint64, std::pair<QString, double>> messages;
  };
  // The room a message takes in an inbox: its bytes, and at least an even share of the count.
  static qint64 roomOf(const QByteArray& message);
  static qint64 costOf(const QByteArray& message);
  // Frees room in the inbox for `room` more from `senderId`; false when the sender itself would give way and
  // holds nothing there.
  bool makeRoom(Inbox& inbox, const QString& senderId, qint64 room, double now);
  bool dropOldestFrom(Inbox& inbox, const QString& senderId);
  void dropAt(Inbox& inbox, qsizetype index);
  // The sender's own messages held longer than kHeldSeconds go.
  void dropExpiredFrom(const QString& senderId, double now);
  // Forgets what `message` counted for its sender, and gives its charge back.
  void release(Message& message);

  std::shared_ptr<UserStoreBudget> budget_;
  std::unordered_map<QString, Inbox> inboxes_;
  QHash<QString, Sent> sent_;
  qint64 nextOrder_ = 0;
};
