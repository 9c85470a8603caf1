/*
 * Keeps one authenticated connection for incoming pushes and alias requests. open() stores the
 * address and tokens, connectNow() sends the tokens as the auth, and onOpened() takes the result:
 * on code 0 the requests that waited go out, otherwise they are answered with that code. A lost
 * connection goes through connectNow() again with the stored values.
 */
#include "Kits/PushChannel.h"

#include "Foundation/SystemLog.h"
#include "Kits/MessagingErrorCode.h"

#include <utility>

PushChannel::PushChannel(PushHandler onPush)
    : onPush_(std::move(onPush)),
      connection_(
          [this](const MessagingFrame& frame) {
            if (frame.kind == MessagingFrame::Kind::Push && onPush_)
              onPush_(frame.pushId, frame.payload.toVariantMap());
          },
          [this] { onLost(); }) {}

void PushChannel::open(const QUrl& url, const QString& deviceToken, const QString& userToken) {
  const bool same = url == url_ && deviceToken == deviceToken_ && userToken == userToken_;
  // Repeating the same values leaves an attempt under way alone, but a channel that is down is
  // tried at once instead of at its next retry.
  if (same && state_ != State::Down) return;
  url_ = url;
  deviceToken_ = deviceToken;
  userToken_ = userToken;
  reconnect_.restart();
  connectNow();
}

void PushChannel::close() {
  reconnect_.cancel();
  ++generation_;
  state_ = State::Closed;
  userToken_.clear();
  connection_.close();
}

void PushChannel::connectNow() {
  reconnect_.cancel();
  state_ = State::Opening;
  const quint64 generation = ++generation_;
  QJsonObject auth{{QStringLiteral("role"), QStringLiteral("push")}, {QStringLiteral("deviceToken"), deviceToken_}};
  if (!userToken_.isEmpty()) auth.insert(QStringLiteral("token"), userToken_);
  connection_.open(url_, auth, [this, generation](int code, const MessagingAnswerData&) {
    // Each attempt and each close() raises the generation, so a late answer is ignored: attempt 3
    // closed meanwhile finds generation_ at 4.
    if (generation == generation_) onOpened(code);
  });
}

void PushChannel::onOpened(int code) {
  QList<Waiting> waiting;
  // Taken out first, so that an answer run below that makes a new request does not change the list
  // being walked.
  waiting.swap(waiting_);
  if (code == 0) {
    state_ = State::Open;
    reconnect_.opened();
    for (Waiting& request : waiting) send(std::move(request));
    return;
  }
  NSLog(QStringLiteral("Push: the push channel did not open: %1").arg(code));
  state_ = State::Down;
  for (Waiting& request : waiting) {
    if (request.answered) request.answered(code, {});
  }
  // A refused device token or user token does not become acceptable by asking again: the next login opens the
  // channel with its own.
  if (code != int(MessagingErrorCode::InvalidRequest) && code != int(MessagingErrorCode::TokenIncorrect))
    reconnect_.retry([this] { connectNow(); });
}

void PushChannel::onLost() {
  NSLog(QStringLiteral("Push: the push channel was lost"));
  state_ = State::Down;
  reconnect_.retry([this] { connectNow(); });
}

void PushChannel::requestAlias(const QString& alias, bool bind, Answer answered) {
  Waiting request{bind ? QStringLiteral("alias.add") : QStringLiteral("alias.remove"), alias, std::move(answered)};
  // Kept until onOpened() sends or answers it; after close() that means until a later attempt has
  // its result.
  if (state_ == State::Opening || state_ == State::Closed) waiting_.append(std::move(request));
  else send(std::move(request));  // a channel that is down answers NetworkUnavailable on a later turn
}

void PushChannel::send(Waiting request) {
  connection_.request(request.op, {{QStringLiteral("alias"), request.alias}}, std::move(request.answered));
}

void PushChannel::acknowledge(qint64 pushId) {
  // A push comes on an authenticated connection, whose answer to the auth may not have reached onOpened yet.
  if (!connection_.isAuthenticated() || pushId <= 0) return;
  // No answer callback is given: the outcome of an acknowledgement is not looked at.
  connection_.request(QStringLiteral("push.ack"), {{QStringLiteral("pushId"), pushId}}, {});
}
