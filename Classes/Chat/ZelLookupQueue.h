#pragma once
// Look-ups of who a user is, a few at a time. A launch can meet thousands of unknown senders at once (texts held
// while the program was closed): a request each, all at once, would open a connection each. Here at most
// kMaxInFlight are out; the others wait in the order asked, and a look-up of an id already waiting or out joins
// it, so each id is asked once. Main thread only.

#include "Foundation/TestResetKey.h"

#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>

class ZelLookupQueue {
public:
  static constexpr int kMaxInFlight = 4;

  // The reply, or none when the request failed.
  using Answer = std::function<void(const std::optional<QJsonValue>& reply)>;
  // Sends the request for an id; the request calls `answered` once when it ends, however it ends.
  using Send = std::function<void(const QString& id, Answer answered)>;

  explicit ZelLookupQueue(Send send) : send_(std::move(send)) {}
  ZelLookupQueue(const ZelLookupQueue&) = delete;
  ZelLookupQueue& operator=(const ZelLookupQueue&) = delete;

  void lookUp(const QString& id, Answer answered);

  int inFlight() const { return inFlight_; }
  qsizetype waiting() const { return qsizetype(order_.size()); }

  // Forgets every look-up without answering it: requests a test case dropped never end.
  void reset(TestResetKey);

private:
  void sendNext();
  void finish(const QString& id, const std::optional<QJsonValue>& reply);

  Send send_;
  // The ids not sent yet, in the order first asked, and everyone waiting for each id (sent or not).
  std::deque<QString> order_;
  QHash<QString, QList<Answer>> waiters_;
  int inFlight_ = 0;
  // Raised by reset, so that a request of before cannot free a place it no longer holds.
  quint64 generation_ = 0;
};
