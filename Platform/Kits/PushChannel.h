#pragma once
// The push kit's own connection to the messaging hub, which stands in for the push service here: a channel of
// the "push" role that presents the device token, and the logged-in user's messaging token when there is one so
// that the hub can address the user. It binds and removes aliases, hands every push the hub delivers to its
// owner, and acknowledges the ones its owner has handled: the hub sends an unacknowledged push again at the next
// connection. After a lost connection, or one that did not open, it opens again with the messaging kit's back-off
// (ReconnectBackoff); the hub keeps the device's aliases meanwhile. Alias requests made while the channel is opening, or closed for want of a
// user, wait for it to open; made while it is down they answer NetworkUnavailable. Answers arrive once, on the
// main run loop after the call returned.
// Main thread only.

#include "Kits/MessagingConnection.h"
#include "Kits/ReconnectBackoff.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>

class PushChannel {
public:
  using PushHandler = std::function<void(qint64 pushId, const QVariantMap& payload)>;
  using Answer = MessagingConnection::Answer;

  static constexpr double kFirstReconnectDelay = 1.0;
  static constexpr double kLastReconnectDelay = 32.0;

  explicit PushChannel(PushHandler onPush);
  PushChannel(const PushChannel&) = delete;
  PushChannel& operator=(const PushChannel&) = delete;

  // Opens the channel; an open or opening channel with the same address and tokens is kept as it is.
  void open(const QUrl& url, const QString& deviceToken, const QString& userToken);
  // Closes it until the next open (no user is logged in); alias requests made meanwhile wait for that open.
  void close();
  bool isOpen() const { return state_ == State::Open; }

  // "alias.add" (`bind` true) or "alias.remove"; the hub's code and data.
  void requestAlias(const QString& alias, bool bind, Answer answered);
  // Tells the hub the push is handled. Not sent while the connection is not authenticated: the hub sends the push
  // again at the next connection, and it is acknowledged then.
  void acknowledge(qint64 pushId);

private:
  enum class State { Down, Closed, Opening, Open };
  struct Waiting {
    QString op;
    QString alias;
    Answer answered;
  };

  void connectNow();
  void onOpened(int code);
  void onLost();
  void send(Waiting request);

  PushHandler onPush_;
  MessagingConnection connection_;
  QUrl url_;
  QString deviceToken_;
  QString userToken_;
  State state_ = State::Down;
  quint64 generation_ = 0;
  ReconnectBackoff reconnect_{kFirstReconnectDelay, kLastReconnectDelay};
  QList<Waiting> waiting_;
};
