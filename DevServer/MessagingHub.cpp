/*
 * Serves messaging over WebSockets: a connection authenticates with a login token, then sends JSON
 * requests that are answered by id, while messages, notices and pushes reach it as events. A text
 * goes from onFrame() through handle() to perform() and the operation handlers, and what they
 * produce leaves through post(), which gathers it in an outbox while a frame is being handled.
 * Messages for an offline user wait in held_, pushes in heldPushes_. The shared state is guarded
 * by mutex_, which nested calls take again on the same thread, so it has to be recursive. Work on
 * sockets asked for by other threads goes through onServerThread(), which does nothing until
 * setThreadContext() has set a context.
 */
#include "MessagingHub.h"

#include "AccountStore.h"
#include "BoundedInteger.h"
#include "MessagingRequestReader.h"
#include "MessagingSample.h"
#include "ReservedNames.h"
#include "Shared/MessagingJsonText.h"
#include "UserStoreBudget.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace {

// Answer codes of the hub (docs/MessagingHub.md).
constexpr int kOk = 0;
constexpr int kTokenIncorrect = 31004;
constexpr int kNotAuthenticated = 30004;
constexpr int kInvalidRequest = 33003;
constexpr int kRejectedByBlacklist = 405;
// Answered for a discussion the user is no member of and also for an id that names no discussion,
// so the two look alike to the client.
constexpr int kNotInDiscussion = 21406;
constexpr int kNotInGroup = 22406;
constexpr int kForbidden = 40301;
constexpr int kReceiverFull = 40302;
constexpr int kUnknownOperation = 33004;

constexpr double kMaxId = 9007199254740991.0;  // 2^53 - 1: whole numbers JSON carries exactly

qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Frames are written around the compact JSON of their parts, in one block: the message is not copied into a frame
// object.
QByteArray messageEvent(const QByteArray& message, qsizetype left) {
  QByteArray event;
  event.reserve(message.size() + 48);
  MessagingRelayedMessage::appendEventHead(event, left);
  event += message;
  // Closes the object that the head opened. messageOf() counts on exactly this one byte after the
  // message.
  event += '}';
  return event;
}

// The message inside an event written with `left` 0: what is held for a user who is offline.
QByteArray messageOf(const QByteArray& event) {
  // The head is written again just to learn its length. An event is head, message and one brace,
  // so with a message of 100 bytes the event is 101 longer than the head and the cut takes 100. An
  // event written with another `left` could have a head of another length, and the cut would be
  // off.
  QByteArray head;
  MessagingRelayedMessage::appendEventHead(head, 0);
  return event.mid(head.size(), event.size() - head.size() - 1);
}

QByteArray answerFrame(qint64 id, int code, const QJsonObject& data, const QByteArray& writtenData = {}) {
  // A success with no data still carries a data member, the empty object; a refusal carries none.
  // `writtenData` spares the detour through a JSON object when the caller has already written the
  // text.
  const QByteArray written =
      code != 0 || !writtenData.isEmpty() ? writtenData : QJsonDocument(data).toJson(QJsonDocument::Compact);
  QByteArray frame;
  frame.reserve(written.size() + 64);
  frame += '{';
  MessagingJsonText::appendMember(frame, "re", id, true);
  MessagingJsonText::appendMember(frame, "code", code);
  if (code == 0) {
    MessagingJsonText::appendName(frame, "data");
    frame += written;
  }
  frame += '}';
  return frame;
}

// A string argument; a whole number within JSON's exact range is written as a decimal id, any other number is
// no argument.
QString text(const QJsonValue& value) {
  // A value that is neither a string nor a number, or is missing, comes out as the empty string,
  // so callers need to test for emptiness alone.
  if (!value.isDouble()) return value.toString();
  const std::optional<qint64> number = BoundedInteger::fromJson(value);
  return number ? QString::number(*number) : QString();
}

QString text(const QJsonObject& frame, QStringView key) { return text(frame.value(key)); }

// The message as its recipient sees it: a private chat or a system notice is filed under the sender.
QJsonObject seenBy(QJsonObject message, const QString& userId) {
  const int type = message.value(u"type").toInt();
  const QString sender = message.value(u"senderUserId").toString();
  // When user 7 writes to user 9, user 9 gets targetId 7 and files the chat under 7, while user 7
  // still sees targetId 9. Types 2 and 3 keep their target, the discussion or group.
  if ((type == 1 || type == 6) && sender != userId && message.value(u"targetId").toString() != sender)
    message.insert(QStringLiteral("targetId"), sender);
  return message;
}

// Decides which seeded messages belong in a user's history. Membership is asked of the directory
// as it stands now, so someone who has left a discussion no longer gets its seeded messages,
// except those the user sent.
bool participates(const MessagingDirectory& directory, const QJsonObject& message, const QString& userId) {
  const int type = message.value(u"type").toInt();
  const QString target = message.value(u"targetId").toString();
  if (message.value(u"senderUserId").toString() == userId) return true;
  if (type == 1 || type == 6) return target == userId;
  if (type == 2) return directory.isDiscussionMember(target, userId);
  return type == 3 && directory.isGroupMember(target, userId);
}

}  // namespace

// The hub's record of one connection, owned by peers_ and used under mutex_. It outlives the
// decision to close: `closing` is set first, and the entry goes when the socket reports its
// disconnection or dropOnThread() removes it.
struct MessagingHub::Peer {
  // Owned here, but erasePeer() releases it to deleteLater() instead of destroying it, because the
  // erasing may happen inside one of the socket's own signals.
  std::unique_ptr<QWebSocket> socket;
  QPointer<QTcpSocket> transport;  // the WebSocket's: what arrived and is no whole frame yet waits there
  std::unique_ptr<QTimer> authTimer;
  QString userId;
  QString loginToken;  // what it authenticated with: it ends with that token
  QString deviceToken;
  bool push = false;
  bool authenticated = false;
  bool batches = false;  // reads array frames: said so at its auth
  // Set by stopCounting() and not cleared again. From then on frames are ignored, nothing more is
  // posted and the user no longer counts as online through this connection.
  bool closing = false;
  qint64 authenticatedAs = 0;  // the order of authentication: older channels go first
  QByteArray outbox;  // '[' and the queued elements, comma-separated
  int queued = 0;
  QSet<qint64> pushesSent;  // held pushes this connection has had: each goes once a connection
  qint64 fragments = 0;  // the bytes kept of a text whose last frame has not come
  qint64 held = 0;  // those and the bytes of a frame not yet whole, as last counted in unfinishedBytes_
  double holdingSince = 0;  // on the hub's clock, while `held` is not 0: the first byte of the message at hand
  qint64 unread = 0;  // as last counted in unreadBytes_
};

// The budget is read from accounts_ and not from the parameter, which has been moved from by then.
// Members are initialised in the order of their declaration, so accounts_ must stay declared ahead
// of directory_, held_ and sent_. The clock is a steady one, so a change of the system time does
// not shorten or stretch the measured intervals.
MessagingHub::MessagingHub(std::shared_ptr<AccountStore> accounts)
    : accounts_(std::move(accounts)),
      directory_(accounts_->budget()),
      held_(accounts_->budget()),
      sent_(accounts_->budget()),
      clock_([] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }) {
  seed();
}

// Times already taken, such as a peer's holdingSince, are kept as they are and compared with the
// new clock from then on, so the two should share a time line if connections are open.
void MessagingHub::setClock(std::function<double()> clock) {
  std::lock_guard lock(mutex_);
  clock_ = std::move(clock);
}

