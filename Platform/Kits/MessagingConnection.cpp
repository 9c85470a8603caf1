#include "Kits/MessagingConnection.h"

#include "Foundation/RunLoop.h"
#include "Kits/MessagingErrorCode.h"
#include "Shared/MessagingJsonText.h"
#include "Kits/MessagingSocketThread.h"

#include <QJsonDocument>
#include <QMetaObject>
#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

// Enough for a run of texts of a few lines each.
constexpr qsizetype kBatchBytes = 8 * 1024;

// The members of `arguments` as JSON, without the object's braces.
QByteArray writtenMembers(const QJsonObject& arguments) {
  const QByteArray body = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
  return body.mid(1, body.size() - 2);
}

}  // namespace

MessagingConnection::MessagingConnection(EventHandler onEvent, LostHandler onLost)
    : onEvent_(std::move(onEvent)), onLost_(std::move(onLost)) {}

MessagingConnection::~MessagingConnection() { close(); }

void MessagingConnection::open(const QUrl& url, const QJsonObject& authFrame, Answer answered) {
  close();
  MessagingSocketThread::Handlers handlers;
  handlers.connected = [this] { send(authId_, QStringLiteral("auth"), writtenMembers(queuedAuth_)); };
  handlers.lost = [this] { onDisconnected(); };
  const quint64 generation = ++socketGeneration_;
  handlers.framesReceived = [this, generation](const std::vector<MessagingFrame>& frames) {
    onFrames(generation, frames);
  };
  socket_ = std::make_unique<MessagingSocketThread>(std::move(handlers));
  authId_ = nextId_++;
  track(authId_, std::move(answered));
  queuedAuth_ = authFrame;
  queuedAuth_.insert(QStringLiteral("batch"), true);  // the hub may answer with array frames
  socket_->open(url);
}

void MessagingConnection::close() {
  socket_.reset();
  authenticated_ = false;
  batch_.clear();
  batched_ = 0;
  failAll(int(MessagingErrorCode::ConnectionCancelled));
}

void MessagingConnection::request(const QString& op, const QJsonObject& arguments, Answer answered) {
  request(op, writtenMembers(arguments), std::move(answered));
}

void MessagingConnection::request(const QString& op, const QByteArray& writtenArguments, Answer answered) {
  if (!socket_ || !authenticated_) {
    later(std::move(answered), int(MessagingErrorCode::NetworkUnavailable), {});
    return;
  }
  const qint64 id = nextId_++;
  track(id, std::move(answered));
  send(id, op, writtenArguments);
}

void MessagingConnection::track(qint64 id, Answer answered) {
  pending_.push_back({id, std::move(answered), RunLoop::main().now() + kRequestSeconds});
  RunLoop::main().beginExternalWork();
  armTimeout();
}

void MessagingConnection::armTimeout() {
  if (timeout_.isActive() || pending_.empty()) return;
  const double delay = pending_.front().deadline - RunLoop::main().now();
  timeout_ = RunLoop::main().schedule(std::max(0.0, delay), TimerModes::Common, [this] { onTimeout(); });
}

void MessagingConnection::onTimeout() {
  timeout_.reset();  // it has fired
  const double now = RunLoop::main().now() + 1e-9;  // the clock's rounding never keeps a due request waiting
  bool authTimedOut = false;
  while (!pending_.empty() && pending_.front().deadline <= now) {
    const qint64 id = pending_.front().id;
    authTimedOut = authTimedOut || id == authId_;
    finish(id, int(MessagingErrorCode::RequestTimeout), {});
  }
  if (authTimedOut) close();
  armTimeout();
}

