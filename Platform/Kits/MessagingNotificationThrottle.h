#pragma once
// What the kit tells the user of received messages while the application is away, held to a pace a person can read:
// the first message after a quiet spell is presented at once; those of the next kInterval seconds wait, and at its
// end the newest of each conversation that received some is presented in place of that conversation's notification
// still shown. A flood of one sender thus shows one notification, changed at most once a kInterval, and whatever
// arrives is still told. Main thread only.

#include "Foundation/Subscription.h"
#include "Kits/MessagingMessage.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class MessagingNotificationThrottle {
public:
  static constexpr double kInterval = 1.0;

  // Presents a notification for the conversation's newest message, replacing the notification of identifier
  // `replaces` (0: none); answers the new notification's identifier, or 0 when none was presented.
  using Present = std::function<qint64(const MessagingMessage& newest, qint64 replaces)>;

  explicit MessagingNotificationThrottle(Present present) : present_(std::move(present)) {}
  MessagingNotificationThrottle(const MessagingNotificationThrottle&) = delete;
  MessagingNotificationThrottle& operator=(const MessagingNotificationThrottle&) = delete;

  void add(const MessagingMessage& message);
  // Forgets what waits and what was shown.
  void clear();

private:
  void presentWaiting();

  Present present_;
  std::vector<MessagingMessage> waiting_;  // the newest of each conversation, in the order they first arrived
  QHash<QString, std::size_t> waitingIndex_;
  QHash<QString, qint64> shown_;  // conversation -> its last notification
  Subscription quietUntil_;
};