void MessagingHub::seed() {
  // The sample is the server's own: it is filled outside its users' budgets, whatever they hold.
  MessagingDirectory sample(nullptr);
  seeded_ = MessagingSample::fill(sample, nowMs());
  for (QJsonObject& message : seeded_) {
    message.insert(QStringLiteral("messageId"), nextMessageId_++);
    // Seeded private chats count as conversations, so that both sides are peers of each other and
    // userChanged() tells one about the other.
    if (message.value(u"type").toInt() == 1)
      sample.recordConversation(message.value(u"senderUserId").toString(), message.value(u"targetId").toString());
  }
  // Must come after the filling and before the directory is put in place: what was added so far
  // was charged to nobody, and changes made by users from here on are counted.
  sample.chargeTo(accounts_->budget());
  directory_ = std::move(sample);
  // Clients keep their stores across server runs and drop an id they hold: the seeded history keeps its ids, so
  // it is not shown twice, and live messages count from the wall clock, so a later run's never repeat an earlier
  // run's (below 2^53: clients read ids as JSON numbers).
  nextMessageId_ = std::max(nextMessageId_, QDateTime::currentMSecsSinceEpoch() * 1000);
  // Devices remember the push ids they handled across runs of the server as well.
  nextPushId_ = std::max(nextPushId_, QDateTime::currentMSecsSinceEpoch() * 1000);
}

// The budget is shared with the account store and may outlive the hub, so what the held pushes
// were charged is given back explicitly.
MessagingHub::~MessagingHub() {
  std::lock_guard lock(mutex_);
  releasePushes();
}

// Takes over a connected socket, or refuses it for a wrong path or a full hub. It has to run on
// the socket's own thread, because it starts a timer and wires up the signals before the peer is
// in peers_, and that thread must not handle a signal in between.
void MessagingHub::accept(std::unique_ptr<QWebSocket> socket, QTcpSocket* transport) {
  if (!socket) return;
  if (socket->requestUrl().path() != path() || connectionCount() >= kMaxConnections) {
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
    // Released from the unique_ptr, which would destroy the socket as soon as this function
    // returns, right after close().
    socket.release()->deleteLater();
    return;
  }
  QWebSocket* raw = socket.get();
  // A connection that has not proved who it is gets the limits for an auth frame; authenticate()
  // sets the ones for normal use once the token is accepted.
  raw->setMaxAllowedIncomingFrameSize(kMaxAuthFrameBytes);
  raw->setMaxAllowedIncomingMessageSize(kMaxAuthFrameBytes);
  auto peer = std::make_unique<Peer>();
  peer->socket = std::move(socket);
  peer->transport = transport;
  peer->authTimer = std::make_unique<QTimer>();
  peer->authTimer->setSingleShot(true);
  // The socket is the context object of these connections, so they end with it. The handlers that
  // need the peer look it up in peers_ again, since a signal may still come after the peer was
  // erased.
  QObject::connect(peer->authTimer.get(), &QTimer::timeout, raw,
                   [raw] { raw->close(QWebSocketProtocol::CloseCodePolicyViolated); });
  peer->authTimer->start(kAuthSeconds * 1000);
  QObject::connect(raw, &QWebSocket::textFrameReceived, raw,
                   [this, raw](const QString& frame, bool last) { onTextFrame(raw, frame.size(), last); });
  QObject::connect(raw, &QWebSocket::textMessageReceived, raw,
                   [this, raw](const QString& text) { onFrame(raw, text); });
  QObject::connect(raw, &QWebSocket::binaryFrameReceived, raw,
                   [raw] { raw->close(QWebSocketProtocol::CloseCodeDatatypeNotSupported); });
  QObject::connect(raw, &QWebSocket::disconnected, raw, [this, raw] { onClosed(raw); });
  QObject::connect(raw, &QWebSocket::bytesWritten, raw, [this, raw] { afterWrite(raw); });
  // The WebSocket reads what arrived in a call queued before this one, writing the pongs to pings meanwhile.
  if (transport)
    QObject::connect(transport, &QTcpSocket::readyRead, raw, [this, raw] { afterArrival(raw); }, Qt::QueuedConnection);
  std::lock_guard lock(mutex_);
  peers_.emplace(raw, std::move(peer));
}

void MessagingHub::afterArrival(QWebSocket* socket) {
  std::lock_guard lock(mutex_);
  const auto found = peers_.find(socket);
  if (found == peers_.end() || found->second->closing) return;
  // Pongs written while reading may have added to what the client has not read, so that is counted
  // first. This may drop the peer, and updateHeld() then still counts its bytes; the
  // stopCounting() in erasePeer() takes them out again.
  dropIfUnread(*found->second);
  updateHeld(*found->second);
}

void MessagingHub::onTextFrame(QWebSocket* socket, qsizetype length, bool last) {
  std::lock_guard lock(mutex_);
  const auto found = peers_.find(socket);
  if (found == peers_.end() || found->second->closing) return;
  Peer& peer = *found->second;
  // Counted as stored, two bytes a character: unfinished frames of 100 and 50 characters make 300.
  // With the last frame the text is complete and passes to onFrame(), so the count returns to 0.
  peer.fragments = last ? 0 : peer.fragments + length * qint64(sizeof(QChar));
  updateHeld(peer);
}

// Recounts what this peer keeps of messages that are not whole yet and moves the hub's total by
// the difference: from 300 bytes to 120 the total falls by 180. The time starts when the count
// leaves 0, not at each arrival, so a client sending a byte now and then gains no time by it.
void MessagingHub::updateHeld(Peer& peer) {
  const qint64 held = peer.fragments + (peer.transport ? peer.transport->bytesAvailable() : 0);
  const qint64 before = std::exchange(peer.held, held);
  unfinishedBytes_ += held - before;
  if (held == 0) return;
  if (before == 0) peer.holdingSince = clock_();
  // The sweep runs while something is unfinished and stops itself otherwise. There is no timer
  // while no thread context is set, hence the null check.
  if (holdingSweep_ && !holdingSweep_->isActive()) holdingSweep_->start();
  if (unfinishedBytes_ > kUnfinishedBytesHeld)
    dropLargest(peer, &Peer::held, &MessagingHub::unfinishedBytes_, kUnfinishedBytesHeld);
}

void MessagingHub::sweepHoldingTime() {
  std::lock_guard lock(mutex_);
  const double now = clock_();
  bool holding = false;
  for (const auto& [socket, peer] : peers_) {
    if (peer->closing || peer->held == 0) continue;
    // dropPeer() marks the peer and queues the abort, so peers_ does not change under this loop.
    // The peer dropped here does not count as holding, which lets the timer stop after the last
    // one.
    if (now - peer->holdingSince >= kUnfinishedSeconds) dropPeer(*peer);
    else holding = true;
  }
  if (!holding) holdingSweep_->stop();
  ++holdingSweeps_;
}

qint64 MessagingHub::holdingSweeps() const {
  std::lock_guard lock(mutex_);
  return holdingSweeps_;
}

qint64 MessagingHub::unfinishedBytes() const {
  std::lock_guard lock(mutex_);
  return unfinishedBytes_;
}

qint64 MessagingHub::unreadBytes() const {
  std::lock_guard lock(mutex_);
  return unreadBytes_;
}

// Counts again once the socket has passed bytes on, so that unreadBytes_ comes down as clients
// read. The signal may come from within a write made under the lock, on the same thread.
void MessagingHub::afterWrite(QWebSocket* socket) {
  std::lock_guard lock(mutex_);
  const auto found = peers_.find(socket);
  if (found != peers_.end()) dropIfUnread(*found->second);
}

std::size_t MessagingHub::connectionCount() const {
  std::lock_guard lock(mutex_);
  return peers_.size();
}

// To be called on the server thread, again with null before that thread ends. With null there is
// no sweep, and work given to onServerThread() is skipped.
void MessagingHub::setThreadContext(QObject* context) {
  std::lock_guard lock(mutex_);
  context_ = context;
  // Here, on the server thread: left to its context, the sweep would outlive the thread's end and could still
  // fire once the hub is closed.
  delete std::exchange(holdingSweep_, nullptr);
  if (!context) return;
  holdingSweep_ = new QTimer(context);
  holdingSweep_->setInterval(int(kHoldingSweepSeconds * 1000));
  QObject::connect(holdingSweep_, &QTimer::timeout, context, [this] { sweepHoldingTime(); });
}

