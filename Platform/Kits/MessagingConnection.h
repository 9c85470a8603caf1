#pragma once
// One client's WebSocket to the messaging hub, kept on a thread of its own (MessagingSocketThread): opens it,
// authenticates with the first frame, sends requests and matches their answers. Every answer arrives once, on the
// main run loop, after the call returned: the hub's code and data, or the kit's own code when the socket drops
// (NetworkUnavailable), the time-out on the run loop's clock strikes (RequestTimeout) or the connection is closed
// or replaced (ConnectionCancelled); nothing once the connection object itself has gone; the answers that arrive
// together are handed over in one later turn. A pending request is outstanding work of the run loop; an idle open
// connection is not. Opening again closes the older socket first, and nothing a replaced socket reports reaches
// the owner.

#include "Foundation/Subscription.h"
#include "Foundation/WeakPtrFactory.h"
#include "Kits/MessagingFrame.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class MessagingSocketThread;

class MessagingConnection {
public:
  using Answer = std::function<void(int code, const MessagingAnswerData& data)>;
  using EventHandler = std::function<void(const MessagingFrame& frame)>;
  using LostHandler = std::function<void()>;

  static constexpr double kRequestSeconds = 15.0;
  // The requests written in one turn go out together, one array frame at the turn's end, or every this many: then
  // the socket sends at once, so that the hub works on the first while the rest are still being written.
  static constexpr int kFramesInARun = 64;

  MessagingConnection(EventHandler onEvent, LostHandler onLost);
  ~MessagingConnection();
  MessagingConnection(const MessagingConnection&) = delete;
  MessagingConnection& operator=(const MessagingConnection&) = delete;

  // Opens a socket to `url` and sends `authFrame` (op "auth") as its first request; `answered` gets its answer.
  void open(const QUrl& url, const QJsonObject& authFrame, Answer answered);
  // Closes the socket; pending requests answer ConnectionCancelled.
  void close();
  bool isAuthenticated() const { return authenticated_; }

  void request(const QString& op, const QJsonObject& arguments, Answer answered);
  // The same with the arguments already written as the members of a JSON object, without its braces.
  void request(const QString& op, const QByteArray& writtenArguments, Answer answered);

private:
  struct Pending {
    qint64 id = 0;
    Answer answered;
    double deadline = 0;  // on the run loop's clock; later requests have later deadlines
    bool waiting = true;  // false once answered: it leaves when the requests before it have
  };
  struct Ready {
    Answer answered;
    int code = 0;
    MessagingAnswerData data;
  };

  void track(qint64 id, Answer answered);
  // One timer for every pending request, at the oldest one's deadline.
  void armTimeout();
  void onTimeout();
  void send(qint64 id, const QString& op, const QByteArray& writtenArguments);
  // The requests gathered since the last write, as one frame (a plain object when there is one).
  void writeBatch();
  // `generation` tells the socket the frames came from: a replaced one's rest is dropped.
  void onFrames(quint64 generation, const std::vector<MessagingFrame>& frames);
  void onDisconnected();
  void finish(qint64 id, int code, const MessagingAnswerData& data);
  void failAll(int code);
  // Answers on a later turn; answers of a connection that has gone by then are dropped with it.
  void later(Answer answered, int code, const MessagingAnswerData& data);
  void deliverReady();

  EventHandler onEvent_;
  LostHandler onLost_;
  std::unique_ptr<MessagingSocketThread> socket_;
  quint64 socketGeneration_ = 0;
  QJsonObject queuedAuth_;
  qint64 authId_ = 0;
  bool authenticated_ = false;
  qint64 nextId_ = 1;
  // In the order of their ids, which is that of their deadlines; the first one is always waiting. Answers come
  // mostly in order, so that most leave from the front.
  std::deque<Pending> pending_;
  Subscription timeout_;
  std::vector<Ready> ready_;
  QByteArray batch_;  // '[' and the requests not yet written, comma-separated
  int batched_ = 0;
  QObject turnEnd_;  // the receiver of the call that writes a turn's requests at its end
  WeakPtrFactory<MessagingConnection> weakFactory_{this};
};