void MessagingConnection::send(qint64 id, const QString& op, const QByteArray& writtenArguments) {
  // {"op":"<op>","id":<id>,<arguments>}, written straight into the run's frame: the operation is one of the kit's
  // own plain names.
  char digits[24];
  const qsizetype idLength = std::to_chars(digits, std::end(digits), id).ptr - digits;
  const qsizetype size = 15 + op.size() + idLength + (writtenArguments.isEmpty() ? 0 : 1 + writtenArguments.size());
  if (batched_ > 0 && batch_.size() + size + 2 > MessagingFrame::kMaxBytes) writeBatch();
  // A run's frame is made in one block: growing it step by step makes malloc sort its small free blocks each time.
  if (batched_ == 0) batch_.reserve(std::max(kBatchBytes, size + 2));
  char* out = MessagingJsonText::grow(batch_, 1 + size);
  *out++ = batched_ == 0 ? '[' : ',';
  out = std::copy_n("{\"op\":\"", 7, out);
  for (const QChar c : op) *out++ = char(c.unicode());
  out = std::copy_n("\",\"id\":", 7, out);
  out = std::copy_n(digits, idLength, out);
  if (!writtenArguments.isEmpty()) {
    *out++ = ',';
    out = std::copy_n(writtenArguments.constData(), writtenArguments.size(), out);
  }
  *out = '}';
  if (++batched_ == 1) {
    // At the turn's end: a Qt event, which a reset of the run loop cannot drop.
    QMetaObject::invokeMethod(
        &turnEnd_,
        [weak = weakFactory_.weakPtr()] {
          if (weak) weak->writeBatch();
        },
        Qt::QueuedConnection);
  }
  if (batched_ < kFramesInARun) return;
  writeBatch();
}

void MessagingConnection::writeBatch() {
  if (batched_ == 0 || !socket_) return;
  QByteArray frame = std::exchange(batch_, {});
  if (std::exchange(batched_, 0) == 1) frame.remove(0, 1);
  else frame += ']';
  socket_->send(std::move(frame));
}

void MessagingConnection::onFrames(quint64 generation, const std::vector<MessagingFrame>& frames) {
  const auto weak = weakFactory_.weakPtr();
  for (const MessagingFrame& frame : frames) {
    if (frame.kind != MessagingFrame::Kind::Answer) {
      if (authenticated_ && onEvent_) onEvent_(frame);
    } else {
      if (frame.answerTo == authId_ && frame.code == 0) authenticated_ = true;
      finish(frame.answerTo, frame.code, frame.data);
    }
    // What a frame set off may have closed or reopened the connection: the rest of the frame goes with the socket.
    if (!weak || !socket_ || socketGeneration_ != generation) return;
  }
}

void MessagingConnection::onDisconnected() {
  if (!socket_) return;
  const bool wasAuthenticated = authenticated_;
  socket_.reset();
  authenticated_ = false;
  batch_.clear();
  batched_ = 0;
  failAll(int(MessagingErrorCode::NetworkUnavailable));
  if (wasAuthenticated && onLost_) onLost_();
}

void MessagingConnection::finish(qint64 id, int code, const MessagingAnswerData& data) {
  const auto found = std::lower_bound(pending_.begin(), pending_.end(), id,
                                      [](const Pending& pending, qint64 wanted) { return pending.id < wanted; });
  if (found == pending_.end() || found->id != id || !found->waiting) return;
  Answer answered = std::move(found->answered);
  found->waiting = false;
  while (!pending_.empty() && !pending_.front().waiting) pending_.pop_front();
  if (pending_.empty()) timeout_.reset();
  RunLoop::main().endExternalWork();
  later(std::move(answered), code, data);
}

void MessagingConnection::failAll(int code) {
  while (!pending_.empty()) finish(pending_.front().id, code, {});
}

void MessagingConnection::later(Answer answered, int code, const MessagingAnswerData& data) {
  if (!answered) return;
  ready_.push_back({std::move(answered), code, data});
  if (ready_.size() > 1) return;  // their turn is already posted
  RunLoop::main().post([weak = weakFactory_.weakPtr()] {
    if (weak) weak->deliverReady();
  });
}

void MessagingConnection::deliverReady() {
  std::vector<Ready> ready;
  ready.swap(ready_);
  const auto weak = weakFactory_.weakPtr();
  for (Ready& one : ready) {
    one.answered(one.code, one.data);
    if (!weak) return;  // an answer ended the connection: the rest go with it
  }
}