// Runs `work` on the server thread and returns when it is done. Callers on another thread must not
// hold mutex_: the work usually takes it, and each side would wait for the other. For the same
// reason the context is copied under the lock and the lock let go before waiting.
void MessagingHub::onServerThread(const std::function<void()>& work) {
  QObject* context = nullptr;
  {
    std::lock_guard lock(mutex_);
    context = context_;
  }
  if (!context) return;
  // On the server thread itself the work is called directly, since a blocking queued call to one's
  // own thread would wait for itself forever.
  if (context->thread() == QThread::currentThread()) work();
  else QMetaObject::invokeMethod(context, work, Qt::BlockingQueuedConnection);
}

// The empty user id stands for everybody. This does not switch threads, so it has to be called on
// the server thread.
void MessagingHub::closeAll() { dropOnThread({}); }

// Ends the connections whose login token has ended. A connection whose token was handed over takes
// the new token and stays open; that case is tested first, so it wins even if the old token is
// also among the ended ones. Sockets are gathered first and closed in a second loop, because
// closing can change peers_.
void MessagingHub::endSessions(const AccountStore::TokenEnding& ending) {
  onServerThread([this, ending] {
    QList<QWebSocket*> ended;
    {
      std::lock_guard lock(mutex_);
      for (const auto& [socket, peer] : peers_) {
        if (!peer->authenticated || peer->closing) continue;
        if (!ending.handedOverFrom.isEmpty() && peer->loginToken == ending.handedOverFrom)
          peer->loginToken = ending.handedOverTo;
        else if (ending.ended.contains(peer->loginToken)) ended.append(socket);
      }
    }
    for (QWebSocket* socket : ended) {
      std::lock_guard lock(mutex_);
      const auto found = peers_.find(socket);
      if (found == peers_.end()) continue;
      // The program shows its forced-offline alert, as when its account connects from another device.
      if (!found->second->push) sendEvent(socket, {{QStringLiteral("ev"), QStringLiteral("kicked")}});
      closePeer(socket, QWebSocketProtocol::CloseCodeNormal);
    }
  });
}

void MessagingHub::drop(const QString& userId) {
  onServerThread([this, userId] { dropOnThread(userId); });
}

// Sockets are gathered under the lock and aborted without it. An abort normally brings onClosed(),
// which erases the peer, so the last loop looks each one up again and erases just those still
// there. The pointers stay valid meanwhile, as erased sockets are deleted later from the event
// loop.
void MessagingHub::dropOnThread(const QString& userId) {
  QList<QWebSocket*> closing;
  {
    std::lock_guard lock(mutex_);
    for (const auto& [socket, peer] : peers_) {
      if (userId.isEmpty() || peer->userId == userId) closing.append(socket);
    }
  }
  for (QWebSocket* socket : closing) socket->abort();
  std::lock_guard lock(mutex_);
  for (QWebSocket* socket : closing) {
    const auto found = peers_.find(socket);
    if (found != peers_.end()) erasePeer(found);
  }
}

void MessagingHub::onClosed(QWebSocket* socket) {
  std::lock_guard lock(mutex_);
  const auto found = peers_.find(socket);
  if (found != peers_.end()) erasePeer(found);
}

// The counts have to be taken out while the peer still exists, or the totals would keep its bytes
// for good. The iterator and references to the peer are invalid afterwards.
void MessagingHub::erasePeer(Peers::iterator found) {
  stopCounting(*found->second);
  found->second->socket.release()->deleteLater();
  peers_.erase(found);
}

// While a code is set, handle() answers the operation with it and does not carry it out; 0 lifts
// it. Set for "auth", it leaves the connection unauthenticated.
void MessagingHub::forceCode(const QString& op, int code) {
  std::lock_guard lock(mutex_);
  if (code == 0) forcedCodes_.remove(op);
  else forcedCodes_.insert(op, code);
}

void MessagingHub::setDelay(const QString& op, double seconds) {
  std::lock_guard lock(mutex_);
  if (seconds <= 0) delays_.remove(op);
  else delays_.insert(op, seconds);
}

void MessagingHub::clearScripts() {
  std::lock_guard lock(mutex_);
  forcedCodes_.clear();
  delays_.clear();
}

void MessagingHub::reset() {
  // Done before the lock is taken, because it may wait for the server thread. With the connections
  // gone, nothing is delivered from the old state while it is being cleared.
  drop();
  std::lock_guard lock(mutex_);
  forcedCodes_.clear();
  delays_.clear();
  aliases_.clear();
  aliasChannels_.clear();
  releasePushes();
  held_.clear();
  sent_.clear();
  // seed() puts a new directory over this one, so what the old one charged to users is given back
  // first.
  directory_.releaseAll();
  seed();
}

// A push channel does not count: a user reachable by pushes alone is offline, and messages for it
// are held.
bool MessagingHub::isOnline(const QString& userId) const { return !socketsOf(userId, false).isEmpty(); }

bool MessagingHub::isGroupMember(const QString& groupId, const QString& userId) const {
  std::lock_guard lock(mutex_);
  return directory_.isGroupMember(groupId, userId);
}

void MessagingHub::deliverContactRequest(const QString& fromUserId, const QString& toUserId, const QString& text,
                                         bool repeated) {
  const QJsonObject content{{QStringLiteral("operation"), QStringLiteral("Request")},
                            {QStringLiteral("sourceUserId"), fromUserId},
                            {QStringLiteral("targetUserId"), toUserId},
                            {QStringLiteral("message"), text}};
  QJsonObject message{{QStringLiteral("type"), 6},
                      {QStringLiteral("targetId"), toUserId},
                      {QStringLiteral("senderUserId"), fromUserId},
                      {QStringLiteral("objectName"), QStringLiteral("VL:ContactNtf")},
                      {QStringLiteral("content"), content}};
  onServerThread([this, fromUserId, toUserId, message, repeated]() mutable {
    std::lock_guard lock(mutex_);
    // A request waits once: a repeat takes the place of its notice still held, and tells again nobody who was told.
    const QString key = QStringLiteral("contact-request:") + fromUserId;
    // drop() tells whether a notice was still waiting. If user 7 asks user 9 twice while 9 is
    // offline, the second notice replaces the first under the key contact-request:7; if 9 has
    // already received the first, nothing is waiting and the repeat ends here.
    if (repeated && !held_.drop(toUserId, key)) return;
    message.insert(QStringLiteral("messageId"), nextMessageId_++);
    message.insert(QStringLiteral("sentTime"), nowMs());
    deliverAsUser(toUserId, message, key);
  });
}

void MessagingHub::userChanged(const QString& userId) {
  const QByteArray event = compact({{QStringLiteral("ev"), QStringLiteral("user")}, {QStringLiteral("userId"), userId}});
  ContactsOf contactsOf;
  {
    std::lock_guard lock(mutex_);
    contactsOf = contactsOf_;
  }
  // Asked outside the hub's lock: the contacts ask the hub of groups under theirs.
  const QSet<QString> contacts = contactsOf ? contactsOf(userId) : QSet<QString>();
  onServerThread([this, userId, event, contacts] {
    std::lock_guard lock(mutex_);
    // Only those who show the user: who shares a conversation or a contact with it.
    const QSet<QString> told = directory_.peersOf(userId).unite(contacts);
    for (const auto& [socket, peer] : peers_)
      if (peer->authenticated && !peer->push && !peer->closing && told.contains(peer->userId)) post(socket, event);
  });
}

void MessagingHub::setContactsOf(ContactsOf contactsOf) {
  std::lock_guard lock(mutex_);
  contactsOf_ = std::move(contactsOf);
}

std::optional<MessagingDirectory::Discussion> MessagingHub::discussion(const QString& id) const {
  std::lock_guard lock(mutex_);
  return directory_.discussion(id);
}

// Bindings belong to a user's device and not to its connection, so an alias counts as bound while
// the device is away.
bool MessagingHub::isAliasBound(const QString& alias) const {
  std::lock_guard lock(mutex_);
  for (const auto& bound : aliases_) {
    if (bound.contains(alias)) return true;
  }
  return false;
}

int MessagingHub::heldCount(const QString& userId) const {
  std::lock_guard lock(mutex_);
  return int(held_.count(userId));
}

qint64 MessagingHub::heldBytes(const QString& userId) const {
  std::lock_guard lock(mutex_);
  return held_.bytes(userId);
}

// The answer is a list of its own, so a caller can close the sockets it names while going through
// it. Callers such as deliver() and afterAuthentication() already hold the lock.
MessagingHub::Sockets MessagingHub::socketsOf(const QString& userId, bool push) const {
  std::lock_guard lock(mutex_);
  Sockets found;
  for (const auto& [socket, peer] : peers_) {
    if (peer->authenticated && !peer->closing && peer->push == push && peer->userId == userId && !userId.isEmpty())
      found.append(socket);
  }
  return found;
}

void MessagingHub::onFrame(QWebSocket* socket, const QString& text) {
  std::lock_guard lock(mutex_);
  const auto found = peers_.find(socket);
  if (found == peers_.end() || found->second->closing) return;
  // What is left unfinished now came after this message's last byte: its time starts again.
  found->second->holdingSince = clock_();
  const QByteArray utf8 = text.toUtf8();
  // While this is set, post() queues for clients that read arrays, so the answers and events of a
  // whole frame leave together. It is cleared before the outboxes are written, and posts made
  // outside a frame go out at once.
  handlingFrame_ = true;
  int handled = 0;
  if (const auto requests = MessagingRequestReader::read(utf8)) {
    for (const MessagingRequestReader::Request& request : *requests) {
      // False means the connection takes no more requests, so the rest of the array is left
      // undone.
      if (!handle(socket, request)) break;
    }
    handled = int(requests->size());
  } else {
    handled = handleParsed(socket, utf8);
  }
  handlingFrame_ = false;
  writeOutboxes();
  sendRun(handled);
}

// Takes what the fast reader did not. A single object is one request; text that is no JSON, an
// empty array and one above kMaxFrameElements become a null request, which handle() treats as
// invalid, so the client gets one refusal and not one per element.
int MessagingHub::handleParsed(QWebSocket* socket, const QByteArray& utf8) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
  const bool parsed = error.error == QJsonParseError::NoError;
  if (!parsed || !document.isArray()) {
    handle(socket, parsed && document.isObject() ? QJsonValue(document.object()) : QJsonValue());
    return 1;
  }
  const QJsonArray requests = document.array();
  if (requests.isEmpty() || requests.size() > kMaxFrameElements) {
    handle(socket, QJsonValue());  // refused whole, answered once
  } else {
    for (const QJsonValue& request : requests) {
      if (!handle(socket, request)) break;
    }
  }
  return int(requests.size());
}

bool MessagingHub::handle(QWebSocket* socket, const MessagingRequestReader::Request& request) {
  if (request.send) return handle(socket, QStringLiteral("send"), request.id, {}, &*request.send);
  // Any other request is read as it always was, from its own text.
  const QByteArray text = QByteArray::fromRawData(request.text.data(), request.text.size());
  // The bytes are wrapped without a copy and must last until the parse in this statement is done.
  // A text that is no object becomes an empty one, and without an operation it is refused as
  // invalid.
  return handle(socket, QJsonValue(QJsonDocument::fromJson(text).object()));
}

bool MessagingHub::handle(QWebSocket* socket, const QJsonValue& request) {
  const QJsonObject frame = request.toObject();
  const double idNumber = frame.value(u"id").toDouble();
  // 0 stands for no usable id and makes the request invalid. 1 and 2^53 - 1 are accepted; 0,
  // negative numbers, 2^53 and an id sent as a string are not.
  const qint64 id = idNumber >= 1 && idNumber <= kMaxId ? qint64(idNumber) : 0;
  return handle(socket, frame.value(u"op").toString(), id, frame, nullptr);
}

// Checks a request in a fixed order: the connection still open, an operation and an id present,
// authenticated unless it is "auth", no scripted code, then the work itself. Returns whether the
// next request of the same frame may be handled. `read` is null unless the fast reader has already
// read a send.
bool MessagingHub::handle(QWebSocket* socket, const QString& op, qint64 id, const QJsonObject& frame,
                          const MessagingSendRequest* read) {
  const auto found = peers_.find(socket);
  if (found == peers_.end() || found->second->closing) return false;
  Peer& peer = *found->second;
  if (op.isEmpty() || id <= 0) {
    // Before authentication a malformed request costs the connection; afterwards it is answered
    // with id 0, since there is no usable id to answer to.
    if (!peer.authenticated) closePeer(socket, QWebSocketProtocol::CloseCodeProtocolError);
    else post(socket, answerFrame(0, kInvalidRequest, {}));
    return true;
  }
  if (!peer.authenticated && op != u"auth") {
    answer(socket, id, op, {kNotAuthenticated, {}});
    closePeer(socket, QWebSocketProtocol::CloseCodePolicyViolated);
    return false;
  }
  if (forcedCodes_.contains(op)) {
    answer(socket, id, op, {forcedCodes_.value(op), {}});
    return true;
  }
  if (op == u"auth") {
    const bool again = peer.authenticated;
    const Reply reply = again ? Reply{kInvalidRequest, {}} : authenticate(socket, frame);
    // The answer is posted before anything that follows from it, so a client learns that it is
    // authenticated before held pushes arrive, and a refusal is written before the close. Just a
    // delay set for "auth" changes that. A second auth is refused but leaves the connection as it
    // was.
    answer(socket, id, op, reply);
    if (reply.code == kOk) afterAuthentication(socket);
    else if (!again) closePeer(socket, QWebSocketProtocol::CloseCodePolicyViolated);
    return reply.code == kOk || again;
  }
  // Events that the operation posts to this same socket come ahead of its answer: after a sync,
  // the answer tells the client that the history is complete.
  answer(socket, id, op, perform(peer, op, frame, read));
  return true;
}

// A socket's buffered writes normally wait for the event loop, which gets no turn while many
// requests are handled in a row. After each kFramesInARun requests the waiting sockets are
// therefore flushed here.
void MessagingHub::sendRun(int handled) {
  framesSinceRun_ += handled;
  if (framesSinceRun_ < kFramesInARun) return;
  framesSinceRun_ = 0;
  std::vector<QWebSocket*> holding;
  for (const auto& [socket, peer] : peers_) {
    if (socket->bytesToWrite() > 0) holding.push_back(socket);
  }
  // A failing write closes its socket there and then, which takes it out of the peers.
  for (QWebSocket* socket : holding) {
    if (peers_.count(socket) > 0) socket->flush();
  }
}

void MessagingHub::answer(QWebSocket* socket, qint64 id, const QString& op, const Reply& reply) {
  QByteArray frame = answerFrame(id, reply.code, reply.data, reply.writtenData);
  const double delay = delays_.value(op, 0.0);
  if (delay <= 0) {
    post(socket, frame);
    return;
  }
  // The socket is the timer's context, so the answer lapses if the socket is deleted first. A
  // delayed answer bypasses the outbox and goes as a frame of its own; 0.25 seconds become 250
  // milliseconds.
  QTimer::singleShot(int(delay * 1000), socket,
                     [socket, frame = QString::fromUtf8(frame)] { socket->sendTextMessage(frame); });
}

void MessagingHub::post(QWebSocket* socket, const QByteArray& element) {
  const auto found = peers_.find(socket);
  if (found == peers_.end() || found->second->closing) return;
  Peer& peer = *found->second;
  if (!handlingFrame_ || !peer.batches) {
    socket->sendTextMessage(QString::fromUtf8(element));
    dropIfUnread(peer);
    return;
  }
  // The 2 bytes are for the separator in front of the element and the closing bracket. A full
  // outbox is written out and the element starts the next one.
  if (peer.queued == kMaxFrameElements || peer.outbox.size() + element.size() + 2 > kMaxFrameBytes) {
    writeOutbox(socket);
    return post(socket, element);
  }
  // Listed when the outbox gets its first element. If it was written out early and filled again,
  // the socket is listed twice, which does no harm because writeOutbox() returns when nothing is
  // queued.
  if (peer.queued++ == 0) outboxes_.push_back(socket);
  peer.outbox += peer.queued == 1 ? '[' : ',';
  peer.outbox += element;
}

void MessagingHub::writeOutbox(QWebSocket* socket) {
  const auto found = peers_.find(socket);
  if (found == peers_.end() || found->second->queued == 0) return;
  Peer& peer = *found->second;
  // Emptied before the write, since sending may call back into the hub on this thread, which
  // should then find the outbox already taken.
  QByteArray frame = std::exchange(peer.outbox, {});
  // One element goes as the plain object it is.
  const bool single = std::exchange(peer.queued, 0) == 1;
  // The outbox holds '[' and the elements so far: "[{a}" loses its first character and becomes
  // "{a}", while "[{a},{b}" gets its closing bracket.
  if (single) frame.remove(0, 1);
  else frame += ']';
  socket->sendTextMessage(QString::fromUtf8(frame));
  dropIfUnread(peer);
}

void MessagingHub::dropIfUnread(Peer& peer) {
  if (peer.closing) return;
  const qint64 unread = peer.socket->bytesToWrite();
  // The exchange stores the new count and yields the old one, so the total moves by the
  // difference: 1000 bytes before and 400 now lower it by 600.
  unreadBytes_ += unread - std::exchange(peer.unread, unread);
  const qint64 bound = peer.authenticated ? kMaxUnreadBytes : kMaxUnreadBytesBeforeAuth;
  // A client that does not read would make the hub keep everything sent to it.
  if (unread > bound) dropPeer(peer);
  else if (unreadBytes_ > kUnreadBytesHeld)
    dropLargest(peer, &Peer::unread, &MessagingHub::unreadBytes_, kUnreadBytesHeld);
}

// Drops the peer with the largest count until the total is within the bound; the member pointers
// let it serve unread and unfinished bytes alike. With a bound of 100 and peers at 60, 50 and 20,
// the first goes and 70 remain. Among equals, `peer`, whose growth led here, goes first. It gives
// up when nobody still open has a count, as the loop would otherwise not end.
void MessagingHub::dropLargest(Peer& peer, qint64 Peer::*held, qint64 MessagingHub::*total, qint64 bound) {
  while (this->*total > bound) {
    Peer* largest = peer.closing ? nullptr : &peer;
    for (const auto& [socket, other] : peers_) {
      if (!other->closing && (!largest || other.get()->*held > largest->*held)) largest = other.get();
    }
    if (!largest || largest->*held == 0) return;
    dropPeer(*largest);
  }
}

void MessagingHub::dropPeer(Peer& peer) {
  stopCounting(peer);
  QWebSocket* socket = peer.socket.get();
  // Queued, not called here: an abort leads to onClosed(), which erases the peer, while callers
  // still hold a reference to it or are walking through peers_.
  QMetaObject::invokeMethod(socket, [socket] { socket->abort(); }, Qt::QueuedConnection);
}

// May be called more than once for a peer, at the decision to close and again at erasing. The
// exchange leaves 0 behind, so the same bytes are not subtracted twice.
void MessagingHub::stopCounting(Peer& peer) {
  peer.closing = true;
  unfinishedBytes_ -= std::exchange(peer.held, 0);
  unreadBytes_ -= std::exchange(peer.unread, 0);
}

bool MessagingHub::isUser(const QString& id) const {
  const std::optional<qint64> number = BoundedInteger::fromText(id);
  // The number must also be spelled as the hub itself writes it. "007" is refused even where it
  // reads as 7, or one user could appear under several ids in lists and comparisons.
  return number && QString::number(*number) == id && accounts_->hasUser(*number);
}

// Nothing is returned when the list is too long, and the request is then refused whole. Entries
// that name no user are left out silently, and a value that is no array gives an empty list.
std::optional<QStringList> MessagingHub::userIds(const QJsonValue& value) const {
  const QJsonArray array = value.toArray();
  if (array.size() > kMaxIds) return std::nullopt;
  QStringList ids;
  for (const QJsonValue& item : array) {
    const QString id = text(item);
    if (isUser(id)) ids.append(id);
  }
  return ids;
}

void MessagingHub::writeOutboxes() {
  for (QWebSocket* socket : std::exchange(outboxes_, {})) writeOutbox(socket);
}

void MessagingHub::closePeer(QWebSocket* socket, QWebSocketProtocol::CloseCode code) {
  // First, because the closing mark set below would keep the queued elements, often the very
  // answer that explains the close, from being sent. The peer is looked up afterwards, as the
  // write may have taken it out.
  writeOutbox(socket);
  const auto found = peers_.find(socket);
  if (found == peers_.end()) return;
  stopCounting(*found->second);
  socket->close(code);
}

QByteArray MessagingHub::compact(const QJsonObject& object) {
  return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// The role and the wish for arrays are noted before the token is judged, since the answer to a
// failed attempt already goes out in the form the client asked for. User, token and the
// authenticated mark are set only when the attempt succeeds.
MessagingHub::Reply MessagingHub::authenticate(QWebSocket* socket, const QJsonObject& frame) {
  Peer& peer = *peers_.at(socket);
  const auto user = accounts_->userForToken(frame.value(u"token").toString());
  peer.push = frame.value(u"role").toString() == u"push";
  peer.batches = frame.value(u"batch").toBool();
  if (peer.push) {
    peer.deviceToken = frame.value(u"deviceToken").toString().left(128);
    if (peer.deviceToken.isEmpty()) return {kInvalidRequest, {}};
  }
  // A push channel is a user's as a messaging connection is: a device token alone is no credential (it is no
  // secret of the device's user), so it counts only beside a token the server issued at a login.
  if (!user) return {kTokenIncorrect, {}};
  peer.userId = QString::number(*user);
  peer.loginToken = frame.value(u"token").toString();
  peer.authenticated = true;
  // Numbers the authentications in sequence, so that closeOldestPushChannels() can tell older
  // channels from newer ones.
  peer.authenticatedAs = nextAuthentication_++;
  peer.authTimer->stop();
  peer.socket->setMaxAllowedIncomingFrameSize(kMaxFrameBytes);
  peer.socket->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
  return {kOk, {{QStringLiteral("userId"), peer.userId}}};
}

void MessagingHub::afterAuthentication(QWebSocket* socket) {
  Peer& peer = *peers_.at(socket);
  if (peer.push) {
    closeOldestPushChannels(peer.userId);
    flushPushes(peer);
    return;
  }
  // A user has one messaging connection: the latest stays, and earlier ones are told and closed.
  // Push channels are left alone here, as are messaging connections when a push channel arrives.
  for (QWebSocket* older : socketsOf(peer.userId, false)) {
    if (older == socket) continue;
    sendEvent(older, {{QStringLiteral("ev"), QStringLiteral("kicked")}});
    closePeer(older, QWebSocketProtocol::CloseCodeNormal);
  }
}

void MessagingHub::sendHistory(QWebSocket* socket, const QString& userId, bool fresh) {
  QList<QByteArray> batch;
  if (fresh) {
    for (const QJsonObject& message : seeded_) {
      if (participates(directory_, message, userId)) batch.append(compact(seenBy(message, userId)));
    }
  }
  // Taking empties the store, so these messages are now handed over once. They follow the seeded
  // ones.
  batch.append(held_.take(userId));
  qsizetype left = batch.size();
  // `left` tells the client how many are still to come: three messages carry 2, 1 and 0. A live
  // message carries 0 too, so it looks like the last of its batch.
  for (const QByteArray& message : batch) post(socket, messageEvent(message, --left));
}

MessagingHub::Reply MessagingHub::perform(Peer& peer, const QString& op, const QJsonObject& frame,
                                          const MessagingSendRequest* read) {
  if (op == u"send") {
    if (peer.push) return {kForbidden, {}};
    return send(peer, read ? *read : sendRequestFrom(frame));
  }
  if (op == u"sync") {
    if (peer.push) return {kForbidden, {}};
    sendHistory(peer.socket.get(), peer.userId, frame.value(u"fresh").toBool());
    return {kOk, {}};
  }
  if (op.startsWith(u"discussion.")) return peer.push ? Reply{kForbidden, {}} : discussionOp(peer, op, frame);
  if (op.startsWith(u"push.") || op.startsWith(u"alias.")) return pushOp(peer, op, frame);
  return peer.push ? Reply{kForbidden, {}} : accountOp(peer, op, frame);
}

// Builds from a parsed frame the same request that the fast reader delivers, lengths included, so
// acceptable() and send() need not know which way it came. Of the two picture fields the longer
// counts.
MessagingSendRequest MessagingHub::sendRequestFrom(const QJsonObject& frame) {
  MessagingSendRequest request;
  MessagingRelayedMessage& message = request.message;
  message.type = frame.value(u"type").toInt();
  message.targetId = text(frame, u"targetId");
  message.objectName = frame.value(u"objectName").toString();
  message.contentObject = frame.value(u"content").toObject();
  request.clientMessageId = frame.value(u"clientMessageId").toString();
  message.content = MessagingJsonText::compact(message.contentObject);
  request.textLength = message.contentObject.value(u"text").toString().size();
  for (QStringView key : {u"thumbnail", u"original"})
    request.pictureLength = std::max(request.pictureLength, message.contentObject.value(key).toString().size());
  return request;
}

bool MessagingHub::acceptable(const MessagingSendRequest& request) {
  const MessagingRelayedMessage& message = request.message;
  if (message.targetId.isEmpty() || message.objectName.isEmpty() || message.objectName.size() > 64) return false;
  if (request.clientMessageId.size() > MessagingSentMessages::kMaxIdLength) return false;
  if (message.type != 1 && message.type != 2 && message.type != 3) return false;
  // Pictures arrive as base64 text, four characters for three bytes, with room for the last,
  // padded group: a limit of 300 bytes would allow 404 characters.
  return request.textLength <= kMaxTextLength && request.pictureLength <= kMaxPictureBytes * 4 / 3 + 4;
}

MessagingHub::Reply MessagingHub::send(Peer& peer, MessagingSendRequest request) {
  if (!acceptable(request)) return {kInvalidRequest, {}};
  MessagingRelayedMessage& message = request.message;
  // Taken from the connection, so a client cannot name another sender.
  message.senderUserId = peer.userId;
  const int type = message.type;
  // A copy, because message.targetId is overwritten below for private messages, while the sent
  // message must be remembered under the target the client named, or a repeat would not be found.
  const QString target = message.targetId;
  const QString& sentAs = request.clientMessageId;
  // Sent again (its answer lost or late): answered as the first was, and relayed to nobody a second time.
  if (const auto first = sentAs.isEmpty() ? std::nullopt : sent_.find(peer.userId, sentAs, type, target))
    return sentAnswer(first->messageId, first->sentTime);
  QStringList recipients;
  if (type == 1) {
    if (!isUser(target)) return {kInvalidRequest, {}};
    if (directory_.isListed(target, peer.userId)) return {kRejectedByBlacklist, {}};
    recipients = {target};
    directory_.recordConversation(peer.userId, target);
  } else if (type == 2) {
    if (!directory_.isDiscussionMember(target, peer.userId)) return {kNotInDiscussion, {}};
    // There is a discussion to read: membership was confirmed just above under the same lock. The
    // list includes the sender, whom the delivery loop leaves out.
    recipients = directory_.discussion(target)->memberIds;
  } else {
    const auto group = directory_.group(target);
    if (!group || !group->memberIds.contains(peer.userId)) return {kNotInGroup, {}};
    recipients = group->memberIds.values();
  }
  message.messageId = nextMessageId_++;
  message.sentTime = nowMs();
  // Its one recipient files a private message under the sender; every recipient then sees the same message, so
  // its frame is written once.
  if (type == 1) message.targetId = peer.userId;
  const QByteArray event = message.event(0);
  bool reached = true;
  // deliver() stands before `&& reached`, so one recipient that could not be reached does not keep
  // the message from the next. Members who have blacklisted the sender are skipped without the
  // sender learning of it.
  for (const QString& recipient : recipients) {
    if (recipient != peer.userId && !directory_.isListed(recipient, peer.userId))
      reached = deliver(recipient, peer.userId, event) && reached;
  }
  // A private message that can be neither delivered nor held is not reported as sent.
  if (type == 1 && !reached) return {kReceiverFull, {}};
  // Reached just for a message reported as sent. One refused with an error is not remembered, so
  // the client may try again under the same id.
  if (!sentAs.isEmpty()) sent_.remember(peer.userId, sentAs, type, target, {message.messageId, message.sentTime});
  return sentAnswer(message.messageId, message.sentTime);
}

MessagingHub::Reply MessagingHub::sentAnswer(qint64 messageId, qint64 sentTime) {
  // Every text pays this answer: written directly.
  QByteArray written;
  written.reserve(64);
  written += '{';
  MessagingJsonText::appendMember(written, "messageId", messageId, true);
  MessagingJsonText::appendMember(written, "sentTime", sentTime);
  written += '}';
  return {kOk, {}, written};
}

void MessagingHub::deliverAsUser(const QString& recipient, QJsonObject message, const QString& key) {
  deliver(recipient, seenBy(std::move(message), recipient), key);
}

// Posts the event to the user's open messaging connections, or holds the message if there are
// none; false means that it could not be held either. The event must have been written with `left`
// 0, as messageOf() relies on it. `key` marks a held message so that it can be found and dropped
// later.
bool MessagingHub::deliver(const QString& userId, const QString& senderId, const QByteArray& event,
                           const QString& key) {
  const Sockets sockets = socketsOf(userId, false);
  if (sockets.isEmpty()) return held_.hold(userId, senderId, messageOf(event), clock_(), key);
  for (QWebSocket* socket : sockets) post(socket, event);
  return true;
}

void MessagingHub::deliver(const QString& userId, const QJsonObject& message, const QString& key) {
  deliver(userId, message.value(u"senderUserId").toString(), messageEvent(compact(message), 0), key);
}

MessagingHub::Reply MessagingHub::discussionOp(Peer& peer, const QString& op, const QJsonObject& frame) {
  const QString id = text(frame, u"discussionId");
  const QString name = frame.value(u"name").toString();
  if (op == u"discussion.create" || op == u"discussion.rename") {
    if (name.isEmpty() || name.size() > kMaxNameLength) return {kInvalidRequest, {}};
    if (ReservedNames::refuses(name)) return {kForbidden, {}};
  }
  std::optional<QStringList> named;
  if (op == u"discussion.create" || op == u"discussion.add") {
    named = userIds(frame.value(u"memberIds"));
    if (!named) return {kInvalidRequest, {}};
  }
  std::optional<MessagingDirectory::Discussion> changed;
  QStringList alsoTell;
  if (op == u"discussion.create") {
    changed = directory_.createDiscussion(peer.userId, name, *named);
    // Answered here because a refused creation has no id; the check shared by the changes below
    // would report it as a discussion the user is not in.
    if (!changed) return {kForbidden, {}};
  } else if (op == u"discussion.get") {
    if (!directory_.isDiscussionMember(id, peer.userId)) return {kNotInDiscussion, {}};
    return {kOk, directory_.discussion(id)->toJson()};
  } else if (op == u"discussion.add") {
    changed = directory_.addMembers(peer.userId, id, *named);
  } else if (op == u"discussion.remove") {
    // The removed user is no longer in the changed record, so it is named here to hear of its
    // removal. A user who quits is named too but is the actor, whom noticeDiscussion() leaves out.
    alsoTell = {text(frame, u"userId")};
    changed = directory_.removeMember(peer.userId, id, alsoTell.first());
  } else if (op == u"discussion.quit") {
    alsoTell = {peer.userId};
    changed = directory_.quit(peer.userId, id);
  } else if (op == u"discussion.rename") {
    changed = directory_.rename(peer.userId, id, name);
  } else if (op == u"discussion.invite") {
    // A missing or unreadable status becomes -1, which is neither open nor closed, instead of
    // passing for 0.
    changed = directory_.setInviteStatus(peer.userId, id, frame.value(u"inviteStatus").toInt(-1));
  } else {
    return {kUnknownOperation, {}};
  }
  if (!changed) return {directory_.discussion(id) ? kForbidden : kNotInDiscussion, {}};
  // 11 is the length of "discussion.", so "discussion.rename" is announced as "rename".
  noticeDiscussion(*changed, peer.userId, op.mid(11), alsoTell);
  return {kOk, changed->toJson()};
}

void MessagingHub::noticeDiscussion(const MessagingDirectory::Discussion& discussion, const QString& actorId,
                                    const QString& operation, const QStringList& alsoTell) {
  QJsonObject notice{{QStringLiteral("type"), 2},
                     {QStringLiteral("targetId"), discussion.id},
                     {QStringLiteral("senderUserId"), actorId},
                     {QStringLiteral("objectName"), QStringLiteral("VL:DiscussionNtf")},
                     {QStringLiteral("content"), QJsonObject{{QStringLiteral("operation"), operation},
                                                             {QStringLiteral("operatorId"), actorId},
                                                             {QStringLiteral("discussion"), discussion.toJson()}}},
                     {QStringLiteral("messageId"), nextMessageId_++},
                     {QStringLiteral("sentTime"), nowMs()}};
  // One frame for every member: a change costs a delivery a member, whatever the discussion's size.
  const QByteArray event = messageEvent(compact(notice), 0);
  for (const QString& member : discussion.memberIds) {
    if (member != actorId) deliver(member, actorId, event);
  }
  // Tells those whom the change took out of the discussion. The membership check keeps someone who
  // is still in it, as after quitting and being named twice, from getting the notice a second
  // time.
  for (const QString& member : alsoTell) {
    if (member != actorId && !discussion.memberIds.contains(member)) deliver(member, actorId, event);
  }
}

MessagingHub::Reply MessagingHub::accountOp(Peer& peer, const QString& op, const QJsonObject& frame) {
  const QString user = text(frame, u"userId");
  if (op == u"blacklist.add" || op == u"blacklist.remove") {
    if (!isUser(user) || user == peer.userId) return {kInvalidRequest, {}};
    const bool listed = directory_.setListed(peer.userId, user, op == u"blacklist.add");
    return {listed ? kOk : kForbidden, {}};
  }
  // Status 0 means that the user is on the caller's blacklist, 1 that it is not.
  if (op == u"blacklist.status")
    return {kOk, {{QStringLiteral("status"), directory_.isListed(peer.userId, user) ? 0 : 1}}};
  const int type = frame.value(u"type").toInt();
  const QString target = text(frame, u"targetId");
  // The wish to block becomes status 0, its absence status 1. A change that was kept falls through
  // to the next test and is answered with the status as it is now stored.
  if (op == u"notify.set" && !directory_.setNotificationStatus(peer.userId, type, target,
                                                               frame.value(u"blocked").toBool() ? 0 : 1))
    return {kInvalidRequest, {}};
  if (op == u"notify.set" || op == u"notify.get")
    return {kOk, {{QStringLiteral("status"), directory_.notificationStatus(peer.userId, type, target)}}};
  const QString group = text(frame, u"groupId");
  if (op == u"groups.sync") {
    const QJsonArray groups = frame.value(u"groups").toArray();
    QStringList ids;
    for (const QJsonValue& item : groups) ids.append(text(item.toObject(), u"groupId"));
    return directory_.backsGroups(peer.userId, ids) ? Reply{kOk, {}} : Reply{kNotInGroup, {}};
  }
  if (op == u"group.get") {
    const auto found = directory_.group(group);
    if (!found || !found->memberIds.contains(peer.userId)) return {kNotInGroup, {}};
    return {kOk, {{QStringLiteral("groupId"), found->id}, {QStringLiteral("groupName"), found->name}}};
  }
  // Membership is the server's record: a join it does not back is refused, as a sync of such a group is.
  if (op == u"group.join")
    return directory_.isGroupMember(group, peer.userId) ? Reply{kOk, {}} : Reply{kNotInGroup, {}};
  if (op == u"group.quit") return directory_.leave(group, peer.userId) ? Reply{kOk, {}} : Reply{kNotInGroup, {}};
  return {kUnknownOperation, {}};
}

MessagingHub::Reply MessagingHub::pushOp(Peer& peer, const QString& op, const QJsonObject& frame) {
  if (!peer.push) return {kForbidden, {}};
  if (op == u"push.ack") return acknowledgePush(peer, frame);
  const QString alias = frame.value(u"alias").toString().left(kMaxNameLength * 4);
  if (alias.isEmpty()) return {kInvalidRequest, {}};
  if (op == u"alias.add") {
    // An alias names a user's pushes: only its owner binds it, else anyone could take them.
    if (!aliasOwnership_ || !aliasOwnership_(alias, peer.userId)) return {kForbidden, {}};
    // Bound before the flush, which gathers the channel's addresses afresh and so sends what was
    // already waiting for this alias.
    aliasesOf(peer).insert(alias);
    flushPushes(peer);
    return {kOk, {{QStringLiteral("alias"), alias}}};
  }
  if (op == u"alias.remove") {
    // Looked up directly, not through aliasesOf(), which would create an entry and make the
    // channel the user's most recent. Removing an alias that is not bound is answered as a
    // success.
    const auto bound = aliases_.find(channelOf(peer));
    if (bound != aliases_.end()) bound->remove(alias);
    return {kOk, {{QStringLiteral("alias"), alias}}};
  }
  return {kUnknownOperation, {}};
}

MessagingHub::Reply MessagingHub::acknowledgePush(const Peer& peer, const QJsonObject& frame) {
  const double number = frame.value(u"pushId").toDouble();
  if (number < 1 || number > kMaxId || qint64(number) != number) return {kInvalidRequest, {}};
  const qint64 id = qint64(number);
  // Only a push addressed to this device is its to acknowledge; an unknown id was acknowledged before.
  for (const QString& address : pushAddresses(peer)) {
    const auto held = heldPushes_.find(address);
    if (held == heldPushes_.end()) continue;
    std::vector<HeldPush>& pushes = held->second.pushes;
    const auto found =
        std::find_if(pushes.cbegin(), pushes.cend(), [id](const HeldPush& push) { return push.id == id; });
    if (found != pushes.cend()) dropPush(held->second, found - pushes.cbegin());
    // Addresses without pushes do not stay in heldPushes_. `held` and `pushes` are invalid after
    // this, and the loop goes on to the next address.
    if (pushes.empty()) heldPushes_.erase(held);
  }
  return {kOk, {}};
}

void MessagingHub::queuePushToAlias(const QString& alias, const QJsonObject& payload, const QString& causer) {
  queuePush(QStringLiteral("alias:") + alias, payload, causer);
}

void MessagingHub::queuePushToUser(const QString& userId, const QJsonObject& payload) {
  queuePush(QStringLiteral("user:") + userId, payload, {});
}

void MessagingHub::dropPushesToAlias(const QString& alias,
                                     const std::function<bool(const QJsonObject& payload)>& about) {
  std::lock_guard lock(mutex_);
  const auto held = heldPushes_.find(QStringLiteral("alias:") + alias);
  if (held == heldPushes_.end()) return;
  // From the end to the front, so that an erased entry does not shift those still to be looked at.
  // `about` is called under the hub's lock.
  for (qsizetype i = qsizetype(held->second.pushes.size()) - 1; i >= 0; --i)
    if (about(held->second.pushes.at(i).payload)) dropPush(held->second, i);
  if (held->second.pushes.empty()) heldPushes_.erase(held);
}

int MessagingHub::heldPushCountForAlias(const QString& alias) const {
  std::lock_guard lock(mutex_);
  return heldPushCount(QStringLiteral("alias:") + alias);
}

int MessagingHub::heldPushCountForUser(const QString& userId) const {
  std::lock_guard lock(mutex_);
  return heldPushCount(QStringLiteral("user:") + userId);
}

int MessagingHub::heldPushCount(const QString& address) const {
  const auto held = heldPushes_.find(address);
  return held == heldPushes_.end() ? 0 : int(held->second.pushes.size());
}

qint64 MessagingHub::pushCost(const HeldPush& push) {
  return UserStoreBudget::kRecordBytes + qint64(compact(push.payload).size());
}

// Removes one push from the list, from its causer's share and from the causer's budget together;
// the three have to agree. An address left without pushes is for the caller to erase.
void MessagingHub::dropPush(HeldPushes& held, qsizetype index) {
  HeldPush dropped = std::move(held.pushes[index]);
  held.pushes.erase(held.pushes.begin() + index);
  held.room.remove(dropped.causer, 1);
  accounts_->budget()->giveBack(dropped.charge);
}

bool MessagingHub::holdPush(const QString& address, HeldPush push) {
  UserStoreBudget& budget = *accounts_->budget();
  // Asked before anything is moved aside, so a push its causer cannot pay for does not displace
  // one that is already held. A push without a causer is charged to nobody but still counts
  // towards the address's limit.
  if (!push.causer.isEmpty() && !budget.hasRoom(push.causer, pushCost(push))) return false;
  HeldPushes& held = heldPushes_[address];
  // The address's pushes are shared out by who caused them: another's flood never pushes one out.
  while (const std::optional<QString> yielding = held.room.givesWay(push.causer, 1, kHeldPushLimit)) {
    // Pushes are appended as they come, so the first one found of that causer is its oldest.
    const auto oldest = std::find_if(held.pushes.cbegin(), held.pushes.cend(),
                                     [&](const HeldPush& pushed) { return pushed.causer == *yielding; });
    if (oldest == held.pushes.cend()) break;
    dropPush(held, oldest - held.pushes.cbegin());
  }
  std::optional<UserStoreBudget::Charge> charged;
  // Charged only if the loop above really made room. Where it did not, or the charge fails,
  // `charged` stays empty and the push is not held.
  if (!held.room.givesWay(push.causer, 1, kHeldPushLimit))
    charged = push.causer.isEmpty() ? UserStoreBudget::Charge() : budget.charge(push.causer, pushCost(push));
  const bool fits = charged.has_value();
  if (fits) {
    push.charge = std::move(*charged);
    held.room.add(push.causer, 1);
    held.pushes.push_back(std::move(push));
  }
  // The entry may have been created above for this push alone.
  if (held.pushes.empty()) heldPushes_.erase(address);
  return fits;
}

void MessagingHub::releasePushes() {
  for (auto& [address, held] : heldPushes_) {
    while (!held.pushes.empty()) dropPush(held, 0);
  }
  heldPushes_.clear();
}

// Holds the push first and sends from what is held, so a device that is away gets it later. The
// lock is let go before onServerThread(), which may wait for that thread. Flushing each open push
// channel repeats nothing, because a connection remembers which pushes it has had.
void MessagingHub::queuePush(const QString& address, const QJsonObject& payload, const QString& causer) {
  {
    std::lock_guard lock(mutex_);
    if (!holdPush(address, {nextPushId_++, payload, causer})) return;
  }
  onServerThread([this] {
    std::lock_guard lock(mutex_);
    for (auto& [socket, peer] : peers_) {
      if (peer->authenticated && peer->push) flushPushes(*peer);
    }
  });
}

// Names a device of a user independently of the connection, so aliases survive a reconnect. User
// ids are decimal numbers, so the first '|' ends the id whatever the device token contains.
QString MessagingHub::channelOf(const Peer& peer) { return peer.userId + u'|' + peer.deviceToken; }

// Makes this channel the user's most recent and forgets the aliases of the least recent beyond the
// limit. With a limit of 3 and channels A, B, C, a new D pushes out A, while another use of A
// first would have pushed out B. The reference lasts until aliases_ changes.
QSet<QString>& MessagingHub::aliasesOf(const Peer& peer) {
  const QString channel = channelOf(peer);
  QStringList& channels = aliasChannels_[peer.userId];
  channels.removeOne(channel);
  channels.append(channel);
  while (channels.size() > kMaxPushChannelsPerUser) aliases_.remove(channels.takeFirst());
  return aliases_[channel];
}

void MessagingHub::closeOldestPushChannels(const QString& userId) {
  std::vector<Peer*> channels;
  for (const auto& [socket, peer] : peers_) {
    if (peer->push && peer->authenticated && !peer->closing && peer->userId == userId) channels.push_back(peer.get());
  }
  if (int(channels.size()) <= kMaxPushChannelsPerUser) return;
  std::sort(channels.begin(), channels.end(),
            [](const Peer* a, const Peer* b) { return a->authenticatedAs < b->authenticatedAs; });
  // Sorted oldest first, the list is cut down to the surplus: with a limit of 3 and five channels,
  // the two oldest are closed. The one that has just authenticated has the highest number and
  // stays.
  channels.resize(channels.size() - kMaxPushChannelsPerUser);
  for (Peer* oldest : channels) closePeer(oldest->socket.get(), QWebSocketProtocol::CloseCodeNormal);
}

// `owns` is called from pushOp() under the hub's lock, so it must not wait for a lock whose holder
// may be waiting for the hub.
void MessagingHub::setAliasOwnership(AliasOwnership owns) {
  std::lock_guard lock(mutex_);
  aliasOwnership_ = std::move(owns);
}

QStringList MessagingHub::pushAddresses(const Peer& peer) const {
  QStringList addresses;
  if (!peer.userId.isEmpty()) addresses.append(QStringLiteral("user:") + peer.userId);
  for (const QString& alias : aliases_.value(channelOf(peer))) addresses.append(QStringLiteral("alias:") + alias);
  return addresses;
}

void MessagingHub::flushPushes(Peer& peer) {
  // Points into heldPushes_, which must not change until the last one is sent. Sending does not
  // remove a push; it stays held until acknowledged or displaced, so a later connection gets it
  // again.
  std::vector<const HeldPush*> due;
  QSet<qint64> sent;  // of those still held: what is acknowledged or dropped leaves the connection's record
  for (const QString& address : pushAddresses(peer)) {
    const auto held = heldPushes_.find(address);
    if (held == heldPushes_.end()) continue;
    for (const HeldPush& push : held->second.pushes) {
      if (peer.pushesSent.contains(push.id)) sent.insert(push.id);
      else due.push_back(&push);
    }
  }
  // Ids grow with time: an alias's and the user's pushes go out merged, the oldest first.
  std::sort(due.begin(), due.end(), [](const HeldPush* a, const HeldPush* b) { return a->id < b->id; });
  for (const HeldPush* push : due) sent.insert(push->id);
  // Recorded before the sending begins, so a flush that comes while these are going out would not
  // send them a second time.
  peer.pushesSent = std::move(sent);
  QWebSocket* socket = peer.socket.get();
  for (const HeldPush* push : due) {
    sendEvent(socket, {{QStringLiteral("ev"), QStringLiteral("push")},
                       {QStringLiteral("pushId"), push->id},
                       {QStringLiteral("payload"), push->payload}});
  }
}
